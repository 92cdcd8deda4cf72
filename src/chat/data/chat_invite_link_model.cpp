/*
 * Converts a room's invite link to and from JSON. An absent expiry, usage limit or revocation
 * stays none and is written as null, which keeps "no limit" apart from a limit of 0.
 */
#include "chat_invite_link_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatInviteLinkModel ChatInviteLinkModel::fromJson(const QJsonObject &json)
{
    ChatInviteLinkModel l;
    l.id = C::textOr(json, {"id"});
    l.roomId = C::textOr(json, {"room_id"});
    l.token = C::textOr(json, {"token"});
    // Text that does not parse as a date also reads as none, whereas a usage limit that is not a
    // number throws JsonTypeError.
    l.expiresAt = C::date(json, {"expires_at"});
    l.usageLimit = C::integer(json, "usage_limit");
    l.usageCount = C::integerOr(json, "usage_count", 0);
    l.revokedAt = C::date(json, {"revoked_at"});
    l.createdAt = C::dateOrNow(json, "created_at");
    return l;
}

QJsonObject ChatInviteLinkModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("room_id"), roomId},
            {QStringLiteral("token"), token},
            {QStringLiteral("expires_at"), C::writeDate(expiresAt)},
            {QStringLiteral("usage_limit"), C::writeInteger(usageLimit)},
            {QStringLiteral("usage_count"), usageCount},
            {QStringLiteral("revoked_at"), C::writeDate(revokedAt)},
            {QStringLiteral("created_at"), C::writeDate(createdAt)}};
}

} // namespace vesk
