/*
 * Turns a user record into form values, judges the edited values, and builds both what a save
 * sends and the user that results from it. profileBaseline gives the trimmed starting point, the
 * change and validity checks compare the typed values with it, and profileSaveValues lets only a
 * changed, valid form through to savedProfile. The functions keep no state between calls. The
 * baseline passed in has to be trimmed already, because hasProfileChanges trims only the typed
 * side.
 */
#include "profile/form/profile_form_rules.h"

#include "core/locale/calendars.h"

#include <QRegularExpression>
#include <QStringList>

namespace vesk {

namespace {

// Text of spaces alone becomes none, and " ab " becomes "ab".
std::optional<QString> filledOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString keyIf(bool condition, const char *key)
{
    return condition ? QString::fromLatin1(key) : QString();
}

} // namespace

// The separators may be mixed, so "1403/1-5" is accepted, but a leading minus makes a fourth piece
// and is refused. "1403/12/30" is a date because that year is a leap year; "1402/12/30" is not, as
// its last month has 29 days. The month is checked before the day, so the month length is asked
// only for months 1 to 12.
std::optional<QDate> jalaliTextToDate(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[/.-]"));
    const QStringList pieces = text.split(separators);
    if (pieces.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Spaces around a number are allowed; an empty piece, as in "1403//5", fails the
        // conversion.
        numbers[i] = pieces.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // A day that does not exist in its month is no date, rather than one rolled over.
    if (numbers[1] < 1 || numbers[1] > 12 || numbers[2] < 1 ||
        numbers[2] > daysInCalendarMonth(numbers[0], numbers[1], AppCalendarSystem::shamsi))
        return std::nullopt;
    const QDateTime date =
        calendarDateToGregorian(numbers[0], numbers[1], numbers[2], AppCalendarSystem::shamsi);
    if (!date.isValid())
        return std::nullopt;
    return date.date();
}

ProfileFormValues profileBaseline(const UserProfile &user)
{
    ProfileFormValues values;
    values.firstName = user.firstName.trimmed();
    values.lastName = user.lastName.trimmed();
    const QString displayName = user.displayName.trimmed();
    if (values.firstName.isEmpty() && values.lastName.isEmpty() && !displayName.isEmpty()) {
        // The first word becomes the first name and the rest the last name: "A B  C" gives "A" and
        // "B C". A single word leaves the last name empty, which isProfileFormValid does not
        // accept.
        const QStringList pieces =
            displayName.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        values.firstName = pieces.value(0);
        values.lastName = pieces.mid(1).join(QLatin1Char(' '));
    }
    values.username = user.username.trimmed();
    values.email = user.email.trimmed();
    values.phone = user.phone.trimmed();
    values.bio = user.bio.trimmed();
    // A valid date wins over the Jalali text. Text that cannot be read leaves the birth date
    // unset.
    if (user.birthDate.isValid())
        values.birthDate = user.birthDate;
    else if (!user.birthDateJalali.trimmed().isEmpty())
        values.birthDate = jalaliTextToDate(user.birthDateJalali.trimmed());
    values.gender = user.gender.trimmed();
    return values;
}

// Drops what is not allowed instead of refusing the whole text: "ab c-1" becomes "abc1". Accented
// letters and digits of other scripts are dropped as well.
QString filterUsername(const QString &typed)
{
    QString kept;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '.')
            kept.append(c);
    }
    return kept;
}

bool isEmailAcceptable(const QString &email)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$)"));
    const QString trimmed = email.trimmed();
    return trimmed.isEmpty() || pattern.match(trimmed).hasMatch();
}

// A user who has a user name cannot clear it, while one who had none may save without it. Apart
// from that only the length is tested; the permitted characters are filterUsername's concern.
bool isUsernameAcceptable(const QString &username, const QString &baselineUsername)
{
    const QString trimmed = username.trimmed();
    if (trimmed.isEmpty())
        return baselineUsername.trimmed().isEmpty();
    return trimmed.size() >= 3;
}

QString firstNameErrorKey(const ProfileFormValues &values, bool hasChanges)
{
    return keyIf(hasChanges && values.firstName.trimmed().isEmpty(),
                 "user_profile.profile_tab.first_name_required");
}

QString lastNameErrorKey(const ProfileFormValues &values, bool hasChanges)
{
    return keyIf(hasChanges && values.lastName.trimmed().isEmpty(),
                 "user_profile.profile_tab.last_name_required");
}

// Follows the same conditions as isUsernameAcceptable, split over two keys. Keep the two in step,
// or a save could be refused with no error shown at the field.
QString usernameErrorKey(const ProfileFormValues &values, const ProfileFormValues &baseline,
                         bool hasChanges)
{
    if (!hasChanges)
        return {};
    const QString trimmed = values.username.trimmed();
    if (trimmed.isEmpty())
        return keyIf(!baseline.username.trimmed().isEmpty(),
                     "user_profile.profile_tab.username_required");
    return keyIf(trimmed.size() < 3, "user_profile.profile_tab.username_invalid");
}

QString emailErrorKey(const ProfileFormValues &values)
{
    return keyIf(!isEmailAcceptable(values.email), "user_profile.profile_tab.email_invalid");
}

// Spaces typed around a text field are no change: " ab " equals a baseline of "ab". Birth date and
// gender are compared as they are.
bool hasProfileChanges(const ProfileFormValues &values, const ProfileFormValues &baseline)
{
    return values.firstName.trimmed() != baseline.firstName ||
           values.lastName.trimmed() != baseline.lastName ||
           values.username.trimmed() != baseline.username ||
           values.email.trimmed() != baseline.email || values.phone.trimmed() != baseline.phone ||
           values.bio.trimmed() != baseline.bio || values.birthDate != baseline.birthDate ||
           values.gender != baseline.gender;
}

// Both names are required even when the baseline lacks one, so such a user has to fill it in
// before any other edit can be saved.
bool isProfileFormValid(const ProfileFormValues &values, const ProfileFormValues &baseline)
{
    return !values.firstName.trimmed().isEmpty() && !values.lastName.trimmed().isEmpty() &&
           isUsernameAcceptable(values.username, baseline.username) &&
           isEmailAcceptable(values.email);
}

std::optional<ProfileSaveValues> profileSaveValues(const ProfileFormValues &values,
                                                   const ProfileFormValues &baseline,
                                                   const UserProfile &user)
{
    if (!hasProfileChanges(values, baseline) || !isProfileFormValid(values, baseline))
        return std::nullopt;
    const QString displayName =
        (values.firstName.trimmed() + QLatin1Char(' ') + values.lastName.trimmed()).trimmed();
    if (displayName.isEmpty())
        return std::nullopt;
    ProfileSaveValues save;
    save.displayName = displayName;
    save.firstName = filledOrNone(values.firstName);
    save.lastName = filledOrNone(values.lastName);
    save.username = filledOrNone(values.username);
    save.email = values.email.trimmed();
    save.phone = filledOrNone(values.phone);
    save.bio = values.bio.trimmed();
    save.birthDate = values.birthDate;
    save.gender = filledOrNone(values.gender);
    // The form does not edit the job title, so it is carried over from the user.
    save.jobTitle = user.jobTitle;
    return save;
}

UserProfile savedProfile(const std::optional<UserProfile> &shellUser, const UserProfile &answer,
                         const ProfileSaveValues &sent)
{
    // Starting from the shell's user keeps each field that is not assigned below, such as the id.
    UserProfile next = shellUser.value_or(answer);
    // The answer wins and the sent text fills a gap: an empty answer with "ab" sent gives "ab".
    auto answerOr = [](const QString &fromAnswer, const QString &fromForm) {
        return fromAnswer.isEmpty() ? fromForm : fromAnswer;
    };
    next.displayName = answerOr(answer.displayName, sent.displayName);
    next.firstName = answerOr(answer.firstName, sent.firstName.value_or(QString()));
    next.lastName = answerOr(answer.lastName, sent.lastName.value_or(QString()));
    next.username = answerOr(answer.username, sent.username.value_or(QString()));
    next.email = answerOr(answer.email, sent.email);
    if (!answer.avatarUrl.isEmpty())
        next.avatarUrl = answer.avatarUrl;
    // From here the order is reversed: a value that was sent wins, and the answer supplies one
    // that was not.
    next.birthDate = sent.birthDate ? *sent.birthDate : answer.birthDate;
    next.phone = sent.phone.value_or(answer.phone);
    next.jobTitle = sent.jobTitle.isEmpty() ? answer.jobTitle : sent.jobTitle;
    // A bio cleared in the form was sent empty and is empty on the server too.
    next.bio = sent.bio;
    next.gender = sent.gender.value_or(answer.gender);
    return next;
}

} // namespace vesk
