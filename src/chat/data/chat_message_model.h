#pragma once

#include "chat_attachment_model.h"
#include "chat_poll_model.h"
#include "chat_reaction_model.h"
#include "chat_user_model.h"
#include "chat_wire_enums.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// One message of a room. Unsent messages carry an identifier that starts with "temp-".
struct ChatMessageModel
{
    static constexpr auto kTemporaryIdPrefix = "temp-";

    QString id{};
    QString roomId{};
    // The room's message sequence number: the order of messages.
    qint64 seq = 0;
    std::optional<ChatUserModel> sender{};
    ChatMessageTypeModel messageType = ChatMessageTypeModel::text;
    ChatMessageStatusModel status = ChatMessageStatusModel::sent;
    QString body{};
    std::optional<QString> replyToId{};
    QString replyPreview{};
    // A message is forwarded when this is not empty.
    std::optional<QString> forwardOfId{};
    std::optional<QString> forwardFromUserId{};
    std::optional<QString> forwardFromRoomId{};
    std::optional<QString> forwardFromUserName{};
    std::optional<QString> forwardFromRoomTitle{};
    std::optional<QDateTime> forwardDate{};
    // Carried unchanged.
    QJsonObject metadata{};
    std::optional<QDateTime> scheduledAt{};
    std::optional<QDateTime> expireAt{};
    std::optional<QDateTime> editedAt{};
    std::optional<QDateTime> deletedForAllAt{};
    QDateTime createdAt{};
    QList<ChatAttachmentModel> attachments{};
    QList<ChatReactionModel> reactions{};
    std::optional<ChatPollModel> poll{};

    // The fields a copy may change; a field left out keeps its value.
    struct Changes
    {
        std::optional<QString> id{};
        std::optional<ChatUserModel> sender{};
        std::optional<ChatMessageStatusModel> status{};
        std::optional<QString> replyPreview{};
        std::optional<QJsonObject> metadata{};
        std::optional<QList<ChatAttachmentModel>> attachments{};
        std::optional<QList<ChatReactionModel>> reactions{};
        std::optional<ChatPollModel> poll{};
    };

    // Throws JsonTypeError when a key holds the wrong kind of value.
    static ChatMessageModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    ChatMessageModel copyWith(const Changes &changes) const;

    bool isTemporary() const;

    friend bool operator==(const ChatMessageModel &, const ChatMessageModel &) = default;
};

// The texts a preview uses, already in the active language.
struct ChatPreviewTexts
{
    QString voiceMessage;   // "chat.voice_message"
    QString video;          // "chat.video"
    QString photo;          // "chat.photo"
    QString attachmentFile; // "chat.attachment_file"
};

// The one-line text of a message in the room list, reply quotes and notifications: at most
// the beginning of a long body.
QString chatMessagePreviewText(const ChatMessageModel &message, const ChatPreviewTexts &texts);

// The existing and incoming messages as one list by seq; an incoming message replaces an
// existing one of the same id.
QList<ChatMessageModel> mergeChatMessages(const QList<ChatMessageModel> &existing,
                                          const QList<ChatMessageModel> &incoming);

} // namespace vesk
