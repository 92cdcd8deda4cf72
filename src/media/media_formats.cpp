/*
 * Turns raw media values into display text, and names from outside into file names to suggest when
 * saving. No call depends on an earlier one. The naming functions build on each other: a picture's
 * default name takes its extension from the leading bytes and its stem from the sanitised title,
 * and the suggested save file puts the same sanitised form into the dialogs' start folder.
 */
#include "media_formats.h"

#include "chat/data/chat_attachment_model.h"
#include "ui_kit/overlays/app_file_dialogs.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace vesk {

QString MediaFormats::formatFileSize(qint64 bytes)
{
    if (bytes < 1)
        return QStringLiteral("0 B");
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    // 1536 gives "1.5 KB"; the last value of this range, 1048575, rounds to "1024.0 KB", and one
    // byte more gives "1.0 MB".
    if (bytes <= 1048575)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / 1048576, 0, 'f', 1);
}

QString MediaFormats::formatDownloadProgress(const DownloadItem &item)
{
    if (item.totalBytes < 1)
        return formatFileSize(item.receivedBytes);
    // Rounded down, so that 0.999 shows 99% and 100% appears only once progress reaches 1.
    const int percent = int(std::floor(item.progress * 100));
    return QStringLiteral("%1 / %2 (%3%)")
        .arg(formatFileSize(item.receivedBytes), formatFileSize(item.totalBytes))
        .arg(percent);
}

QString MediaFormats::formatIsolatedFileLabel(const QString &fileName, const QString &sizeText)
{
    const QString name = displayFileName(fileName);
    if (name.isEmpty())
        return {};
    // The isolate (U+2066) keeps the label from reordering the text around it, and the embedding
    // (U+202A) runs its inside left to right. Both are closed at the end in reverse order.
    QString label = QString(QChar(0x2066)) + QChar(0x202A) + name;
    const QString size = sizeText.trimmed();
    if (!size.isEmpty())
        label += QStringLiteral(" (") + size + QLatin1Char(')');
    return label + QChar(0x202C) + QString(QChar(0x2069));
}

QString MediaFormats::formatPlaybackTime(qint64 milliseconds)
{
    // Negative times count as 0 and part seconds are dropped: 75999 ms gives 75 seconds, shown as
    // 1:15.
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString MediaFormats::formatPlaybackRate(double rate)
{
    QString text = QString::number(rate, 'f', 2);
    // At least one fraction digit: 1.0, 1.25, 0.5.
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text + QChar(0x00D7);
}

QString MediaFormats::imageExtensionOf(const QByteArray &bytes)
{
    const auto starts = [&bytes](qsizetype at, const char *text) {
        return bytes.mid(at).startsWith(QByteArray(text));
    };
    if (bytes.size() >= 3 && starts(0, "\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (bytes.size() >= 8 && starts(0, "\x89PNG"))
        return QStringLiteral("png");
    // RIFF is a container that WAV and AVI use too, so the format name at byte 8 must match as
    // well.
    if (bytes.size() >= 12 && starts(0, "RIFF") && starts(8, "WEBP"))
        return QStringLiteral("webp");
    if (bytes.size() >= 3 && starts(0, "GIF"))
        return QStringLiteral("gif");
    return QStringLiteral("png");
}

QString MediaFormats::defaultImageFileName(const QString &title, const QByteArray &bytes,
                                           qint64 nowMs)
{
    const QString extension = imageExtensionOf(bytes);
    const QString fallback = QStringLiteral("image_%1.%2").arg(nowMs).arg(extension);
    // The title comes from outside (a sender's name, a file name): made safe before anything.
    const QString safe = safeFileName(title.trimmed(), QString());
    // The empty fallback passed above brings a title with nothing usable here, to the timestamped
    // name, instead of the default "file".
    if (safe.isEmpty())
        return fallback;
    if (safe.contains(QLatin1Char('.')))
        return safe;
    return safe + QLatin1Char('.') + extension;
}

QString MediaFormats::safeFileName(const QString &name, const QString &fallback)
{
    // Only the last segment: a name never chooses the folder.
    QString segment = name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    QString safe;
    safe.reserve(segment.size());
    for (const QChar c : std::as_const(segment)) {
        const char16_t u = c.unicode();
        // Format characters include the bidi overrides, which can make a name appear to end in
        // another extension. They are dropped, while a reserved character leaves an underscore:
        // "a:b" becomes "a_b".
        const bool control = u < 0x20 || u == 0x7F || c.category() == QChar::Other_Format;
        const bool reserved = QStringLiteral("<>:\"|?*").contains(c);
        if (control)
            continue;
        safe.append(reserved ? QChar(u'_') : c);
    }
    safe = safe.trimmed();
    // Windows drops trailing dots and blanks; a leading dot hides the file here.
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
        safe.chop(1);
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    if (safe.isEmpty())
        return fallback;
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // Windows reserves these names even with an extension, so "nul.txt" becomes "_nul.txt". The
    // check follows the trimming because "con." only matches the bare name once its dot is gone.
    if (device.match(safe).hasMatch())
        safe.prepend(QLatin1Char('_'));
    if (safe.size() > kLongestSuggestedName) {
        const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
        // A last dot counts as the start of an extension only if at most 10 characters remain, dot
        // included. A 200-character name ending in ".jpeg" keeps 115 characters of stem and those
        // 5.
        const QString extension = dot > 0 && safe.size() - dot <= 10 ? safe.mid(dot) : QString();
        QString stem = safe.left(kLongestSuggestedName - extension.size());
        // Never half a surrogate pair.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
        safe = stem + extension;
    }
    return safe;
}

QUrl MediaFormats::suggestedSaveFile(const QString &name)
{
    return QUrl::fromLocalFile(
        QDir(AppFileDialogs::startFolder().toLocalFile()).filePath(safeFileName(name)));
}

} // namespace vesk
