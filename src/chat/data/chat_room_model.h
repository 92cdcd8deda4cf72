#pragma once

#include "chat_room_membership_model.h"
#include "chat_user_model.h"
#include "chat_wire_enums.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A room of the workspace's chat.
struct ChatRoomModel
{
    QString id{};
    QString businessId{};
    std::optional<QString> projectId{};
    ChatRoomTypeModel type = ChatRoomTypeModel::group;
    ChatPostPolicyModel postPolicy = ChatPostPolicyModel::everyone;
    QString title{};
    QString description{};
    QString img{};
    std::optional<QString> dmKey{};
    std::optional<QString> dmPeerId{};
    bool autoJoin = false;
    // Sequence number of the newest message.
    qint64 lastSeq = 0;
    std::optional<QString> createdBy{};
    std::optional<QDateTime> lastMessageAt{};
    QString lastMessagePreview{};
    std::optional<ChatUserModel> lastMessageSender{};
    // Absent when the key is missing or null; an unknown text reads as sent.
    std::optional<ChatMessageStatusModel> lastMessageStatus{};
    qint64 memberCount = 1;
    std::optional<QDateTime> archivedAt{};
    // The other person of a direct or convo room.
    std::optional<ChatUserModel> peer{};
    std::optional<qint64> peerLastReadSeq{};
    std::optional<ChatRoomMembershipModel> membership{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // The fields a copy may change; a field left out keeps its value.
    struct Changes
    {
        std::optional<QString> id{};
        std::optional<QString> projectId{};
        std::optional<ChatRoomTypeModel> type{};
        std::optional<QString> title{};
        std::optional<qint64> lastSeq{};
        std::optional<QDateTime> lastMessageAt{};
        std::optional<QString> lastMessagePreview{};
        std::optional<ChatUserModel> lastMessageSender{};
        std::optional<ChatMessageStatusModel> lastMessageStatus{};
        std::optional<qint64> peerLastReadSeq{};
        std::optional<ChatRoomMembershipModel> membership{};
    };

    // Throws JsonTypeError when a key holds the wrong kind of value.
    static ChatRoomModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    ChatRoomModel copyWith(const Changes &changes) const;
    // The other person of a direct or convo room outside any project: the peer's id, else
    // "dm_peer_id", trimmed; none when both are blank and for every other room.
    std::optional<QString> directPeerId() const;
    // The room, or the user's membership in it, carries an archive time.
    bool isArchived() const
    {
        return archivedAt.has_value() || (membership && membership->archivedAt);
    }

    friend bool operator==(const ChatRoomModel &, const ChatRoomModel &) = default;
};

} // namespace vesk
