/*
 * Converts the user's membership of a room between JSON and the struct, and makes copies with a
 * new unread count. Missing keys read as an ordinary active member who may post and gets
 * notifications.
 */
#include "chat_room_membership_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatRoomMembershipModel ChatRoomMembershipModel::fromJson(const QJsonObject &json)
{
    ChatRoomMembershipModel m;
    m.role = C::textOr(json, {"role"}, QStringLiteral("member"));
    m.status = C::textOr(json, {"status"}, QStringLiteral("active"));
    m.lastReadSeq = C::integerOr(json, "last_read_seq", 0);
    m.mutedUntil = C::date(json, {"muted_until"});
    m.notificationsEnabled = C::booleanOr(json, {"notifications_enabled"}, true);
    m.isPinned = C::booleanOr(json, {"is_pinned"}, false);
    m.unreadCount = C::integerOr(json, "unread_count", 0);
    m.canPost = C::booleanOr(json, {"can_post"}, true);
    m.archivedAt = C::date(json, {"archived_at"});
    return m;
}

// Both optional times keep their keys when empty, so the object has the same nine keys every time.
QJsonObject ChatRoomMembershipModel::toJson() const
{
    return {
        {QStringLiteral("role"), role},
        {QStringLiteral("status"), status},
        {QStringLiteral("last_read_seq"), lastReadSeq},
        {QStringLiteral("muted_until"), C::writeDate(mutedUntil)},
        {QStringLiteral("notifications_enabled"), notificationsEnabled},
        {QStringLiteral("is_pinned"), isPinned},
        {QStringLiteral("unread_count"), unreadCount},
        {QStringLiteral("can_post"), canPost},
        {QStringLiteral("archived_at"), C::writeDate(archivedAt)},
    };
}

// An empty argument returns an equal copy, while 0 is a real value: with 5 unread, copyWith(0)
// gives 0 and copyWith(std::nullopt) keeps 5.
ChatRoomMembershipModel
ChatRoomMembershipModel::copyWith(std::optional<qint64> newUnreadCount) const
{
    ChatRoomMembershipModel copy = *this;
    if (newUnreadCount)
        copy.unreadCount = *newUnreadCount;
    return copy;
}

} // namespace vesk
