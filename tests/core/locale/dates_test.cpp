/*
 * Checks the text shown for dates and times: relative words such as "Yesterday", the time of day,
 * and a day with its month name in a chosen calendar. The relative and date functions take the
 * current day as an argument, and the tests pass one fixed day, so results don't depend on when
 * they run. Relative labels are first tested alone, then through formatAppDate, which uses them
 * only under certain settings. The fallback for an unknown language differs between the functions,
 * and the "de" rows pin it for each.
 */
#include "core/locale/date_formatting.h"
#include "core/locale/persian_digits.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Decodes a UTF-8 literal. The parentheses matter: `u8` directly before a quote would be read as
// the language's own literal prefix, not as this function.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// A Sunday in mid-June; the expected dates further down are counted from it, so moving it means
// recomputing them.
const QDate kToday(2025, 6, 15);

// Counts back from kToday in whole calendar days, in local time; a negative count gives a future
// day, so daysAgo(-3) is 18 June.
QDateTime daysAgo(int days, QTime time = QTime(10, 0))
{
    return QDateTime(kToday.addDays(-days), time, Qt::LocalTime);
}

TEST(DateFormatting, RelativeWordsInEachLanguage)
{
    struct Case
    {
        int days;
        QString en;
        QString ar;
        QString fa;
    };
    // Digits appear only where the phrase needs a number. Arabic uses its dual form for two days
    // and so shows none there, and seven days turn into one week in all three languages.
    const Case cases[] = {
        {0, "Today", u8("اليوم"), u8("امروز")},
        {1, "Yesterday", u8("أمس"), u8("دیروز")},
        {2, "2 days ago", u8("منذ يومين"), u8("۲ روز پیش")},
        {5, "5 days ago", u8("منذ ۵ أيام"),
         u8("۵ روز پیش")}, // Persian digits inside the Arabic phrase
        {6, "6 days ago", u8("منذ ۶ أيام"), u8("۶ روز پیش")},
        {7, "1 week ago", u8("منذ أسبوع"), u8("یک هفته پیش")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(relativeDayLabel(daysAgo(c.days), "en", kToday), c.en) << c.days;
        EXPECT_EQ(relativeDayLabel(daysAgo(c.days), "ar", kToday), c.ar) << c.days;
        EXPECT_EQ(relativeDayLabel(daysAgo(c.days), "fa", kToday), c.fa) << c.days;
        EXPECT_EQ(relativeDayLabel(daysAgo(c.days), "de", kToday), c.fa) << c.days;
    }
    // A label exists only for 0 to 7 days back. Older and future days give an empty result that
    // tests false, and the caller must then show a date.
    EXPECT_FALSE(relativeDayLabel(daysAgo(8), "en", kToday));
    EXPECT_FALSE(relativeDayLabel(daysAgo(-1), "en", kToday));
    // Late last night is yesterday, early this morning is today: whole calendar days count.
    EXPECT_EQ(relativeDayLabel(daysAgo(1, QTime(23, 59)), "en", kToday), "Yesterday");
    EXPECT_EQ(relativeDayLabel(daysAgo(0, QTime(0, 1)), "en", kToday), "Today");
}

// The time of day in the language's digits, read in local time whatever zone it came in.
TEST(DateFormatting, TimeOfDayInTheLanguagesDigits)
{
    const QDateTime evening(kToday, QTime(21, 5), Qt::LocalTime);
    struct Case
    {
        QDateTime time;
        const char *language;
        QString text;
    };
    // Arabic expects the same digits as Persian, and an unknown language gets Latin ones. Hours
    // keep their leading zero, the UTC row is the same instant as the local evening and must read
    // the same, and an invalid time gives empty text.
    const Case cases[] = {
        {evening, "fa", u8("۲۱:۰۵")},
        {evening, "ar", u8("۲۱:۰۵")},
        {evening, "en", "21:05"},
        {evening, "de", "21:05"},
        {QDateTime(kToday, QTime(7, 0), Qt::LocalTime), "en", "07:00"},
        {evening.toUTC(), "en", "21:05"},
        {QDateTime(), "fa", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatAppTime(c.time, QString::fromLatin1(c.language)), c.text)
            << c.language << " " << c.time.toString(Qt::ISODate).toStdString();
}

TEST(DateFormatting, FormatsDayMonthAndYearPerCalendar)
{
    const QDateTime nowruz1403(QDate(2024, 3, 20), QTime(12, 0));
    const QDateTime lunarYearEnd(QDate(2024, 7, 7), QTime(12, 0));
    struct Case
    {
        QDateTime date;
        // The fields are set by position: language, calendar, whether to show the year, and
        // whether a relative word may replace the date. The two flags are both bool, so swapping
        // them compiles without complaint.
        AppDateFormat format;
        QString expected;
    };
    // Both dates lie more than a week before kToday, so the relative flag cannot change these
    // results. 7 July 2024 appears as 30 Dhu al-Hijjah 1445 or as 7 July, depending on the
    // calendar alone.
    const Case cases[] = {
        {nowruz1403, {"fa", AppCalendarSystem::shamsi, true, true}, u8("۱ فروردین ۱۴۰۳")},
        {nowruz1403, {"en", AppCalendarSystem::shamsi, true, true}, "1 Farvardin 1403"},
        {nowruz1403, {"ar", AppCalendarSystem::shamsi, true, true}, u8("۱ فروردین ۱۴۰۳")},
        {nowruz1403, {"en", AppCalendarSystem::shamsi, false, false}, "1 Farvardin"},
        {lunarYearEnd, {"en", AppCalendarSystem::lunar, true, false}, "30 Dhu al-Hijjah 1445"},
        {lunarYearEnd, {"ar", AppCalendarSystem::lunar, false, false}, u8("۳۰ ذو الحجة")},
        {lunarYearEnd, {"fa", AppCalendarSystem::gregorian, true, false}, u8("۷ ژوئیه ۲۰۲۴")},
        {lunarYearEnd, {"ar", AppCalendarSystem::gregorian, false, false}, u8("۷ يوليو")},
        // Other languages get English names (and Latin digits).
        {lunarYearEnd, {"de", AppCalendarSystem::gregorian, true, false}, "7 July 2024"},
        {lunarYearEnd, {"de", AppCalendarSystem::lunar, false, false}, "30 Dhu al-Hijjah"},
        {nowruz1403, {"de", AppCalendarSystem::shamsi, false, false}, "1 Farvardin"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatAppDate(c.date, c.format, kToday), c.expected) << c.expected.toStdString();
}

TEST(DateFormatting, RelativeWordOnlyWithoutTheYear)
{
    const QDateTime today(kToday, QTime(9, 0));
    // Giving only the language relies on the defaults: no year, and relative words allowed.
    EXPECT_EQ(formatAppDate(today, {"fa"}, kToday), u8("امروز"));
    EXPECT_EQ(formatAppDate(today, {"en", AppCalendarSystem::gregorian, false, true}, kToday),
              "Today");
    // Asking for the year wins over the relative word, even with the relative flag set.
    EXPECT_EQ(formatAppDate(today, {"en", AppCalendarSystem::gregorian, true, true}, kToday),
              "15 June 2025");
    EXPECT_EQ(formatAppDate(today, {"en", AppCalendarSystem::gregorian, false, false}, kToday),
              "15 June");
    // Eight days back is beyond the relative range, so the plain date appears: 15 June minus 8
    // days is 7 June. The future day below takes the same path.
    EXPECT_EQ(formatAppDate(daysAgo(8), {"en", AppCalendarSystem::gregorian}, kToday), "7 June");
    EXPECT_EQ(formatAppDate(daysAgo(-3), {"en", AppCalendarSystem::gregorian}, kToday), "18 June");
}

} // namespace
