/*
 * Reads a person from JSON, writes the person back under the same keys, and derives what is shown
 * and matched. Missing texts become empty strings, and the derived methods treat blank ones as
 * absent, falling through to the next field. Nothing derived is stored, so a changed field shows
 * at the next call.
 */
#include "user_lookup_result.h"

#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"

namespace vesk {

namespace F = JsonFields;

UserLookupResult UserLookupResult::fromJson(const QJsonObject &json)
{
    const auto text = [&](const char *key) {
        return F::text(json, QString::fromLatin1(key)).value_or(QString());
    };
    UserLookupResult r;
    r.id = text("id");
    r.identifier = text("identifier");
    r.rawDisplayName = text("display_name");
    r.fullName = text("full_name");
    r.usernameHandle = text("username_handle");
    const QString avatar = text("avatar");
    // A blank address skips the hook and leaves the avatar empty.
    if (!avatar.trimmed().isEmpty())
        r.avatar = recordReadHooks().mediaUrl(avatar.trimmed());
    r.phone = text("phone");
    r.showPhoneToColleagues =
        F::boolean(json, QStringLiteral("show_phone_to_colleagues")).value_or(false);
    // Defaults to true, unlike the flag above, so a reply without the key counts the phone as
    // hidden.
    r.phoneHidden = F::boolean(json, QStringLiteral("phone_hidden")).value_or(true);
    r.gender = text("gender");
    r.birthDate = F::text(json, QStringLiteral("birth_date"));
    r.aboutMe = text("about_me");
    r.email = text("email");
    return r;
}

QJsonObject UserLookupResult::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("identifier"), identifier},
        {QStringLiteral("display_name"), rawDisplayName},
        {QStringLiteral("full_name"), fullName},
        {QStringLiteral("username_handle"), usernameHandle},
        {QStringLiteral("avatar"), avatar},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("show_phone_to_colleagues"), showPhoneToColleagues},
        {QStringLiteral("phone_hidden"), phoneHidden},
        {QStringLiteral("gender"), gender},
        {QStringLiteral("birth_date"), F::orNull(birthDate)},
        {QStringLiteral("about_me"), aboutMe},
    };
    // The key is left out when empty; fromJson() reads a missing key back as empty.
    if (!email.isEmpty())
        json.insert(QStringLiteral("email"), email);
    return json;
}

QString UserLookupResult::displayName() const
{
    // Blank names are passed over, so "  " as the display name yields the full name, then the
    // handle, then the identifier.
    if (!rawDisplayName.trimmed().isEmpty())
        return rawDisplayName.trimmed();
    if (!fullName.trimmed().isEmpty())
        return fullName.trimmed();
    if (!usernameHandle.trimmed().isEmpty())
        return QLatin1Char('@') + usernameHandle;
    return identifier;
}

QString UserLookupResult::handle() const
{
    const QString base =
        (!usernameHandle.trimmed().isEmpty() ? usernameHandle : identifier).trimmed();
    if (base.isEmpty())
        return {};
    // Avoids a doubled sign: "ann" and "@ann" both give "@ann".
    return base.startsWith(QLatin1Char('@')) ? base : QLatin1Char('@') + base;
}

bool UserLookupResult::matchesExactly(const QString &typed) const
{
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty())
        return false;
    // The emptiness test matters when "@" alone is typed: the bare handle is then empty and would
    // otherwise equal the empty handle of a person who has none.
    const auto same = [&](const QString &value, const QString &against) {
        const QString trimmed = value.trimmed();
        return !trimmed.isEmpty() && trimmed.compare(against, Qt::CaseInsensitive) == 0;
    };
    QString bareHandle = wanted;
    if (bareHandle.startsWith(QLatin1Char('@')))
        bareHandle.remove(0, 1);
    QString storedHandle = usernameHandle.trimmed();
    if (storedHandle.startsWith(QLatin1Char('@')))
        storedHandle.remove(0, 1);
    // Only the handle is compared without its "@"; the others face the whole typed text, so "@ann"
    // matches the handle "ann" but not the identifier "ann".
    return same(storedHandle, bareHandle) || same(identifier, wanted) || same(phone, wanted) ||
           same(email, wanted);
}

} // namespace vesk
