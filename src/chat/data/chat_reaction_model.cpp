/*
 * Converts one emoji's summary between JSON and the struct.
 */
#include "chat_reaction_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatReactionModel ChatReactionModel::fromJson(const QJsonObject &json)
{
    ChatReactionModel r;
    r.emoji = C::textOr(json, {"emoji"});
    // An entry that leaves out the count stands for one reaction, so an object with just an emoji
    // reads as count 1.
    r.count = C::integerOr(json, "count", 1);
    r.reactedByMe = C::booleanOr(json, {"reacted_by_me"}, false);
    return r;
}

QJsonObject ChatReactionModel::toJson() const
{
    return {{QStringLiteral("emoji"), emoji},
            {QStringLiteral("count"), count},
            {QStringLiteral("reacted_by_me"), reactedByMe}};
}

} // namespace vesk
