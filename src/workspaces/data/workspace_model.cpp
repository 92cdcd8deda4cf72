/*
 * Reads workspaces from server or cached JSON, writes them back in one form, and handles whole
 * lists of them. fromJson is the only way in: workspacesWithDefault uses it for a server answer
 * and lets a bad entry fail the list, while cachedWorkspaceModels uses it for the cache and skips
 * such entries. saveWorkspaceModels goes the other way through toJson, so each key written there
 * has to stay readable by fromJson.
 */
#include "workspace_model.h"

#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"
#include "core/storage/local_cache_service.h"

namespace vesk {

namespace F = JsonFields;

namespace {

// The first value that is text and not blank, trimmed; other kinds are skipped, never fatal.
std::optional<QString> firstNonBlankText(const QJsonObject &json,
                                         std::initializer_list<const char *> keys)
{
    // A blank or non-text value moves the search on to the next key: a "name" of spaces with
    // "title" set to "Team" gives "Team".
    for (const char *key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isString() && !value.toString().trimmed().isEmpty())
            return value.toString().trimmed();
    }
    return std::nullopt;
}

} // namespace

WorkspaceModel WorkspaceModel::fromJson(const QJsonObject &json)
{
    WorkspaceModel w;
    w.id = F::text(json, QStringLiteral("id")).value_or(QString()).trimmed();
    w.name = firstNonBlankText(json, {"name", "title"}).value_or(QString());
    // toJson writes the resolved address, so a cached workspace passes through this hook again;
    // the hook has to cope with its own results.
    if (auto avatar =
            firstNonBlankText(json, {"avatar_url", "avatar", "img", "icon_url", "iconUrl"}))
        w.avatarUrl = recordReadHooks().mediaUrl(*avatar);
    // A missing plan keeps the struct's default, which isBasePlan recognises.
    if (auto plan = F::text(json, QStringLiteral("plan")))
        w.plan = *plan;
    w.membersCount =
        F::firstOf(json, {"member_count", "members_count", "membersCount"}, F::integer);
    w.role = F::text(json, QStringLiteral("role"));
    w.userRole = F::firstOf(json, {"user_role", "userRole"}, F::text);
    // The fallback goes one way: userRole takes over role, but role stays unset when only a user
    // role was sent.
    if (!w.userRole)
        w.userRole = w.role;

    // Worked out from the whole object, because the permissions reader needs it next to the
    // optional "permissions" map. Permissions must be ready before isManager, which depends on
    // canManage.
    const bool ownerOrAdmin = WorkspacePermissions::ownerOrAdminOf(json);
    w.permissions = WorkspacePermissions::fromWorkspaceJson(
        F::object(json, QStringLiteral("permissions")), ownerOrAdmin, json);
    // A manager flag without the right to manage means nothing.
    w.isManager = w.permissions.canManage &&
                  F::firstOf(json, {"is_manager", "isManager"}, F::boolean).value_or(true);

    // Only the value true marks the default workspace; a flag sent as "true" or 1 is not true
    // and must not cost the user the whole workspace list.
    w.isDefault = F::firstOf(json, {"is_default", "isDefault"},
                             [](const QJsonObject &object, const QString &key) {
                                 // Compares the raw value instead of converting it, so another
                                 // kind gives false and does not throw.
                                 return std::optional<bool>(object.value(key) == QJsonValue(true));
                             })
                      .value_or(false);
    w.isPinned = F::firstOf(json, {"is_pinned", "isPinned"}, F::boolean).value_or(false);
    w.ownerId = F::text(json, QStringLiteral("owner_id"));
    w.isActivated = F::firstOf(json, {"is_activated", "isActivated"}, F::boolean).value_or(true);
    if (auto status = F::text(json, QStringLiteral("status")))
        w.status = *status;
    w.conversationCount = F::firstOf(json, {"conversation_count", "conversationCount"}, F::integer);
    w.instructions = F::text(json, QStringLiteral("instructions"));
    w.systemPrompt = F::firstOf(json, {"system_prompt", "systemPrompt"}, F::text);
    // Read leniently: a creation date of another kind, or an empty one, just leaves createdAt
    // unset.
    const QJsonValue created = json.value(QStringLiteral("created_at"));
    if (created.isString() && !created.toString().isEmpty())
        w.createdAt = F::parseDateTime(created.toString());
    return w;
}

QJsonObject WorkspaceModel::toJson() const
{
    // An unset optional is written as an explicit null, so the object has the same keys for every
    // workspace.
    const auto orNull = [](const auto &value) -> QJsonValue {
        if (!value)
            return QJsonValue::Null;
        return QJsonValue(*value);
    };
    // One avatar value goes out under four synonyms, and the name under two, so a reader that
    // knows just one of the keys still finds it.
    const QJsonValue avatar = orNull(avatarUrl);
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("title"), name},
        {QStringLiteral("avatar"), avatar},
        {QStringLiteral("avatar_url"), avatar},
        {QStringLiteral("img"), avatar},
        {QStringLiteral("icon_url"), avatar},
        {QStringLiteral("plan"), plan},
        {QStringLiteral("member_count"), orNull(membersCount)},
        {QStringLiteral("user_role"), orNull(userRole)},
        {QStringLiteral("is_manager"), isManager},
        {QStringLiteral("is_default"), isDefault},
        {QStringLiteral("is_pinned"), isPinned},
        {QStringLiteral("owner_id"), orNull(ownerId)},
        {QStringLiteral("role"), orNull(role)},
        {QStringLiteral("can_manage"), permissions.canManage},
        {QStringLiteral("can_manage_members"), permissions.canManageMembers},
        {QStringLiteral("can_manage_projects"), permissions.canManageProjects},
        {QStringLiteral("permissions"), permissions.toJson()},
        {QStringLiteral("is_activated"), isActivated},
        {QStringLiteral("status"), status},
        {QStringLiteral("conversation_count"), orNull(conversationCount)},
        {QStringLiteral("instructions"), orNull(instructions)},
        {QStringLiteral("system_prompt"), orNull(systemPrompt)},
        {QStringLiteral("created_at"),
         createdAt ? QJsonValue(createdAt->toString(Qt::ISODateWithMs)) : QJsonValue::Null},
    };
}

// Applies only the fields that are set in changes. avatarUrl is an optional within an optional: an
// unset outer one keeps the avatar, while a set outer one with an empty inner one removes it.
WorkspaceModel WorkspaceModel::copyWith(const Changes &changes) const
{
    WorkspaceModel copy = *this;
    if (changes.avatarUrl)
        copy.avatarUrl = *changes.avatarUrl;
    if (changes.plan)
        copy.plan = *changes.plan;
    if (changes.isDefault)
        copy.isDefault = *changes.isDefault;
    if (changes.isPinned)
        copy.isPinned = *changes.isPinned;
    return copy;
}

// Either role text can mark the owner, after trimming and lower-casing. The Persian word is
// accepted only in userRole, which fromJson fills from role when it was not sent.
bool WorkspaceModel::isOwner() const
{
    const QString r = role.value_or(QString()).trimmed().toLower();
    const QString u = userRole.value_or(QString()).trimmed().toLower();
    return r == QLatin1String("owner") || u == QLatin1String("owner") ||
           u == QStringLiteral("مالک");
}

// A blank plan counts as the base plan. The match is on the whole text: " Base " passes, "base
// plus" does not.
bool WorkspaceModel::isBasePlan() const
{
    const QString p = plan.trimmed().toLower();
    return p.isEmpty() || p == QStringLiteral("پایه") || p == QLatin1String("base") ||
           p == QLatin1String("basic");
}

// Looks at the raw object, so the list reader can ask before or without building a model.
bool isDefaultWorkspaceJson(const QJsonObject &workspace)
{
    return workspace.value(QStringLiteral("is_default")) == QJsonValue(true);
}

QList<WorkspaceModel> workspacesWithDefault(const QList<QJsonObject> &objects)
{
    QList<WorkspaceModel> list;
    bool anyDefault = false;
    for (const QJsonObject &object : objects) {
        anyDefault = anyDefault || isDefaultWorkspaceJson(object);
        // A JsonTypeError from one object is not caught here and ends the whole read.
        list.append(WorkspaceModel::fromJson(object));
    }
    // Calling first() needs a non-empty list, hence the second check. Three workspaces without a
    // flag come back in the same order with only the first one changed.
    if (!anyDefault && !list.isEmpty())
        list.first() = list.first().copyWith({.isDefault = true});
    return list;
}

// Gives no value both when nothing is cached and when no entry can be read, so a caller that gets
// a list always gets at least one workspace.
std::optional<QList<WorkspaceModel>> cachedWorkspaceModels(LocalCacheService &cache)
{
    const auto objects = cache.cachedWorkspaces();
    if (!objects)
        return std::nullopt;
    QList<WorkspaceModel> list;
    for (const QJsonObject &object : *objects) {
        // The try block sits inside the loop so that one unreadable entry costs only itself.
        // Errors other than JsonTypeError still reach the caller.
        try {
            list.append(WorkspaceModel::fromJson(object));
        } catch (const JsonTypeError &) {
            // A damaged entry is dropped; the server's answer will replace the list anyway.
        }
    }
    if (list.isEmpty())
        return std::nullopt;
    return list;
}

// Hands the cache the complete list in its given order. An empty list is passed on too, and
// cachedWorkspaceModels reports an empty list as no value.
void saveWorkspaceModels(LocalCacheService &cache, const QList<WorkspaceModel> &workspaces)
{
    QList<QJsonObject> objects;
    for (const WorkspaceModel &workspace : workspaces)
        objects.append(workspace.toJson());
    cache.saveWorkspaces(objects);
}

} // namespace vesk
