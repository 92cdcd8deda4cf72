/*
 * Turns a stored letter thread into chat messages for display, and a typed reply with its staged
 * files into a send request. On the way in, threadToChatMessages indexes the letter and its
 * replies by id so that a reply can find the record it answers, and maps their attachments along.
 * On the way out, replyDraftAttachments resolves the staged files first, and letterReplyRequest
 * then joins the resulting list with the text, escaped by replyBodyHtml. The functions share no
 * state between calls beyond the constant extension lists.
 */
#include "letter_thread.h"

#include "mail/data/letter_html.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonValue>
#include <QTimeZone>

namespace vesk {

namespace {

// Lower case and without the dot, because attachmentKind looks up a lower-cased suffix.
const QStringList kImageExt{QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                            QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("heic")};
const QStringList kVideoExt{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("webm"),
                            QStringLiteral("mkv")};
const QStringList kAudioExt{QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("m4a"),
                            QStringLiteral("ogg"), QStringLiteral("flac")};

// Either the content type or the extension is enough, and the first match in the order image,
// video, audio wins: "clip.mp4" sent as "image/gif" is an image.
ChatAttachmentKindModel attachmentKind(const QString &name, const QString &contentType)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "scan.tar.GZ" gives "gz"; a name without a dot counts whole as its extension, so a file
    // named just "png" is an image.
    const QString ext = (dot < 0 ? name : name.mid(dot + 1)).toLower();
    if (contentType.startsWith(QLatin1String("image/")) || kImageExt.contains(ext))
        return ChatAttachmentKindModel::image;
    if (contentType.startsWith(QLatin1String("video/")) || kVideoExt.contains(ext))
        return ChatAttachmentKindModel::video;
    if (contentType.startsWith(QLatin1String("audio/")) || kAudioExt.contains(ext))
        return ChatAttachmentKindModel::audio;
    return ChatAttachmentKindModel::file;
}

// The bytes of a "data:image/...;base64," address; none for anything else.
std::optional<QByteArray> dataImageBytes(const QString &url)
{
    if (!url.startsWith(QLatin1String("data:image")))
        return std::nullopt;
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    if (comma < 0 || !url.left(comma).endsWith(QLatin1String(";base64")))
        return std::nullopt;
    // Strict decoding: a character outside the base64 alphabet fails the whole address instead of
    // being skipped, which would yield damaged bytes. An empty payload is refused too.
    const auto decoded = QByteArray::fromBase64Encoding(url.mid(comma + 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

ChatAttachmentModel chatAttachmentFromLetterAttachment(const LetterAttachment &attachment)
{
    ChatAttachmentModel model;
    model.id = attachment.id;
    model.fileUrl = attachment.url;
    model.downloadUrl = attachment.url;
    model.fileName = displayFileName(attachment.name);
    model.fileSize = attachment.size;
    model.mimeType = attachment.contentType;
    // The kind comes from the raw name, not from the display form made above.
    model.kind = attachmentKind(attachment.name, attachment.contentType);
    return model;
}

QList<ChatMessageModel> threadToChatMessages(const LetterDetail &detail)
{
    const LetterRecord &root = detail.letter;
    // Holds pointers into `detail`, so it is valid only during this call. The letter goes in
    // first; a thread entry with the same id replaces it as the parent that replies find.
    QHash<QString, const LetterRecord *> byId;
    byId.insert(root.id, &root);
    bool listsRoot = false;
    for (const LetterRecord &entry : detail.thread) {
        byId.insert(entry.id, &entry);
        listsRoot = listsRoot || entry.id == root.id;
    }
    // The root counts as position 0 even when the stored thread leaves it out.
    const int offset = listsRoot ? 0 : 1;
    // A letter answered many times is the preview of each answer: its text is made once.
    QHash<const LetterRecord *, QString> texts;
    // Keyed by the record's address, so an entry's own body and its later use as a preview share
    // one conversion.
    const auto textOf = [&texts](const LetterRecord *record) {
        auto found = texts.constFind(record);
        if (found == texts.cend())
            found = texts.insert(record, letterHtmlToText(record->body));
        return *found;
    };
    QList<ChatMessageModel> messages;
    messages.reserve(detail.thread.size());
    for (qsizetype i = 0; i < detail.thread.size(); ++i) {
        const LetterRecord &entry = detail.thread.at(i);
        if (entry.id == root.id)
            continue;
        // Null when the entry answers nothing or names an id that isn't in the thread; the preview
        // is then empty and the sender name JSON null, while replyToId still keeps the id.
        const LetterRecord *parent =
            entry.parentId ? byId.value(*entry.parentId, nullptr) : nullptr;
        ChatMessageModel message;
        message.id = entry.id;
        message.roomId = QStringLiteral("letter_") + root.id;
        // Replies a and b get 1 and 2 both from the list [letter, a, b] (offset 0) and from [a, b]
        // (offset 1).
        message.seq = i + offset;
        ChatUserModel sender;
        sender.id = entry.sender.id;
        sender.displayNameText = entry.sender.displayName;
        sender.avatar = entry.sender.avatar;
        message.sender = sender;
        message.messageType = ChatMessageTypeModel::text;
        message.status = ChatMessageStatusModel::sent;
        message.body = textOf(&entry);
        message.replyToId = entry.parentId;
        message.replyPreview = parent ? textOf(parent) : QString();
        message.metadata = {
            {QStringLiteral("can_delete"), false},
            {QStringLiteral("local_outgoing"), entry.isOwn},
            {QStringLiteral("timestamp_missing"), !entry.sentAt.has_value()},
            {QStringLiteral("reply_sender_name"),
             parent ? QJsonValue(parent->sender.displayName) : QJsonValue(QJsonValue::Null)}};
        // A missing time becomes the epoch; timestamp_missing is what tells it from a real date.
        message.createdAt =
            entry.sentAt ? *entry.sentAt : QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
        for (const LetterAttachment &attachment : entry.attachments)
            message.attachments.append(chatAttachmentFromLetterAttachment(attachment));
        messages.append(message);
    }
    return messages;
}

// An upper measure of the work: the letter's body counts even when no reply answers it and it is
// never converted.
qsizetype threadTextChars(const LetterDetail &detail)
{
    qsizetype chars = detail.letter.body.size();
    for (const LetterRecord &entry : detail.thread)
        chars += entry.body.size();
    return chars;
}

QString replyBodyHtml(const QString &typed)
{
    QString escaped;
    escaped.reserve(typed.size() + 16);
    // One pass over the typed characters, so the ampersand an escape brings in is not escaped
    // again.
    for (const QChar c : typed) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        case '/':
            escaped += QLatin1String("&#47;");
            break;
        case '\n':
            escaped += QLatin1String("<br>");
            break;
        default:
            escaped += c;
        }
    }
    return QStringLiteral("<p>") + escaped + QStringLiteral("</p>");
}

StagedReplyFile stagedReplyFile(const AiPromptAttachment &attachment)
{
    // An absent url becomes an empty string, which replyDraftAttachments takes as no url.
    return {attachment.name, attachment.bytes, attachment.url.value_or(QString())};
}

// All or nothing: one unreadable file drops the drafts already made. Bytes in memory win over the
// url, even when they are empty.
std::optional<QList<LetterDraftAttachment>>
replyDraftAttachments(const QList<StagedReplyFile> &files)
{
    QList<LetterDraftAttachment> drafts;
    for (const StagedReplyFile &file : files) {
        std::optional<QByteArray> bytes = file.bytes;
        if (!bytes)
            bytes = dataImageBytes(file.url);
        LetterDraftAttachment draft;
        draft.name = file.name;
        if (bytes) {
            // The size must be read before the bytes are moved into the draft.
            draft.size = bytes->size();
            draft.bytes = std::move(bytes);
        } else if (!file.url.isEmpty() && !file.url.startsWith(QLatin1String("data:"))) {
            // A "data:" address that didn't decode is kept out of this branch, so it is never
            // tried as a path. Only the size is read here, not the content; a folder or a missing
            // file fails the check.
            const QFileInfo info(file.url);
            if (!info.isFile())
                return std::nullopt;
            draft.size = info.size();
            draft.path = file.url;
        } else {
            return std::nullopt;
        }
        drafts.append(draft);
    }
    return drafts;
}

// Expects the text as typed, since it is escaped here; text escaped beforehand would show its
// entities to the reader. An empty text or parent id passes through unchecked.
LetterSendRequest letterReplyRequest(const QString &typed, const QString &parentId,
                                     QList<LetterDraftAttachment> attachments)
{
    LetterSendRequest request;
    request.mode = LetterComposeModeModel::reply;
    request.body = replyBodyHtml(typed);
    request.parentId = parentId;
    request.attachments = std::move(attachments);
    request.needsParaf = false;
    return request;
}

} // namespace vesk
