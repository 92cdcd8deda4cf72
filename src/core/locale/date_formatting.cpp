/*
 * Turns a date-time into the short text a screen shows. formatAppDate tries relativeDayLabel first
 * and falls back to day, month name and optional year when no relative word applies or none is
 * wanted. The overloads without `today` only fill in QDate::currentDate() and forward, so the
 * logic sits in the longer ones, where a fixed day can be passed in.
 */
#include "date_formatting.h"

#include "persian_digits.h"

namespace vesk {

std::optional<QString> relativeDayLabel(const QDateTime &date, const QString &language)
{
    return relativeDayLabel(date, language, QDate::currentDate());
}

std::optional<QString> relativeDayLabel(const QDateTime &date, const QString &language, QDate today)
{
    // Whole calendar days between the two local dates. Counting days rather than dividing the
    // time between two midnights keeps a 23-hour day (a clock change) from reading as "today".
    const QDate day = date.toLocalTime().date();
    // Positive for the past: yesterday gives 1, while tomorrow gives -1 and is turned away by the
    // range check below, as is 8.
    const qint64 count = day.daysTo(today);
    if (count < 0 || count > 7)
        return std::nullopt;

    const QString n = QString::number(count);
    if (language == QLatin1String("en")) {
        switch (count) {
        case 0:
            return QStringLiteral("Today");
        case 1:
            return QStringLiteral("Yesterday");
        case 7:
            return QStringLiteral("1 week ago");
        default:
            // Reached for 2 to 6 only, because 0, 1 and 7 have their own cases, so the plural
            // fits.
            return n + QStringLiteral(" days ago");
        }
    }
    if (language == QLatin1String("ar")) {
        switch (count) {
        case 0:
            return QString::fromUtf8("اليوم");
        case 1:
            return QString::fromUtf8("أمس");
        case 2:
            return QString::fromUtf8("منذ يومين");
        case 7:
            return QString::fromUtf8("منذ أسبوع");
        default:
            // Arabic has a dual form for two days, taken care of above, so this plural serves 3 to
            // 6.
            return QString::fromUtf8("منذ ") + toPersianDigits(n) + QString::fromUtf8(" أيام");
        }
    }
    switch (count) {
    case 0:
        return QString::fromUtf8("امروز");
    case 1:
        return QString::fromUtf8("دیروز");
    case 7:
        return QString::fromUtf8("یک هفته پیش");
    default:
        return toPersianDigits(n) + QString::fromUtf8(" روز پیش");
    }
}

QString formatAppTime(const QDateTime &time, const QString &language)
{
    if (!time.isValid())
        return {};
    return localDigits(time.toLocalTime().toString(QStringLiteral("HH:mm")), language);
}

QString formatAppDate(const QDateTime &date, const AppDateFormat &format)
{
    return formatAppDate(date, format, QDate::currentDate());
}

QString formatAppDate(const QDateTime &date, const AppDateFormat &format, QDate today)
{
    // Without a relative word, as for a date eight days back, control falls through to the
    // calendar form below.
    if (format.relative && !format.withYear)
        if (auto word = relativeDayLabel(date, format.language, today))
            return *word;

    const QString &language = format.language;
    const bool persianDigits = language == QLatin1String("fa") || language == QLatin1String("ar");
    const CalendarDate day = dateInCalendar(date, format.calendar);

    // Unknown languages get the English names; Jalali names follow the digits.
    QString namesLanguage = QStringLiteral("en");
    // The test on the calendar comes first because "ar" with the Jalali calendar takes the "fa"
    // month names, while "ar" with another calendar takes the Arabic ones.
    if (format.calendar == AppCalendarSystem::shamsi)
        namesLanguage = persianDigits ? QStringLiteral("fa") : QStringLiteral("en");
    else if (language == QLatin1String("ar") || language == QLatin1String("fa"))
        namesLanguage = language;
    const QStringList names = calendarMonthNames(format.calendar, namesLanguage);
    // Months count from 1 and the list from 0. value() gives an empty string for an index outside
    // the list, where at() would assert.
    const QString month = names.value(int(day.month) - 1);

    const auto number = [persianDigits](std::int64_t value) {
        const QString text = QString::number(value);
        return persianDigits ? toPersianDigits(text) : text;
    };
    QString text = number(day.day) + u' ' + month;
    if (format.withYear)
        text += u' ' + number(day.year);
    return text;
}

} // namespace vesk
