/*
 * Converts one poll choice between JSON and the struct, using the same five keys both ways.
 */
#include "chat_poll_option_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatPollOptionModel ChatPollOptionModel::fromJson(const QJsonObject &json)
{
    ChatPollOptionModel o;
    o.id = C::textOr(json, {"id"});
    o.text = C::textOr(json, {"text"});
    // Missing numbers read as 0, so an option holding just an id and a text gets position 0 and no
    // votes.
    o.position = C::integerOr(json, "position", 0);
    o.votes = C::integerOr(json, "votes", 0);
    o.votedByMe = C::booleanOr(json, {"voted_by_me"}, false);
    return o;
}

QJsonObject ChatPollOptionModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("text"), text},
            {QStringLiteral("position"), position},
            {QStringLiteral("votes"), votes},
            {QStringLiteral("voted_by_me"), votedByMe}};
}

} // namespace vesk
