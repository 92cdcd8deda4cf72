#pragma once

#include "chat/data/chat_room_model.h"
#include "workspaces/data/workspace_member.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace vesk::test {

inline QDateTime at(int minute)
{
    return QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC).addSecs(minute * 60);
}

// A room whose last message came `minute` minutes after nine.
inline ChatRoomModel sidebarRoom(const char *id, ChatRoomTypeModel type, int minute = 0,
                                 const char *peer = nullptr, qint64 unread = 0)
{
    ChatRoomModel room;
    room.id = QString::fromLatin1(id);
    room.type = type;
    room.title = QString::fromLatin1(id);
    room.createdAt = at(0);
    room.updatedAt = at(minute);
    room.lastMessageAt = at(minute);
    if (peer) {
        room.peer = ChatUserModel{};
        room.peer->id = QString::fromLatin1(peer);
        room.peer->name = QString::fromLatin1(peer);
    }
    if (unread > 0) {
        room.membership = ChatRoomMembershipModel{};
        room.membership->unreadCount = unread;
    }
    return room;
}

inline WorkspaceMember workspaceMember(const char *id, const char *name,
                                       const char *identifier = "", const char *roleTitle = nullptr)
{
    WorkspaceMember member;
    member.id = QString::fromLatin1(id);
    member.userId = member.id;
    member.name = QString::fromUtf8(name);
    member.identifier = QString::fromUtf8(identifier);
    if (roleTitle)
        member.roleTitle = QString::fromUtf8(roleTitle);
    return member;
}

inline QStringList ids(const QList<ChatRoomModel> &rooms)
{
    QStringList list;
    for (const ChatRoomModel &room : rooms)
        list.append(room.id);
    return list;
}

} // namespace vesk::test
