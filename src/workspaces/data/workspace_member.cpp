/*
 * Builds workspace members from two shapes of server answer and translates roles between server
 * text, enum and caption key. fromJson reads the flat rows that come with a new workspace, while
 * fromMembershipJson reads rows whose person may be nested and also works out which row is the
 * signed-in user. Both share the helpers for role titles, avatars and presence. In both, the
 * identifier has to be settled before the name, which falls back on it, and in the second also
 * before the current-user check.
 */
#include "workspace_member.h"

#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"

#include <utility>

namespace vesk {

namespace F = JsonFields;

namespace {

using Source = std::pair<const QJsonObject *, const char *>;

// The first of several keys, possibly of different objects, whose value is present; each must
// be text.
std::optional<QString> firstText(std::initializer_list<Source> sources)
{
    // The search ends at the first key that is present, whatever its text, so callers handle blank
    // results themselves. The objects are only pointed to and must outlive the call.
    for (const auto &[object, key] : sources) {
        const QString name = QString::fromLatin1(key);
        if (F::present(*object, name))
            return F::text(*object, name);
    }
    return std::nullopt;
}

// Titles of roles the server made on its own ("auto_…") are not shown.
std::optional<QString> customRoleTitle(const QJsonObject &entry)
{
    const QJsonValue customRole = entry.value(QStringLiteral("custom_role"));
    if (!customRole.isObject())
        return std::nullopt;
    // Trimmed before the tests below, so a title of spaces alone counts as no title.
    const QString title =
        F::firstOf(customRole.toObject(), {"title", "display_name", "name"}, F::text)
            .value_or(QString())
            .trimmed();
    // The prefix test is case-sensitive: "auto_sales" gives no title, while "Auto_sales" is shown.
    if (title.isEmpty() || title.startsWith(QLatin1String("auto_")))
        return std::nullopt;
    return title;
}

// A missing or blank avatar becomes no avatar at all; only real text goes through the media hook.
std::optional<QString> resolvedAvatar(const std::optional<QString> &value)
{
    const QString trimmed = value.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return recordReadHooks().mediaUrl(trimmed);
}

// Turns an empty text into no value, without trimming. It keeps userId either unset or usable as
// an id.
std::optional<QString> nonEmpty(const std::optional<QString> &value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

void readPresence(WorkspaceMember &member, const QJsonObject &entry)
{
    member.isOnline = F::firstOf(entry, {"online", "is_online"}, F::boolean).value_or(false);
    // The snake_case key wins over the camelCase one. A value that is not text, or is empty,
    // leaves lastSeenAt unset instead of failing the whole row.
    const QJsonValue lastSeen = F::present(entry, QStringLiteral("last_seen_at"))
                                    ? entry.value(QStringLiteral("last_seen_at"))
                                    : entry.value(QStringLiteral("lastSeenAt"));
    if (lastSeen.isString() && !lastSeen.toString().isEmpty())
        member.lastSeenAt = F::parseDateTime(lastSeen.toString());
}

// Strict on purpose of the comparison: "true", 1 and a missing key all give false, and none of
// them throws.
bool isTrue(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)) == QJsonValue(true);
}

} // namespace

// The enum has no value for an owner, so the readers below take the owner flag from the same text
// separately.
AppWorkspaceMemberRole workspaceMemberRoleFromText(const QString &role)
{
    const QString lowered = role.toLower();
    if (lowered == QLatin1String("owner") || lowered == QLatin1String("manager") ||
        lowered == QLatin1String("admin"))
        return AppWorkspaceMemberRole::manager;
    if (lowered == QLatin1String("guest"))
        return AppWorkspaceMemberRole::guest;
    return AppWorkspaceMemberRole::member;
}

// A manager goes out as "admin", which workspaceMemberRoleFromText reads back as manager. The
// owner flag is not part of the role and is lost on this path.
QString workspaceMemberRoleWireName(AppWorkspaceMemberRole role)
{
    // There is no default branch, so a compiler that checks enum switches can point out a newly
    // added role.
    switch (role) {
    case AppWorkspaceMemberRole::manager:
        return QStringLiteral("admin");
    case AppWorkspaceMemberRole::guest:
        return QStringLiteral("guest");
    case AppWorkspaceMemberRole::member:
        break;
    }
    return QStringLiteral("member");
}

// An owner gets the manager caption, because the role alone does not tell the two apart.
QString workspaceMemberRoleLabelKey(AppWorkspaceMemberRole role)
{
    switch (role) {
    case AppWorkspaceMemberRole::manager:
        return QStringLiteral("workspace.members_tab.role_manager");
    case AppWorkspaceMemberRole::guest:
        return QStringLiteral("workspace.members_tab.role_guest");
    case AppWorkspaceMemberRole::member:
        break;
    }
    return QStringLiteral("workspace.members_tab.role_member");
}

WorkspaceMember WorkspaceMember::fromJson(const QJsonObject &json, const MemberReadTexts &texts)
{
    WorkspaceMember m;
    // id and userId try the same two keys in opposite order. With "id" 7 and "user_id" 42 they
    // become 7 and 42; when only one key is there, both fields take its value.
    m.id = F::firstOf(json, {"id", "user_id"}, F::anyAsText).value_or(QString());
    m.userId = nonEmpty(F::firstOf(json, {"user_id", "id"}, F::anyAsText));
    m.identifier = F::firstOf(json, {"identifier", "username_handle", "phone", "email"}, F::text)
                       .value_or(QString())
                       .trimmed();
    const QString name = F::firstOf(json, {"full_name", "name", "display_name"}, F::text)
                             .value_or(QString())
                             .trimmed();
    // Falls back from name to contact line to the translated word for a user, so the identifier
    // must be read first.
    m.name = !name.isEmpty() ? name : !m.identifier.isEmpty() ? m.identifier : texts.user;

    const QString roleText =
        F::text(json, QStringLiteral("role")).value_or(QStringLiteral("member"));
    m.role = workspaceMemberRoleFromText(roleText);
    m.isOwner = roleText.toLower() == QLatin1String("owner");
    // In a new workspace's list the creator, and only the creator, is the owner.
    m.isCurrentUser = m.isOwner;
    m.roleTitle = customRoleTitle(json);
    m.avatarUrl = resolvedAvatar(F::firstOf(json, {"avatar_url", "avatar", "img"}, F::text));
    m.status = F::text(json, QStringLiteral("status")).value_or(QStringLiteral("active"));
    // The date stays text because it is shown as sent; only a row without one gets the "just now"
    // caption.
    m.joinedAt = F::text(json, QStringLiteral("created_at")).value_or(texts.justNow);
    readPresence(m, json);
    return m;
}

WorkspaceMember WorkspaceMember::fromMembershipJson(const QJsonObject &json,
                                                    const MemberReadUser &user,
                                                    const MemberReadTexts &texts)
{
    // When no person is nested, both pointers lead to equal maps, and the two-map lookups below
    // simply ask the same question twice.
    const QJsonValue nested = json.value(QStringLiteral("user"));
    const QJsonObject person = nested.isObject() ? nested.toObject() : json;
    const QJsonObject *p = &person;
    const QJsonObject *e = &json;

    WorkspaceMember m;
    // Role and status belong to the membership, so the row is asked before the person. Avatar,
    // name and contact describe the person, so there the order is reversed.
    const QString roleText =
        firstText({{e, "role"}, {p, "role"}}).value_or(QStringLiteral("member"));
    m.role = workspaceMemberRoleFromText(roleText);
    m.isOwner = roleText.toLower() == QLatin1String("owner") || isTrue(json, "is_owner") ||
                isTrue(person, "is_owner");
    m.roleTitle = customRoleTitle(json);
    m.avatarUrl = resolvedAvatar(
        firstText({{p, "avatar_url"}, {p, "avatar"}, {e, "avatar_url"}, {e, "avatar"}}));

    std::optional<QString> name =
        firstText({{p, "display_name"}, {p, "full_name"}, {e, "display_name"}, {e, "full_name"}});
    // Builds the name from its parts only when none of the full-name keys is present. Blank parts
    // are left out, so a last name alone gets no leading space. From here on name always holds a
    // value, possibly empty, which the dereference further down relies on.
    if (!name) {
        QStringList parts;
        for (const char *key : {"first_name", "last_name"}) {
            const QString part = firstText({{p, key}, {e, key}}).value_or(QString());
            if (!part.trimmed().isEmpty())
                parts.append(part.trimmed());
        }
        name = parts.join(QLatin1Char(' '));
    }

    // All four contacts are read before one is chosen, so each is checked for its kind even when
    // the e-mail wins.
    const auto contact = [&](const char *key) {
        return firstText({{p, key}, {e, key}}).value_or(QString()).trimmed();
    };
    const QString email = contact("email");
    const QString identifier = contact("identifier");
    const QString handle = contact("username_handle");
    const QString phone = contact("phone");
    // The order is e-mail, identifier, handle, phone. A handle "dana" becomes "@dana", and "@dana"
    // stays as it is; with none of them the line is the empty phone text.
    if (!email.isEmpty())
        m.identifier = email;
    else if (!identifier.isEmpty())
        m.identifier = identifier;
    else if (!handle.isEmpty())
        m.identifier = handle.startsWith(QLatin1Char('@')) ? handle : QLatin1Char('@') + handle;
    else
        m.identifier = phone;

    // The row's own id comes before the person's. The dereference counts on anyAsText giving a
    // value for a key that is present.
    m.id = F::present(json, QStringLiteral("id"))
               ? *F::anyAsText(json, QStringLiteral("id"))
               : F::anyAsText(person, QStringLiteral("id")).value_or(QString());
    // Without "user_id" the person's id is used, which for a flat row is the row's own "id".
    m.userId = nonEmpty(F::present(json, QStringLiteral("user_id"))
                            ? F::anyAsText(json, QStringLiteral("user_id"))
                            : F::anyAsText(person, QStringLiteral("id")));
    m.status =
        firstText({{e, "status"}, {p, "status"}}).value_or(QStringLiteral("active")).toLower();
    const QString trimmedName = name->trimmed();
    m.name = !trimmedName.isEmpty()    ? trimmedName
             : !m.identifier.isEmpty() ? m.identifier
                                       : texts.user;
    m.joinedAt = F::text(json, QStringLiteral("created_at")).value_or(QString());
    readPresence(m, json);

    // Lower-cased to match the user's e-mail and user name, which the caller has already
    // lower-cased.
    const QString contactLine = m.identifier.toLower();
    // The checks for empty text matter: without them a user with no id would match a member with
    // no id. A user name "dana" matches the contact line "dana" as well as "@dana"; ids are
    // compared with their case.
    m.isCurrentUser =
        (!user.id.isEmpty() && (user.id == m.id || user.id == m.userId.value_or(QString()))) ||
        (!user.email.isEmpty() && user.email == contactLine) ||
        (!user.username.isEmpty() &&
         (contactLine == user.username || contactLine == QLatin1Char('@') + user.username));
    return m;
}

// Changes the role only; isOwner and the rest are carried over. A copy with a different role no
// longer equals the original.
WorkspaceMember WorkspaceMember::copyWith(AppWorkspaceMemberRole newRole) const
{
    WorkspaceMember copy = *this;
    copy.role = newRole;
    return copy;
}

// Lower-cases again because fromJson keeps the status in the server's own casing.
bool WorkspaceMember::isPending() const
{
    const QString lowered = status.toLower();
    return lowered == QLatin1String("invited") || lowered == QLatin1String("pending");
}

bool WorkspaceMember::isRemoved() const
{
    return status.toLower() == QLatin1String("removed");
}

} // namespace vesk
