/*
 * Holds the text and number rules of the sign-in screens as functions without state. Digits are
 * normalised before they are filtered, so codes typed in Persian digits survive. An error is first
 * stripped by errorToastText, and isTranslationKey then tells whether the result needs
 * translating. The keys of a step come from three parallel tables that share one index check.
 */
#include "sign_in_format.h"

#include "core/locale/mobile_number.h"
#include "core/locale/persian_digits.h"

namespace vesk {

namespace {

// The step number indexes all three tables, so a new step needs an entry in each, in the same
// place, and a wider range in clampStep.
const char *const kStepKeys[] = {"phone_step", "otp_step", "complete_profile_step"};
const char *const kTitleKeys[] = {"auth.login_title", "auth.otp_title",
                                  "auth.complete_profile_title"};
const char *const kSubtitleKeys[] = {"auth.login_subtitle", "auth.otp_subtitle",
                                     "auth.complete_profile_subtitle"};

int clampStep(int step)
{
    // A step out of range becomes 0, not the nearest one: 3 gives 0, not 2.
    return step < 0 || step > 2 ? 0 : step;
}

} // namespace

QString SignInFormat::normalizeDigits(const QString &text)
{
    return toLatinDigits(text.trimmed());
}

bool SignInFormat::isValidPhone(const QString &phone)
{
    return isMobileNumber(phone);
}

QString SignInFormat::filterUserName(const QString &text)
{
    QString result;
    // Digits are not normalised here, so a Persian digit is dropped instead of converted.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '.')
            result.append(c);
    }
    return result;
}

bool SignInFormat::isProfileFilled(const QString &firstName, const QString &lastName,
                                   const QString &userName)
{
    return !firstName.trimmed().isEmpty() && !lastName.trimmed().isEmpty() &&
           !userName.trimmed().isEmpty();
}

QString SignInFormat::filterOtpCode(const QString &text)
{
    QString result;
    // Separators are skipped and do not count towards the six: "12-34 5678" gives "123456".
    for (const QChar c : normalizeDigits(text)) {
        if (c >= u'0' && c <= u'9')
            result.append(c);
        if (result.size() == 6)
            break;
    }
    return result;
}

QString SignInFormat::countdownText(int remainingSeconds)
{
    const int seconds = std::max(0, remainingSeconds);
    // Two digits are a minimum and minutes never roll into hours: 125 gives "02:05" and 3600 gives
    // "60:00".
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

double SignInFormat::resendProgress(int remainingSeconds, int totalSeconds)
{
    if (totalSeconds < 1)
        return 1.0;
    // With 90 of 120 seconds left this is 30 / 120 = 0.25. More seconds left than the total would
    // be negative and is clamped to 0.
    const double progress = double(totalSeconds - remainingSeconds) / double(totalSeconds);
    return std::clamp(progress, 0.0, 1.0);
}

QString SignInFormat::errorToastText(const QString &error)
{
    QString text = error.trimmed();
    // The prefix has to go before isTranslationKey is asked, which looks only at the start of the
    // text.
    if (text.startsWith(QLatin1String("Exception: ")))
        text = text.mid(int(qstrlen("Exception: "))).trimmed();
    return text;
}

bool SignInFormat::isTranslationKey(const QString &text)
{
    return text.startsWith(QLatin1String("auth.")) || text.startsWith(QLatin1String("errors."));
}

QString SignInFormat::phoneEcho(const QString &phone, const QString &language, bool withPrefix)
{
    const QString number = phone.trimmed();
    // Returns before the prefix and the isolate marks are added, so an empty phone echoes as truly
    // empty text.
    if (number.isEmpty())
        return {};
    const QString shown = withPrefix ? QStringLiteral("+98 ") + number : number;
    return QChar(0x2066) + vesk::localDigits(shown, language) + QChar(0x2069);
}

QString SignInFormat::stepKey(int step)
{
    return QString::fromLatin1(kStepKeys[clampStep(step)]);
}

QString SignInFormat::stepTitleKey(int step)
{
    return QString::fromLatin1(kTitleKeys[clampStep(step)]);
}

QString SignInFormat::stepSubtitleKey(int step)
{
    return QString::fromLatin1(kSubtitleKeys[clampStep(step)]);
}

} // namespace vesk
