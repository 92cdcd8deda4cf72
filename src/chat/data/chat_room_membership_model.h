/*
 * Describes how the current user stands in one room: role, read position, muting, pinning and
 * archiving. The initial values match the defaults the JSON reader uses for missing keys, so the
 * two must change together.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// The current user's membership in one room (a room's "membership").
struct ChatRoomMembershipModel
{
    QString role = QStringLiteral("member");
    QString status = QStringLiteral("active");
    qint64 lastReadSeq = 0;
    std::optional<QDateTime> mutedUntil{};
    bool notificationsEnabled = true;
    bool isPinned = false;
    qint64 unreadCount = 0;
    bool canPost = true;
    std::optional<QDateTime> archivedAt{};

    static ChatRoomMembershipModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The original stays as it is; the unread count is the one field that can differ.
    ChatRoomMembershipModel copyWith(std::optional<qint64> newUnreadCount) const;

    friend bool operator==(const ChatRoomMembershipModel &,
                           const ChatRoomMembershipModel &) = default;
};

} // namespace vesk
