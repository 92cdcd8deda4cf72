#include "chat_user_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

ChatUserModel ChatUserModel::fromJson(const QJsonObject &json)
{
    ChatUserModel u;
    u.id = C::textOr(json, {"id", "user_id"});
    u.name = C::textOr(json, {"name", "full_name"});
    u.displayNameText = C::textOr(json, {"display_name", "displayName", "name"});
    u.usernameHandle = C::textOr(json, {"username_handle", "username", "handle"});
    u.avatar = C::textOr(json, {"avatar", "img", "avatar_url"}).trimmed();
    u.avatarColor = C::textOr(json, {"avatar_color", "avatarColor"});
    u.online = C::booleanOr(json, {"online", "is_online", "isOnline"}, false);
    u.lastSeenAt = C::date(json, {"last_seen_at", "lastSeenAt"});
    return u;
}

QJsonObject ChatUserModel::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("display_name"), displayNameText},
        {QStringLiteral("username_handle"), usernameHandle},
        {QStringLiteral("avatar"), avatar},
        {QStringLiteral("avatar_color"), avatarColor},
        {QStringLiteral("online"), online},
    };
    if (lastSeenAt)
        json.insert(QStringLiteral("last_seen_at"), C::writeDate(*lastSeenAt));
    return json;
}

QString ChatUserModel::displayName(const QString &fallback) const
{
    for (const QString *candidate : {&displayNameText, &name, &usernameHandle}) {
        const QString trimmed = candidate->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return fallback;
}

} // namespace vesk
