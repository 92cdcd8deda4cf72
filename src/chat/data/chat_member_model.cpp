/*
 * Converts a room member to and from JSON. Missing fields describe an ordinary active member who
 * may post, is notified and has joined just now. The role, status and flag defaults repeat the
 * initialisers in the struct, so a change to one belongs in both places.
 */
#include "chat_member_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatMemberModel ChatMemberModel::fromJson(const QJsonObject &json)
{
    ChatMemberModel m;
    m.id = C::textOr(json, {"id"});
    m.roomId = C::textOr(json, {"room_id"});
    // A user of another JSON kind throws; only missing or null falls back to the empty object.
    m.user = ChatUserModel::fromJson(C::object(json, "user").value_or(QJsonObject()));
    m.role = C::textOr(json, {"role"}, QStringLiteral("member"));
    m.status = C::textOr(json, {"status"}, QStringLiteral("active"));
    // Flags are strict: 1 or "true" throws and does not fall back to the default.
    m.canPost = C::booleanOr(json, {"can_post"}, true);
    m.lastReadSeq = C::integerOr(json, "last_read_seq", 0);
    m.lastReadAt = C::date(json, {"last_read_at"});
    m.mutedUntil = C::date(json, {"muted_until"});
    m.notificationsEnabled = C::booleanOr(json, {"notifications_enabled"}, true);
    m.isPinned = C::booleanOr(json, {"is_pinned"}, false);
    m.joinedAt = C::dateOrNow(json, "joined_at");
    m.leftAt = C::date(json, {"left_at"});
    return m;
}

QJsonObject ChatMemberModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("room_id"), roomId},
            {QStringLiteral("user"), user.toJson()},
            {QStringLiteral("role"), role},
            {QStringLiteral("status"), status},
            {QStringLiteral("can_post"), canPost},
            {QStringLiteral("last_read_seq"), lastReadSeq},
            {QStringLiteral("last_read_at"), C::writeDate(lastReadAt)},
            {QStringLiteral("muted_until"), C::writeDate(mutedUntil)},
            {QStringLiteral("notifications_enabled"), notificationsEnabled},
            {QStringLiteral("is_pinned"), isPinned},
            {QStringLiteral("joined_at"), C::writeDate(joinedAt)},
            {QStringLiteral("left_at"), C::writeDate(leftAt)}};
}

} // namespace vesk
