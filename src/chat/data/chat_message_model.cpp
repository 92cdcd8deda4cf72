/*
 * Converts messages to and from JSON, makes changed copies, picks the one-line preview and merges
 * message lists. fromJson builds the sender, attachments, reactions and poll through their own
 * fromJson, and toJson writes them back under the same keys. A JsonTypeError from a field ends the
 * whole read, so no half-read message is returned. Merging relies on two of the fields read here:
 * id tells messages apart and seq orders them.
 */
#include "chat_message_model.h"

#include "chat_fields.h"

#include "core/locale/long_text.h"

#include <QHash>

#include <algorithm>

namespace vesk {

namespace C = ChatFields;

ChatMessageModel ChatMessageModel::fromJson(const QJsonObject &json)
{
    ChatMessageModel m;
    m.id = C::textOr(json, {"id"});
    m.roomId = C::textOr(json, {"room_id"});
    m.seq = C::integerOr(json, "seq", 0);
    // A missing or null sender stays none and is not replaced by an empty user.
    if (const auto sender = C::object(json, "sender"))
        m.sender = ChatUserModel::fromJson(*sender);
    // A missing type or status arrives as an empty text, so the two mapping functions decide what
    // it stands for.
    m.messageType = chatMessageTypeFromText(C::textOr(json, {"message_type"}));
    m.status = chatMessageStatusFromText(C::textOr(json, {"status"}));
    m.body = C::textOr(json, {"body"});
    // Read with text, not textOr, so that "replies to nothing" stays apart from an empty id and is
    // written back as null.
    m.replyToId = C::text(json, {"reply_to_id"});
    m.replyPreview = C::textOr(json, {"reply_preview"});
    m.forwardOfId = C::text(json, {"forward_of_id"});
    m.forwardFromUserId = C::text(json, {"forward_from_user_id"});
    m.forwardFromRoomId = C::text(json, {"forward_from_room_id"});
    m.forwardFromUserName = C::text(json, {"forward_from_user_name"});
    m.forwardFromRoomTitle = C::text(json, {"forward_from_room_title"});
    m.forwardDate = C::date(json, {"forward_date"});
    m.metadata = C::object(json, "metadata").value_or(QJsonObject());
    m.scheduledAt = C::date(json, {"scheduled_at"});
    m.expireAt = C::date(json, {"expire_at"});
    m.editedAt = C::date(json, {"edited_at"});
    m.deletedForAllAt = C::date(json, {"deleted_for_all_at"});
    m.createdAt = C::dateOrNow(json, "created_at");
    m.attachments = C::records<ChatAttachmentModel>(json, "attachments");
    m.reactions = C::records<ChatReactionModel>(json, "reactions");
    if (const auto poll = C::object(json, "poll"))
        m.poll = ChatPollModel::fromJson(*poll);
    return m;
}

QJsonObject ChatMessageModel::toJson() const
{
    // A default QJsonValue is null, so an absent sender or poll is written as null and reads back
    // as none.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("room_id"), roomId},
        {QStringLiteral("seq"), seq},
        {QStringLiteral("sender"), sender ? QJsonValue(sender->toJson()) : QJsonValue()},
        {QStringLiteral("message_type"), wireName(messageType)},
        {QStringLiteral("status"), wireName(status)},
        {QStringLiteral("body"), body},
        {QStringLiteral("reply_to_id"), C::writeText(replyToId)},
        {QStringLiteral("reply_preview"), replyPreview},
        {QStringLiteral("forward_of_id"), C::writeText(forwardOfId)},
        {QStringLiteral("forward_from_user_id"), C::writeText(forwardFromUserId)},
        {QStringLiteral("forward_from_room_id"), C::writeText(forwardFromRoomId)},
        {QStringLiteral("forward_from_user_name"), C::writeText(forwardFromUserName)},
        {QStringLiteral("forward_from_room_title"), C::writeText(forwardFromRoomTitle)},
        {QStringLiteral("forward_date"), C::writeDate(forwardDate)},
        {QStringLiteral("metadata"), metadata},
        {QStringLiteral("scheduled_at"), C::writeDate(scheduledAt)},
        {QStringLiteral("expire_at"), C::writeDate(expireAt)},
        {QStringLiteral("edited_at"), C::writeDate(editedAt)},
        {QStringLiteral("deleted_for_all_at"), C::writeDate(deletedForAllAt)},
        {QStringLiteral("created_at"), C::writeDate(createdAt)},
        {QStringLiteral("attachments"), C::toArray(attachments)},
        {QStringLiteral("reactions"), C::toArray(reactions)},
        {QStringLiteral("poll"), poll ? QJsonValue(poll->toJson()) : QJsonValue()},
    };
}

// An unset change leaves the field as it was. Sender and poll can therefore be replaced but not
// removed this way, while lists and metadata can be emptied by passing an empty value. A given
// list replaces the old one whole.
ChatMessageModel ChatMessageModel::copyWith(const Changes &changes) const
{
    ChatMessageModel copy = *this;
    if (changes.id)
        copy.id = *changes.id;
    if (changes.sender)
        copy.sender = changes.sender;
    if (changes.status)
        copy.status = *changes.status;
    if (changes.replyPreview)
        copy.replyPreview = *changes.replyPreview;
    if (changes.metadata)
        copy.metadata = *changes.metadata;
    if (changes.attachments)
        copy.attachments = *changes.attachments;
    if (changes.reactions)
        copy.reactions = *changes.reactions;
    if (changes.poll)
        copy.poll = changes.poll;
    return copy;
}

bool ChatMessageModel::isTemporary() const
{
    return id.startsWith(QLatin1String(kTemporaryIdPrefix));
}

// The first matching case wins, so the order is the priority: voice or audio, video, picture,
// body, then poll or file name. A photo with a caption therefore previews as a photo and not as
// its caption.
QString chatMessagePreviewText(const ChatMessageModel &message, const ChatPreviewTexts &texts)
{
    using Type = ChatMessageTypeModel;
    using Kind = ChatAttachmentKindModel;
    const auto &attachments = message.attachments;
    const auto any = [&](auto test) {
        return std::any_of(attachments.cbegin(), attachments.cend(), test);
    };
    static const QString microphone = QString::fromUtf8("\U0001F3A4 ");
    static const QString camera = QString::fromUtf8("\U0001F3A5 ");
    static const QString picture = QString::fromUtf8("\U0001F5BC ");

    if (message.messageType == Type::voice ||
        any([](const ChatAttachmentModel &a) { return a.isVoice || a.kind == Kind::audio; }))
        return microphone + texts.voiceMessage;
    if (message.messageType == Type::video ||
        any([](const ChatAttachmentModel &a) { return a.kind == Kind::video; }))
        return camera + texts.video;
    // A photo message without attachments still previews as a photo. Once it has some, they
    // decide: with only a document attached it goes on to the body.
    if (message.messageType == Type::photo && attachments.isEmpty())
        return picture + texts.photo;
    if (any([](const ChatAttachmentModel &a) { return a.isImage(); }))
        return picture + texts.photo;
    // A preview is a line or two: a megabyte message shaped whole in a one-line row (elided or
    // not) holds the GUI thread wherever the room's newest message shows.
    static constexpr qsizetype kPreviewChars = 300;
    // Trimmed first, so a body of blanks counts as empty and the poll or file name is shown
    // instead.
    const QString body = shownTextBeginning(message.body.trimmed(), kPreviewChars);
    if (!body.isEmpty())
        return body;
    if (attachments.isEmpty())
        return message.poll ? message.poll->question : QString();
    // first() needs a non-empty list, which the return above ensures.
    const QString name = attachments.first().fileName;
    return name.isEmpty() ? texts.attachmentFile : name;
}

// Existing messages are walked first, so an incoming one with the same id overwrites the older
// copy in its slot. Repeats within one list collapse to the last of them in the same way.
QList<ChatMessageModel> mergeChatMessages(const QList<ChatMessageModel> &existing,
                                          const QList<ChatMessageModel> &incoming)
{
    QHash<QString, qsizetype> slotOf;
    QList<ChatMessageModel> merged;
    merged.reserve(existing.size() + incoming.size());
    for (const QList<ChatMessageModel> *list : {&existing, &incoming}) {
        for (const ChatMessageModel &message : *list) {
            // The map holds indexes, not pointers, because append may move the elements. The
            // indexes hold only until the sort, after which the map is not used.
            const auto found = slotOf.constFind(message.id);
            if (found != slotOf.constEnd()) {
                merged[*found] = message;
            } else {
                slotOf.insert(message.id, merged.size());
                merged.append(message);
            }
        }
    }
    // Stable, so messages with equal seq keep their merged order. Existing a(1), b(2) with
    // incoming b(2), c(0) merge to a, new b, c and sort to c, a, new b. A message read without a
    // seq has 0 and so sorts ahead of positive ones.
    std::stable_sort(
        merged.begin(), merged.end(),
        [](const ChatMessageModel &a, const ChatMessageModel &b) { return a.seq < b.seq; });
    return merged;
}

} // namespace vesk
