/*
 * Turns one attachment record between JSON and a value, and answers from that value which address
 * to show and whether it is an image. Reading cleans the file name once and writing marks it as
 * cleaned, so a record can go through toJson and fromJson repeatedly. Addresses are kept as
 * received and pass through the media resolver only when previewUrl or originalUrl is asked, so
 * toJson writes them unresolved.
 */
#include "chat_attachment_model.h"

#include "chat_fields.h"
#include "chat_local_files.h"
#include "core/locale/bidi_text.h"
#include "core/records/record_read_hooks.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace vesk {

namespace C = ChatFields;

namespace {

// Takes the candidates in the order given and returns the first that survives, in its resolved
// form; an empty string means none did. The caller's order is therefore the whole preference rule.
QString firstUsable(std::initializer_list<const QString *> candidates,
                    const ChatLocalFiles *localFiles)
{
    for (const QString *candidate : candidates) {
        if (candidate->trimmed().isEmpty())
            continue;
        const QString address = recordReadHooks().mediaUrl(candidate->trimmed());
        if (address.isEmpty())
            continue;
        // The test runs on the resolved address, since that is what would be opened. Without a
        // localFiles object no local address passes.
        if (ChatLocalFiles::isLocalAddress(address) &&
            !(localFiles && localFiles->isOwnFile(address)))
            continue;
        return address;
    }
    return {};
}

} // namespace

QString displayFileName(const QString &name)
{
    // "^\d{12,}(?:_\d+)?_(.+)$", matched by hand: it runs for every attachment of every
    // cached message, and on the cache's reading threads.
    // Direction controls could make "gpj.exe" read "exe.jpg": a file name is shown and
    // saved without them.
    const QString trimmed = withoutBidiControls(name).trimmed();
    // Counts ASCII digits only, unlike QChar::isDigit, and gives 0 when `from` is at the end of
    // the name.
    const auto digitsFrom = [&trimmed](qsizetype from) {
        qsizetype end = from;
        while (end < trimmed.size() && trimmed.at(end) >= u'0' && trimmed.at(end) <= u'9')
            ++end;
        return end - from;
    };
    // Stands for "(.+)$": at least one character must remain and none may be a line break,
    // otherwise the prefix is not removed.
    const auto restFrom = [&trimmed](qsizetype from) -> std::optional<QString> {
        if (from >= trimmed.size())
            return std::nullopt;
        const QStringView rest = QStringView(trimmed).mid(from);
        if (rest.contains(u'\n') || rest.contains(u'\r'))
            return std::nullopt;
        return rest.toString();
    };
    const qsizetype lead = digitsFrom(0);
    // The size check must come before at(lead), because a name may be digits to its end.
    // "20261230_scan.pdf" has 8 leading digits, fewer than 12, and stays whole.
    if (lead < 12 || lead >= trimmed.size() || trimmed.at(lead) != u'_')
        return trimmed;
    // For "1700000000000_42_report.pdf" lead is 13, more is 2 and afterMore is 16, the second "_",
    // so "report.pdf" is left. In "1700000000000_42.pdf" a "." follows the digits, so only the
    // first part goes and "42.pdf" is left.
    const qsizetype more = digitsFrom(lead + 1);
    const qsizetype afterMore = lead + 1 + more;
    if (more > 0 && afterMore < trimmed.size() && trimmed.at(afterMore) == u'_') {
        if (auto rest = restFrom(afterMore + 1))
            return *rest;
    }
    // Also reached when nothing follows the second "_", as the pattern's optional group would then
    // be skipped: "123456789012_34_" gives "34_". "123456789012_" has no rest at all and is
    // returned whole.
    return restFrom(lead + 1).value_or(trimmed);
}

ChatAttachmentModel ChatAttachmentModel::fromJson(const QJsonObject &json)
{
    ChatAttachmentModel a;
    a.id = C::textOr(json, {"id"});
    a.driveFileId = C::text(json, {"drive_file_id"});
    a.fileUrl = C::textOr(json, {"file_url", "url", "path", "file_path"});
    a.downloadUrl = C::textOr(json, {"download_url", "url"});
    a.previewUrlText = C::textOr(json, {"preview_url", "preview"});
    a.thumbnailUrl = C::textOr(json, {"thumbnail_url", "thumbnail"});
    a.kind = chatAttachmentKindFromText(C::textOr(json, {"kind"}));
    // A name this client wrote has had the server's prefix taken off already; taking it off
    // again would eat a name that itself begins with digits and "_" ("20261230153012_scan.pdf")
    // each time the record is read back from the cache or a view.
    const QString name = C::textOr(json, {"file_name", "name"});
    a.fileName = C::booleanOr(json, {"file_name_shown"}, false) ? withoutBidiControls(name)
                                                                : displayFileName(name);
    a.fileSize = C::integerOr(json, "file_size", 0);
    a.mimeType = C::textOr(json, {"mime_type"});
    a.thumbnailKey = C::textOr(json, {"thumbnail_key"});
    a.width = C::integer(json, "width");
    a.height = C::integer(json, "height");
    a.durationMs = C::integer(json, "duration_ms");
    a.isVoice = C::booleanOr(json, {"is_voice"}, false);
    // Without an array the waveform stays unset, while an empty array gives an empty list; toJson
    // keeps the two apart as null and [].
    if (const auto samples = JsonFields::array(json, QStringLiteral("waveform"))) {
        QList<qint64> waveform;
        waveform.reserve(samples->size());
        for (const QJsonValue &sample : *samples)
            waveform.append(C::integerValue(sample, "waveform"));
        a.waveform = waveform;
    }
    a.caption = C::textOr(json, {"caption"});
    a.position = C::integerOr(json, "position", 0);
    return a;
}

QJsonObject ChatAttachmentModel::toJson() const
{
    QJsonValue samples = QJsonValue::Null;
    if (waveform) {
        QJsonArray array;
        for (qint64 sample : *waveform)
            array.append(sample);
        samples = array;
    }
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("drive_file_id"), C::writeText(driveFileId)},
        {QStringLiteral("file_url"), fileUrl},
        {QStringLiteral("download_url"), downloadUrl},
        {QStringLiteral("preview_url"), previewUrlText},
        {QStringLiteral("thumbnail_url"), thumbnailUrl},
        {QStringLiteral("kind"), wireName(kind)},
        {QStringLiteral("file_name"), fileName},
        {QStringLiteral("file_name_shown"), true},
        {QStringLiteral("file_size"), fileSize},
        {QStringLiteral("mime_type"), mimeType},
        {QStringLiteral("thumbnail_key"), thumbnailKey},
        {QStringLiteral("width"), C::writeInteger(width)},
        {QStringLiteral("height"), C::writeInteger(height)},
        {QStringLiteral("duration_ms"), C::writeInteger(durationMs)},
        {QStringLiteral("is_voice"), isVoice},
        {QStringLiteral("waveform"), samples},
        {QStringLiteral("caption"), caption},
        {QStringLiteral("position"), position},
    };
}

// An argument left out keeps the current value, so driveFileId can be replaced here but not unset;
// an empty newFileUrl does blank the address.
ChatAttachmentModel ChatAttachmentModel::copyWith(std::optional<QString> newDriveFileId,
                                                  std::optional<QString> newFileUrl) const
{
    ChatAttachmentModel copy = *this;
    if (newDriveFileId)
        copy.driveFileId = newDriveFileId;
    if (newFileUrl)
        copy.fileUrl = *newFileUrl;
    return copy;
}

bool ChatAttachmentModel::isSvg() const
{
    if (fileName.trimmed().toLower().endsWith(QLatin1String(".svg")))
        return true;
    // Parameters after ";" are cut off first, so "image/svg+xml; charset=utf-8" still counts.
    return mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower() ==
           QLatin1String("image/svg+xml");
}

bool ChatAttachmentModel::isImage() const
{
    static const QRegularExpression imageName(QStringLiteral("\\.(png|jpe?g|webp|gif|heic)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Must come first: "image/svg+xml" also begins with "image/", so an SVG would otherwise pass
    // as an ordinary image below.
    if (isSvg())
        return false;
    return kind == ChatAttachmentKindModel::image ||
           mimeType.toLower().startsWith(QLatin1String("image/")) ||
           imageName.match(fileName).hasMatch();
}

QString ChatAttachmentModel::previewUrl(const ChatLocalFiles *localFiles) const
{
    return firstUsable({&previewUrlText, &fileUrl, &downloadUrl, &thumbnailUrl}, localFiles);
}

QString ChatAttachmentModel::originalUrl(const ChatLocalFiles *localFiles) const
{
    // The thumbnail is left out, unlike in previewUrl, so an attachment with only a thumbnail has
    // a preview but an empty original.
    return firstUsable({&downloadUrl, &fileUrl, &previewUrlText}, localFiles);
}

} // namespace vesk
