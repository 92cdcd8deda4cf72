/*
 * Converts project members between server or cached JSON and the struct the client works with, and
 * decides who counts as a manager. Reading accepts several spellings of the same field and fills
 * gaps in a fixed order, so later steps depend on earlier ones: the id may come from the user id,
 * and the name from the email or handle. Translations are needed while reading because role labels
 * and the fallback name are stored as finished text.
 */
#include "app_project_member.h"

#include "core/i18n/translation_service.h"
#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"

namespace vesk {

namespace F = JsonFields;

namespace {
// The texts of one call: tr("key") is the key's text in the translations it was given.
struct Texts
{
    const TranslationService &translations;
    QString operator()(const char *key) const
    {
        return translations.translate(QString::fromLatin1(key));
    }
};
} // namespace

AppProjectMember AppProjectMember::fromJson(const QJsonObject &json,
                                            const TranslationService &translations,
                                            const QString &currentUserId)
{
    const Texts tr{translations};
    AppProjectMember m;
    // Letter case is ignored and a missing role counts as member. "Admin" becomes a manager with
    // isOwner false, "owner" a manager with isOwner true, and an unknown word such as "viewer" a
    // member.
    const QString roleText =
        F::text(json, QStringLiteral("role")).value_or(QStringLiteral("member")).toLower();
    m.isOwner = roleText == QLatin1String("owner");
    if (roleText == QLatin1String("owner") || roleText == QLatin1String("manager") ||
        roleText == QLatin1String("admin"))
        m.role = AppProjectMemberRole::manager;
    else if (roleText == QLatin1String("guest"))
        m.role = AppProjectMemberRole::guest;
    else
        m.role = AppProjectMemberRole::member;

    const QString avatar =
        F::firstOf(json, {"avatar", "avatar_url"}, F::text).value_or(QString()).trimmed();
    if (!avatar.isEmpty())
        m.avatar = recordReadHooks().mediaUrl(avatar);

    const QString displayName =
        F::firstOf(json, {"display_name", "full_name", "name"}, F::text).value_or(QString());
    m.email = F::firstOf(json, {"email", "identifier"}, F::text);
    // Without an email the handle takes its place in the same field: "sara" is stored as "@sara".
    // The email field can therefore hold something that is not an address.
    if (!m.email) {
        const QString handle =
            F::text(json, QStringLiteral("username_handle")).value_or(QString()).trimmed();
        if (!handle.isEmpty())
            m.email = QLatin1Char('@') + handle;
    }

    // The flat user_id is preferred; the id inside a nested user object is read only when it is
    // absent.
    m.userId = F::anyAsText(json, QStringLiteral("user_id"));
    if (!m.userId) {
        const QJsonValue user = json.value(QStringLiteral("user"));
        if (user.isObject())
            m.userId = F::anyAsText(user.toObject(), QStringLiteral("id"));
    }
    // Needs userId settled first, since that is the fallback. With neither present the id is an
    // empty string.
    m.id = F::anyAsText(json, QStringLiteral("id")).value_or(m.userId.value_or(QString()));

    // Runs after the email step so that a member without a name shows the email or "@" handle, and
    // the translated word for a user only when both are lacking.
    if (!displayName.trimmed().isEmpty())
        m.fullName = displayName.trimmed();
    else if (m.email && !m.email->isEmpty())
        m.fullName = *m.email;
    else
        m.fullName = tr("common.user");

    // Plain members and guests get no label, which isProjectManagerOrOwner relies on to turn them
    // down.
    if (roleText == QLatin1String("owner"))
        m.roleLabel = tr("project_share.owner");
    else if (roleText == QLatin1String("manager") || roleText == QLatin1String("admin"))
        m.roleLabel = tr("project_share.manager");

    m.jobTitle = F::text(json, QStringLiteral("job_title"));
    // Without a status in the record the struct's default, "active", stays.
    if (auto status = F::text(json, QStringLiteral("status")))
        m.status = *status;
    m.online = F::boolean(json, QStringLiteral("online")).value_or(false);
    // A value that is not a string, null included, is passed over and leaves the time unset.
    const QJsonValue lastSeen = json.value(QStringLiteral("last_seen_at"));
    if (lastSeen.isString())
        m.lastSeenAt = F::parseDateTime(lastSeen.toString());
    const auto joined = F::firstOf(json, {"created_at", "joined_at"}, F::text);
    if (joined)
        m.joinedAt = F::parseDateTime(*joined);
    // The first test matters: a record without ids has an empty id, which would otherwise equal an
    // empty currentUserId.
    m.isCurrentUser = !currentUserId.isEmpty() &&
                      (currentUserId == m.id || (m.userId && currentUserId == *m.userId));
    return m;
}

// Optional fields that are unset leave their key out instead of writing null. is_current_user is
// written, but fromJson does not read it back; it works the flag out again from the currentUserId
// it is given.
QJsonObject AppProjectMember::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("full_name"), fullName}};
    if (email)
        json.insert(QStringLiteral("email"), *email);
    if (avatar)
        json.insert(QStringLiteral("avatar"), *avatar);
    // A guest is written as a member: the wire's project roles have no guest.
    json.insert(QStringLiteral("role"), isOwner ? QStringLiteral("owner")
                                        : role == AppProjectMemberRole::manager
                                            ? QStringLiteral("manager")
                                            : QStringLiteral("member"));
    if (jobTitle)
        json.insert(QStringLiteral("job_title"), *jobTitle);
    json.insert(QStringLiteral("status"), status);
    json.insert(QStringLiteral("online"), online);
    if (lastSeenAt)
        json.insert(QStringLiteral("last_seen_at"), lastSeenAt->toString(Qt::ISODateWithMs));
    json.insert(QStringLiteral("is_current_user"), isCurrentUser);
    if (joinedAt)
        json.insert(QStringLiteral("joined_at"), joinedAt->toString(Qt::ISODateWithMs));
    return json;
}

// None means keep, so this call can replace a job title but not remove one.
AppProjectMember AppProjectMember::copyWith(std::optional<QString> newJobTitle,
                                            std::optional<AppProjectMemberRole> newRole) const
{
    AppProjectMember copy = *this;
    if (newJobTitle)
        copy.jobTitle = newJobTitle;
    if (newRole)
        copy.role = *newRole;
    return copy;
}

bool isProjectManagerOrOwner(const AppProjectMember &member, const TranslationService &translations)
{
    const Texts tr{translations};
    if (member.isOwner || member.role == AppProjectMemberRole::manager)
        return true;
    if (!member.roleLabel)
        return false;
    // The Persian words, and the English ones in any letter case, count whatever the current
    // language is. A label made in one of these languages is thus still recognized after the user
    // switches to another.
    const QString label = *member.roleLabel;
    return label == QStringLiteral("مالک") || label == tr("project_share.owner") ||
           label.toLower() == QLatin1String("owner") || label == QStringLiteral("مدیر") ||
           label == tr("project_share.manager") || label.toLower() == QLatin1String("manager");
}

} // namespace vesk
