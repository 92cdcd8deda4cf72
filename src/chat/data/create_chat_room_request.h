#pragma once

#include "chat_wire_enums.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// What the room creation sends.
struct CreateChatRoomRequest
{
    ChatRoomTypeModel type = ChatRoomTypeModel::group;
    ChatPostPolicyModel postPolicy = ChatPostPolicyModel::everyone;
    std::optional<QString> peerUserId{};
    std::optional<QString> title{};
    std::optional<QString> description{};
    std::optional<QString> projectId{};
    // The workspace; the last active one when none.
    std::optional<QString> businessId{};

    // The four rooms a person starts: with one colleague (a convo under a topic), or a group or
    // channel (only admins post in a channel). No description and no project.
    static CreateChatRoomRequest direct(const QString &peerUserId);
    static CreateChatRoomRequest convo(const QString &peerUserId, const QString &topic);
    static CreateChatRoomRequest group(const QString &title);
    static CreateChatRoomRequest channel(const QString &title);

    // "type" and "room_type" (both the type's name), "post_policy", then each optional text
    // only when it is not empty.
    QJsonObject toJson() const;
};

} // namespace vesk
