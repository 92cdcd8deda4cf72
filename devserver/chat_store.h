#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace vesk::dev {

// The demo account's side of the chat API, in memory: rooms of every kind in the demo user's
// workspace with their members, messages (with replies and attachments), pins, drafts,
// folders, join requests, invite links and uploaded files. Records are kept in the server's
// own wire form.
struct ChatStore
{
    static constexpr auto kDirectRoomId = "c4a70000-0000-4000-8000-000000000001";
    static constexpr auto kConvoRoomId = "c4a70000-0000-4000-8000-000000000002";
    static constexpr auto kGroupRoomId = "c4a70000-0000-4000-8000-000000000003";
    static constexpr auto kChannelRoomId = "c4a70000-0000-4000-8000-000000000004";
    static constexpr auto kProjectRoomId = "c4a70000-0000-4000-8000-000000000005";
    static constexpr auto kSelfRoomId = "c4a70000-0000-4000-8000-000000000006";

    static ChatStore demo();

    // Room id -> room record (without the caller's membership).
    QHash<QString, QJsonObject> rooms;
    // Workspace id -> its room ids, in list order.
    QHash<QString, QStringList> roomOrder;
    // Room id -> messages by ascending seq.
    QHash<QString, QList<QJsonObject>> messages;
    // Room id -> member records ({"id", "room_id", "user", "role", …}).
    QHash<QString, QList<QJsonObject>> members;
    QHash<QString, QList<QJsonObject>> pins;
    QHash<QString, QJsonObject> drafts;
    QHash<QString, QList<QJsonObject>> folders;
    QHash<QString, QList<QJsonObject>> joinRequests;
    QHash<QString, QList<QJsonObject>> inviteLinks;
    // Drive file id -> attachment record of an uploaded file.
    QHash<QString, QJsonObject> uploads;

    // The room's workspace, or empty for an unknown room.
    QString workspaceOf(const QString &roomId) const;
    // The room as the user sees it: membership, unread count and last message filled in.
    QJsonObject roomFor(const QString &roomId, const QString &userId) const;
    // Appends a message with the room's next seq and returns it.
    QJsonObject append(const QString &roomId, QJsonObject message);
    // Fills the room with `count` more text messages, every tenth a reply; for tests and
    // benchmarks of long rooms.
    void generateMessages(const QString &roomId, int count);
};

} // namespace vesk::dev
