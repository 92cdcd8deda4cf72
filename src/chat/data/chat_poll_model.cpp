/*
 * Converts a poll between JSON and the struct; the options travel as one nested array of option
 * records.
 */
#include "chat_poll_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatPollModel ChatPollModel::fromJson(const QJsonObject &json)
{
    ChatPollModel p;
    p.id = C::textOr(json, {"id"});
    p.messageId = C::textOr(json, {"message_id"});
    p.question = C::textOr(json, {"question"});
    // Both defaults repeat the struct's initial values, so a poll that does not say is anonymous
    // and takes a single choice.
    p.isAnonymous = C::booleanOr(json, {"is_anonymous"}, true);
    p.allowsMultiple = C::booleanOr(json, {"allows_multiple"}, false);
    p.closedAt = C::date(json, {"closed_at"});
    p.options = C::records<ChatPollOptionModel>(json, "options");
    return p;
}

// The closed_at key is written even when the poll has no closing time.
QJsonObject ChatPollModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("message_id"), messageId},
            {QStringLiteral("question"), question},
            {QStringLiteral("is_anonymous"), isAnonymous},
            {QStringLiteral("allows_multiple"), allowsMultiple},
            {QStringLiteral("closed_at"), C::writeDate(closedAt)},
            {QStringLiteral("options"), C::toArray(options)}};
}

} // namespace vesk
