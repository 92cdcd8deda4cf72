/*
 * Converts a join request to and from JSON, with the requesting user as a nested object. A user
 * value that is neither an object nor null throws, and the request is not returned.
 */
#include "chat_join_request_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatJoinRequestModel ChatJoinRequestModel::fromJson(const QJsonObject &json)
{
    ChatJoinRequestModel r;
    r.id = C::textOr(json, {"id"});
    r.roomId = C::textOr(json, {"room_id"});
    r.user = ChatUserModel::fromJson(C::object(json, "user").value_or(QJsonObject()));
    // Only a missing or null status counts as pending; an empty text is kept as sent.
    r.status = C::textOr(json, {"status"}, QStringLiteral("pending"));
    r.createdAt = C::dateOrNow(json, "created_at");
    r.reviewedAt = C::date(json, {"reviewed_at"});
    return r;
}

QJsonObject ChatJoinRequestModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("room_id"), roomId},
            {QStringLiteral("user"), user.toJson()},
            {QStringLiteral("status"), status},
            {QStringLiteral("created_at"), C::writeDate(createdAt)},
            {QStringLiteral("reviewed_at"), C::writeDate(reviewedAt)}};
}

} // namespace vesk
