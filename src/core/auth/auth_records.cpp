/*
 * Converts the JSON of sign-in answers and profiles to typed records and back. The small readers
 * at the top set the rule for all of them: an absent or null field is empty, while a field of the
 * wrong JSON kind throws AuthRecordError and abandons the whole record. A session reads its user
 * through the same path as a user on its own. Birth dates exist in a Gregorian and a Jalali form,
 * and reading a user fills in whichever one is missing.
 */
#include "core/auth/auth_records.h"

#include "core/i18n/translation_service.h"
#include "core/locale/calendars.h"
#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QSysInfo>

#include <limits>

namespace vesk {

namespace {

// Never returns, which is why the readers can use the value right after their check.
[[noreturn]] void wrongKind(const char *key)
{
    throw AuthRecordError(std::string("unexpected JSON kind for \"") + key + "\"");
}

// JSON null counts as absent.
bool present(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

std::optional<QString> optText(const QJsonObject &json, const char *key)
{
    if (!present(json, key))
        return std::nullopt;
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        wrongKind(key);
    return value.toString();
}

// Treats absent and empty alike; a value that is not a string still throws.
QString text(const QJsonObject &json, const char *key)
{
    return optText(json, key).value_or(QString());
}

std::optional<bool> optBool(const QJsonObject &json, const char *key)
{
    if (!present(json, key))
        return std::nullopt;
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isBool())
        wrongKind(key);
    return value.toBool();
}

std::optional<int> optInt(const QJsonObject &json, const char *key)
{
    if (!present(json, key))
        return std::nullopt;
    const QJsonValue value = json.value(QLatin1String(key));
    // Only a whole number that an int holds: a fraction, or a count past the range, is a
    // malformed answer rather than something a cast may bend into a number.
    const std::optional<qint64> whole =
        value.isDouble() ? JsonFields::exactInteger(value.toDouble()) : std::nullopt;
    // For example, 3000000000 is a whole number but lies above 2147483647, so it throws.
    if (!whole || *whole < std::numeric_limits<int>::min() ||
        *whole > std::numeric_limits<int>::max())
        wrongKind(key);
    return int(*whole);
}

// Keeps absent apart from blank: no value stays no value, while "  " becomes a set but empty text.
std::optional<QString> trimmedOpt(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    return value->trimmed();
}

// Pads with zeros, so year 1403, month 1, day 5 becomes "1403/01/05".
QString jalaliText(const QDate &date)
{
    const CalendarDate parts = dateInCalendar(date, AppCalendarSystem::shamsi);
    return QStringLiteral("%1/%2/%3")
        .arg(parts.year, 4, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(parts.day, 2, 10, QLatin1Char('0'));
}

// Takes "/", "." or "-" between the parts and does not need padding: "1403/1/5" gives 2024-03-24.
// Whatever cannot be read as a real date gives no value and does not throw.
std::optional<QDate> fromJalaliText(const QString &value)
{
    static const QRegularExpression separators(QStringLiteral("[/.-]"));
    const QStringList parts = value.split(separators);
    if (parts.size() != 3)
        return std::nullopt;
    bool okYear = false, okMonth = false, okDay = false;
    const int year = parts[0].trimmed().toInt(&okYear);
    const int month = parts[1].trimmed().toInt(&okMonth);
    const int day = parts[2].trimmed().toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return std::nullopt;
    // The month is tested first, so the month length is only asked for months 1 to 12. Month 7 has
    // 30 days, so "1403/07/31" is refused here, before the conversion.
    if (month < 1 || month > 12 || day < 1 ||
        day > daysInCalendarMonth(year, month, AppCalendarSystem::shamsi))
        return std::nullopt;
    const CalendarDate gregorian = jalaliToGregorian(year, month, day);
    const QDate date(int(gregorian.year), int(gregorian.month), int(gregorian.day));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

// Removes white space and dashes and makes sure of a leading zero: "912 34-56" becomes "09123456",
// and a number that already starts with 0 gets no second one. Other characters stay, and empty
// input becomes "0".
QString normalizePhone(const QString &phone)
{
    static const QRegularExpression spacesAndDashes(QStringLiteral(R"([\s-])"));
    QString result = phone;
    result.remove(spacesAndDashes);
    if (!result.startsWith(QLatin1Char('0')))
        result.prepend(QLatin1Char('0'));
    return result;
}

OtpChallenge OtpChallenge::fromJson(const QJsonObject &json)
{
    // The result is dropped on purpose: the call only makes an "ok" of the wrong kind throw.
    optBool(json, "ok");
    OtpChallenge challenge;
    challenge.isNewUser = optBool(json, "is_new_user").value_or(false);
    challenge.challengeId = text(json, "challenge_id");
    // The default of 120 applies only when the field is absent or null; a value of another kind
    // throws.
    challenge.expiresIn = optInt(json, "expires_in").value_or(120);
    challenge.devCode = optText(json, "dev_code");
    challenge.devOtp = optText(json, "dev_otp");
    return challenge;
}

DeviceInfo DeviceInfo::current(const QString &deviceId)
{
    DeviceInfo info;
    info.id = deviceId;
    // A name made only of spaces counts as unset. The platform and the app version are not touched
    // here and keep the values the record starts with.
    const QString computer = qEnvironmentVariable("COMPUTERNAME").trimmed();
    info.name = computer.isEmpty() ? QStringLiteral("Windows PC") : computer;
    info.osVersion = QSysInfo::prettyProductName();
    return info;
}

QJsonObject DeviceInfo::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("platform"), platform},
            {QStringLiteral("os_version"), osVersion},
            {QStringLiteral("app_version"), appVersion}};
}

AuthUser AuthUser::fromJson(const QJsonObject &json)
{
    AuthUser user;
    user.id = text(json, "id");
    user.phone = text(json, "phone");
    user.firstName = text(json, "first_name");
    user.lastName = text(json, "last_name");
    user.username = text(json, "username_handle");
    user.email = text(json, "email");
    const QString avatar = text(json, "avatar_url").trimmed();
    // An empty address does not go through the hook. AuthUser::toJson writes the result of the
    // hook, so reading that JSON back passes an already converted address to it again.
    user.avatarUrl = avatar.isEmpty() ? QString() : recordReadHooks().mediaUrl(avatar);
    user.jobTitle = optText(json, "job_title");
    const auto aboutMe = optText(json, "about_me");
    const auto bio = optText(json, "bio");
    // "about_me" wins whenever it is present, even when empty: with "about_me" as "" and "bio" as
    // "Hi" the result is empty. Both are read first, so a wrong kind in either one throws.
    user.bio = aboutMe ? aboutMe : bio;
    if (const auto birth = optText(json, "birth_date")) {
        // Text that is no valid ISO date is ignored and does not throw, which leaves the Jalali
        // field a chance to supply the date below.
        const QDate date = QDate::fromString(birth->trimmed(), Qt::ISODate);
        if (date.isValid())
            user.birthDate = date;
    }
    user.birthDateJalali = trimmedOpt(optText(json, "birth_date_jalali"));
    user.gender = trimmedOpt(optText(json, "gender"));
    user.profileComplete = optBool(json, "profile_complete").value_or(false);

    // The two steps complete each other's gap. A lone Jalali "1403/1/5" sets the date to
    // 2024-03-24 and keeps its own spelling; a lone 2024-03-24 sets the Jalali text to
    // "1403/01/05". When both were sent neither is changed, even if they disagree, and when
    // neither can be read the date stays unset.
    if (!user.birthDate && user.birthDateJalali && !user.birthDateJalali->isEmpty())
        user.birthDate = fromJalaliText(*user.birthDateJalali);
    if (user.birthDate && (!user.birthDateJalali || user.birthDateJalali->isEmpty()))
        user.birthDateJalali = jalaliText(*user.birthDate);

    // The combined name is only a fallback: one filled name part is enough to ignore it.
    // "full_name" is tried before "display_name".
    if (user.firstName.isEmpty() && user.lastName.isEmpty()) {
        QString full = text(json, "full_name").trimmed();
        if (full.isEmpty())
            full = text(json, "display_name").trimmed();
        if (!full.isEmpty()) {
            QStringList parts = full.split(QLatin1Char(' '));
            // The first word becomes the first name and the rest the last name: "A B C" gives "A"
            // and "B C", and a single word leaves the last name empty.
            user.firstName = parts.takeFirst();
            user.lastName = parts.join(QLatin1Char(' '));
        }
    }
    return user;
}

// Writes the keys that fromJson reads, so a user can be stored and read again. Unset optional
// fields are written as null, which the readers take as absent.
QJsonObject AuthUser::toJson() const
{
    auto nullable = [](const std::optional<QString> &value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    // The bio goes out under both of its keys, so a reader of either one finds the same text.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("first_name"), firstName},
            {QStringLiteral("last_name"), lastName},
            {QStringLiteral("username_handle"), username},
            {QStringLiteral("email"), email},
            {QStringLiteral("avatar_url"), avatarUrl},
            {QStringLiteral("job_title"), nullable(jobTitle)},
            {QStringLiteral("bio"), nullable(bio)},
            {QStringLiteral("about_me"), nullable(bio)},
            {QStringLiteral("birth_date"),
             birthDate ? QJsonValue(birthDate->toString(QStringLiteral("yyyy-MM-dd")))
                       : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("birth_date_jalali"), nullable(birthDateJalali)},
            {QStringLiteral("gender"), nullable(gender)},
            {QStringLiteral("profile_complete"), profileComplete}};
}

// Flattens the user for display. Optional fields lose the difference between unset and empty: a
// missing text becomes an empty string and a missing birth date a null QDate.
UserProfile AuthUser::toUserProfile(const TranslationService &translations) const
{
    UserProfile profile;
    profile.id = id;
    QStringList names;
    if (!firstName.isEmpty())
        names.append(firstName);
    if (!lastName.isEmpty())
        names.append(lastName);
    // Empty names are left out before joining, so no stray space appears; with neither name the
    // phone number is shown.
    profile.displayName = names.isEmpty() ? phone : names.join(QLatin1Char(' '));
    const QString title = jobTitle.value_or(QString()).trimmed();
    if (!title.isEmpty()) {
        profile.jobTitle = title;
    } else {
        // A blank job title gets the translated default. The key is checked first, and the literal
        // text covers a translation set that lacks it.
        const QString key = QStringLiteral("workspace.members_tab.default_job_title");
        profile.jobTitle =
            translations.hasKey(key) ? translations.translate(key) : QStringLiteral("عضو تیم");
    }
    profile.firstName = firstName;
    profile.lastName = lastName;
    profile.username = username;
    profile.avatarUrl = avatarUrl;
    profile.bio = bio.value_or(QString());
    profile.email = email;
    profile.phone = phone;
    profile.birthDate = birthDate.value_or(QDate());
    profile.birthDateJalali = birthDateJalali.value_or(QString());
    profile.gender = gender.value_or(QString());
    profile.isProfileComplete = profileComplete;
    return profile;
}

AuthSession AuthSession::fromJson(const QJsonObject &json)
{
    // These calls keep nothing. They check the kinds of fields that the session does not store, so
    // a malformed answer fails here as a whole.
    optBool(json, "ok");
    optBool(json, "is_new_user");
    optText(json, "token_type");
    optInt(json, "access_expires_in");
    optText(json, "access_expires_at");
    optInt(json, "refresh_expires_in");
    optText(json, "refresh_expires_at");
    optText(json, "session_id");
    AuthSession session;
    // A missing token does not throw; it becomes empty text.
    session.accessToken = text(json, "access_token");
    session.refreshToken = text(json, "refresh_token");
    // Without a user the object stays empty, and AuthUser::fromJson turns it into a user with
    // empty fields. A "user" that is present but no object throws.
    QJsonObject user;
    if (present(json, "user")) {
        if (!json.value(QLatin1String("user")).isObject())
            wrongKind("user");
        user = json.value(QLatin1String("user")).toObject();
    }
    session.user = AuthUser::fromJson(user);
    return session;
}

QJsonObject ProfileUpdate::toJson() const
{
    QJsonObject body;
    // Names and the handle are sent only when something is left after trimming, so a blank one
    // cannot erase the stored value: a first name of "  " is omitted.
    auto insertFilled = [&body](const char *key, const std::optional<QString> &value) {
        if (value && !value->trimmed().isEmpty())
            body.insert(QLatin1String(key), value->trimmed());
    };
    insertFilled("first_name", firstName);
    insertFilled("last_name", lastName);
    insertFilled("username_handle", username);
    // A cleared e-mail is sent empty, so that the server forgets it as the form does.
    if (email)
        body.insert(QStringLiteral("email"), email->trimmed());
    if (birthDate)
        body.insert(QStringLiteral("birth_date"),
                    birthDate->toString(QStringLiteral("yyyy-MM-dd")));
    // Bio and gender follow the e-mail's rule: unset leaves the key out, while a blank value is
    // sent as an empty string. The bio is sent under "about_me", the key that fromJson prefers.
    if (bio)
        body.insert(QStringLiteral("about_me"), bio->trimmed());
    if (gender)
        body.insert(QStringLiteral("gender"), gender->trimmed());
    return body;
}

// Accepts a user wrapped in "user" as well as a bare one, which is recognised by its "id" key. If
// neither fits the result is an empty object, which callers can test for.
QJsonObject profileUserObject(const QJsonObject &body)
{
    const QJsonValue user = body.value(QLatin1String("user"));
    if (user.isObject())
        return user.toObject();
    return body.contains(QLatin1String("id")) ? body : QJsonObject();
}

} // namespace vesk
