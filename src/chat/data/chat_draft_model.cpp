/*
 * Reads and writes a draft as a JSON object; absent id or body becomes empty text, and a missing
 * or unparsable date becomes the current time.
 */
#include "chat_draft_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatDraftModel ChatDraftModel::fromJson(const QJsonObject &json)
{
    ChatDraftModel d;
    d.roomId = C::textOr(json, {"room_id"});
    d.body = C::textOr(json, {"body"});
    d.updatedAt = C::dateOrNow(json, "updated_at");
    return d;
}

QJsonObject ChatDraftModel::toJson() const
{
    return {{QStringLiteral("room_id"), roomId},
            {QStringLiteral("body"), body},
            {QStringLiteral("updated_at"), C::writeDate(updatedAt)}};
}

} // namespace vesk
