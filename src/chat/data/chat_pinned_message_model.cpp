/*
 * Converts a pin record between its JSON object and the struct, handing the nested message to
 * ChatMessageModel in both directions.
 */
#include "chat_pinned_message_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatPinnedMessageModel ChatPinnedMessageModel::fromJson(const QJsonObject &json)
{
    ChatPinnedMessageModel p;
    p.id = C::textOr(json, {"id"});
    p.roomId = C::textOr(json, {"room_id"});
    // A value of the wrong kind inside the message makes its reader throw, so the whole pin then
    // fails to read.
    p.message = ChatMessageModel::fromJson(C::object(json, "message").value_or(QJsonObject()));
    p.pinnedBy = C::text(json, {"pinned_by"});
    p.pinnedAt = C::dateOrNow(json, "pinned_at");
    return p;
}

QJsonObject ChatPinnedMessageModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("room_id"), roomId},
            {QStringLiteral("message"), message.toJson()},
            {QStringLiteral("pinned_by"), C::writeText(pinnedBy)},
            {QStringLiteral("pinned_at"), C::writeDate(pinnedAt)}};
}

} // namespace vesk
