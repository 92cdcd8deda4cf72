#include "task_user.h"

#include "core/records/record_read_hooks.h"
#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskUser TaskUser::fromJson(const QJsonObject &json)
{
    TaskUser u;
    u.id = F::textOr(json, "id");
    u.name = F::textOr(json, "name");
    u.displayName = F::textOr(json, "display_name", u.name);
    u.username = F::text(json, "username");
    u.usernameHandle = F::text(json, "username_handle");
    u.avatar = F::text(json, "avatar");
    u.avatarUrl = F::text(json, "avatar_url");
    if (!u.avatarUrl)
        u.avatarUrl = u.avatar;
    return u;
}

QJsonObject TaskUser::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("display_name"), displayName},
        {QStringLiteral("username"), F::writeText(username)},
        {QStringLiteral("username_handle"), F::writeText(usernameHandle)},
        {QStringLiteral("avatar"), F::writeText(avatar)},
        {QStringLiteral("avatar_url"), F::writeText(avatarUrl)},
    };
}

QString TaskUser::displayLabel(const QString &fallback) const
{
    if (!displayName.isEmpty())
        return displayName;
    if (!name.isEmpty())
        return name;
    return fallback;
}

std::optional<QString> TaskUser::avatarSource() const
{
    for (const std::optional<QString> *candidate : {&avatarUrl, &avatar})
        if (*candidate && !(*candidate)->isEmpty())
            return recordReadHooks().mediaUrl(**candidate);
    return std::nullopt;
}

} // namespace vesk
