/*
 * Checks conversion between Gregorian, Jalali (shamsi) and lunar Hijri dates, plus month lengths,
 * leap years and the names shown for months and weekdays. Short tables pin known dates in both
 * directions, then day-by-day sweeps look for round trips that fail and for gaps between
 * neighbouring days. A comparison with QCalendar adds an answer computed independently, which
 * catches a mistake that the forward and backward conversions might share. The tests keep no
 * common state, so they can run in any order.
 */
#include "core/locale/calendars.h"

#include <QCalendar>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// One day written in two calendars. The tables below put the Gregorian date in `from`, and each
// row is checked both ways, so a row must name the same day on both sides.
struct ConversionCase
{
    CalendarDate from;
    CalendarDate to;
};

TEST(Calendars, GregorianToJalaliAroundNowruz)
{
    // The rows sit on year boundaries, where an error of one day shows. 1403 is a leap year, so 20
    // March 2025 is still 30 Esfand 1403; 1404 is not, so its last day is the 29th, on 20 March
    // 2026. The last row lies inside a year: 31 December is 286 days after 20 March 2024, and 186
    // days for six months plus 90 for three leave 10, giving day 11 of month 10.
    const ConversionCase cases[] = {
        {{2024, 3, 20}, {1403, 1, 1}},    {{2025, 3, 21}, {1404, 1, 1}},
        {{2026, 3, 20}, {1404, 12, 29}},  {{2026, 3, 21}, {1405, 1, 1}},
        {{2025, 3, 20}, {1403, 12, 30}},  {{1600, 3, 20}, {979, 1, 1}},
        {{2024, 12, 31}, {1403, 10, 11}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(gregorianToJalali(c.from.year, c.from.month, c.from.day), c.to)
            << c.from.year << "-" << c.from.month << "-" << c.from.day;
        EXPECT_EQ(jalaliToGregorian(c.to.year, c.to.month, c.to.day), c.from);
    }
}

TEST(Calendars, LunarHijriConversions)
{
    // Both sides of a month change are listed: month 9 of 1446 has 30 days, so 30 March 2025 is
    // its last day and 31 March opens month 10.
    const ConversionCase cases[] = {
        {{2024, 7, 8}, {1446, 1, 1}},
        {{2024, 7, 7}, {1445, 12, 30}}, // 1445 is a leap year: its last month has 30 days
        {{2025, 3, 30}, {1446, 9, 30}},
        {{2025, 3, 31}, {1446, 10, 1}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(gregorianToHijri(c.from.year, c.from.month, c.from.day), c.to);
        EXPECT_EQ(hijriToGregorian(c.to.year, c.to.month, c.to.day), c.from);
    }
}

TEST(Calendars, MonthLengths)
{
    // The year and month are counted in the row's own calendar, so 1404 here is a Jalali year and
    // 1445 a lunar one.
    struct Case
    {
        AppCalendarSystem calendar;
        int year;
        int month;
        int days;
    };
    // Gregorian century years are leap only when divisible by 400, hence 29 days in February 2000
    // but 28 in 1900 and 2100. In the lunar rows month 9 has 30 days and month 8 has 29, while
    // month 12 has 30 in the leap year 1445 and 29 in 1446.
    const Case cases[] = {
        // Esfand's thirtieth day comes from the round trip.
        {AppCalendarSystem::shamsi, 1399, 12, 30},   {AppCalendarSystem::shamsi, 1403, 12, 30},
        {AppCalendarSystem::shamsi, 1408, 12, 30},   {AppCalendarSystem::shamsi, 1400, 12, 29},
        {AppCalendarSystem::shamsi, 1404, 12, 29},   {AppCalendarSystem::shamsi, 1405, 12, 29},
        {AppCalendarSystem::shamsi, 1404, 6, 31},    {AppCalendarSystem::shamsi, 1404, 7, 30},
        {AppCalendarSystem::gregorian, 2000, 2, 29}, {AppCalendarSystem::gregorian, 2024, 2, 29},
        {AppCalendarSystem::gregorian, 1900, 2, 28}, {AppCalendarSystem::gregorian, 2100, 2, 28},
        {AppCalendarSystem::gregorian, 2023, 4, 30}, {AppCalendarSystem::lunar, 1445, 12, 30},
        {AppCalendarSystem::lunar, 1446, 12, 29},    {AppCalendarSystem::lunar, 1446, 9, 30},
        {AppCalendarSystem::lunar, 1446, 8, 29},
    };
    for (const auto &c : cases)
        EXPECT_EQ(daysInCalendarMonth(c.year, c.month, c.calendar), c.days)
            << int(c.calendar) << " " << c.year << "/" << c.month;
}

TEST(Calendars, JalaliLeapYearsFollowTheThirtyThreeYearPattern)
{
    // The cycle is counted from 979, so the loop starts at position 0 of a cycle. For 1403, 1403 -
    // 979 = 424 and 424 % 33 = 28, a leap year; 1404 gives 29, a common one.
    for (int year = 979; year < 1800; ++year) {
        const int inCycle = (year - 979) % 33;
        // Position 32 is divisible by 4 but is not leap, so the step from 28 to the next cycle's 0
        // takes five years instead of four. That leaves eight leap years in a cycle: 1403 is
        // followed by 1408, not 1407.
        const bool expected = inCycle % 4 == 0 && inCycle <= 28;
        EXPECT_EQ(isJalaliLeapYear(year), expected) << year;
    }
}

// Every day from 1700 to 2400 converts to Jalali and lunar Hijri and back unchanged, and the
// days follow one another without gaps (which a round trip alone would not show).
TEST(Calendars, EveryDayFrom1700To2400SurvivesTheRoundTrip)
{
    const QDate last(2400, 12, 31);
    // Starts one day before the loop so that the first day checked, 1 January 1700, already has a
    // predecessor to follow.
    CalendarDate previousJalali = gregorianToJalali(1699, 12, 31);
    for (QDate d(1700, 1, 1); d <= last; d = d.addDays(1)) {
        const CalendarDate j = gregorianToJalali(d.year(), d.month(), d.day());
        // A fatal assertion ends the test at the first bad day; otherwise one wrong rule could
        // print a failure for thousands of days.
        ASSERT_EQ(jalaliToGregorian(j.year, j.month, j.day),
                  (CalendarDate{d.year(), d.month(), d.day()}))
            << d.toString(Qt::ISODate).toStdString();
        const CalendarDate h = gregorianToHijri(d.year(), d.month(), d.day());
        ASSERT_EQ(hijriToGregorian(h.year, h.month, h.day),
                  (CalendarDate{d.year(), d.month(), d.day()}))
            << d.toString(Qt::ISODate).toStdString();
        // The round trip would still pass if both lunar conversions agreed on a day past the end
        // of its month, so the day is also held against the month's length.
        ASSERT_LE(h.day, daysInCalendarMonth(h.year, int(h.month), AppCalendarSystem::lunar));

        const bool nextDay = j.day == previousJalali.day + 1 && j.month == previousJalali.month;
        // A new month may begin only after the previous one ran its full length, and the year may
        // step only from month 12 to month 1. For example 1403/12/30 is followed by 1404/1/1
        // because that month has 30 days. The calendar argument is left out here, so the check
        // needs the default to be the Jalali one.
        const bool nextMonth =
            j.day == 1 &&
            previousJalali.day ==
                daysInCalendarMonth(previousJalali.year, int(previousJalali.month)) &&
            (j.month == previousJalali.month + 1 ||
             (j.month == 1 && previousJalali.month == 12 && j.year == previousJalali.year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << d.toString(Qt::ISODate).toStdString();
        previousJalali = j;
    }
}

// QCalendar's Jalali calendar spaces its leap years by a different 33-year arithmetic: the two
// agree day for day from Nowruz 1277 (21 March 1898) to the end of 1436 (19 March 2058) and
// part ways outside it, where the client keeps its own rule. Its IslamicCivil calendar is the
// same tabular calendar as ours over the whole range.
TEST(Calendars, AgreesWithQCalendar)
{
    const QCalendar jalali(QCalendar::System::Jalali);
    for (QDate d(1898, 3, 21); d <= QDate(2058, 3, 19); d = d.addDays(1)) {
        const auto parts = jalali.partsFromDate(d);
        ASSERT_EQ(gregorianToJalali(d.year(), d.month(), d.day()),
                  (CalendarDate{parts.year, parts.month, parts.day}))
            << d.toString(Qt::ISODate).toStdString();
    }
    // Pins the edge of the agreement. 1276 - 979 = 297 = 9 * 33, so 1276 is a leap year by the
    // client's rule and the day before Nowruz 1277 is its 30 Esfand; QCalendar must say something
    // else. Should this start to fail, one of the two leap rules has changed.
    EXPECT_NE(gregorianToJalali(1898, 3, 20),
              (CalendarDate{jalali.partsFromDate(QDate(1898, 3, 20)).year,
                            jalali.partsFromDate(QDate(1898, 3, 20)).month,
                            jalali.partsFromDate(QDate(1898, 3, 20)).day}));

    const QCalendar islamic(QCalendar::System::IslamicCivil);
    // Years near the lunar epoch and far in the future take the wide-integer path.
    for (QDate d(650, 1, 1); d <= QDate(750, 12, 31); d = d.addDays(1)) {
        // QDate counts in the Gregorian calendar even for years before its introduction, so the
        // conversion has to extend the Gregorian rules backwards to match.
        const auto lunar = islamic.partsFromDate(d);
        const CalendarDate h = gregorianToHijri(d.year(), d.month(), d.day());
        ASSERT_EQ(h, (CalendarDate{lunar.year, lunar.month, lunar.day}))
            << d.toString(Qt::ISODate).toStdString();
        // The way back is checked here because the round-trip sweep above starts only at 1700.
        ASSERT_EQ(hijriToGregorian(h.year, h.month, h.day),
                  (CalendarDate{d.year(), d.month(), d.day()}));
    }
    for (QDate d(3990, 1, 1); d <= QDate(4010, 12, 31); d = d.addDays(1)) {
        const auto lunar = islamic.partsFromDate(d);
        ASSERT_EQ(gregorianToHijri(d.year(), d.month(), d.day()),
                  (CalendarDate{lunar.year, lunar.month, lunar.day}))
            << d.toString(Qt::ISODate).toStdString();
    }
    // Covers the same years as the round-trip sweep, but against QCalendar, so a shift made
    // equally in both directions would show.
    for (QDate d(1700, 1, 1); d <= QDate(2400, 12, 31); d = d.addDays(1)) {
        const auto lunar = islamic.partsFromDate(d);
        ASSERT_EQ(gregorianToHijri(d.year(), d.month(), d.day()),
                  (CalendarDate{lunar.year, lunar.month, lunar.day}))
            << d.toString(Qt::ISODate).toStdString();
    }
}

TEST(Calendars, DateInCalendarReadsTheDateTimesOwnDay)
{
    // 23:30 in a zone far east of UTC: converting to UTC first would move it a day back.
    const QDateTime lateEvening(QDate(2024, 3, 20), QTime(23, 30), QTimeZone("Asia/Tehran"));
    EXPECT_EQ(dateInCalendar(lateEvening, AppCalendarSystem::shamsi), (CalendarDate{1403, 1, 1}));
    EXPECT_EQ(dateInCalendar(lateEvening, AppCalendarSystem::gregorian),
              (CalendarDate{2024, 3, 20}));
    // In a local zone east of UTC this moment already falls on 8 July, which is 1446/1/1.
    // Expecting 1445/12/30 makes sure the day is read in the value's own zone and not in the
    // machine's.
    const QDateTime utc(QDate(2024, 7, 7), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(dateInCalendar(utc, AppCalendarSystem::lunar), (CalendarDate{1445, 12, 30}));
}

TEST(Calendars, CalendarDateToGregorianGivesLocalMidnightAndRollsOver)
{
    const QDateTime nowruz = calendarDateToGregorian(1403, 1, 1, AppCalendarSystem::shamsi);
    EXPECT_EQ(nowruz.date(), QDate(2024, 3, 20));
    EXPECT_EQ(nowruz.time(), QTime(0, 0));
    EXPECT_EQ(nowruz.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(calendarDateToGregorian(1446, 1, 1, AppCalendarSystem::lunar).date(),
              QDate(2024, 7, 8));
    // A day past the month's end carries into the next month: February 2023 has 28 days, so day 30
    // lies two days beyond it, on 2 March.
    EXPECT_EQ(calendarDateToGregorian(2023, 2, 30, AppCalendarSystem::gregorian).date(),
              QDate(2023, 3, 2));
    // A month past 12 carries into the year in the same way: month 13 of 2023 is January 2024.
    EXPECT_EQ(calendarDateToGregorian(2023, 13, 1, AppCalendarSystem::gregorian).date(),
              QDate(2024, 1, 1));
}

TEST(Calendars, NamesByCalendarAndLanguage)
{
    EXPECT_EQ(calendarMonthNames(AppCalendarSystem::shamsi, "fa").first(),
              QString::fromUtf8("فروردین"));
    // The Jalali month names have no Arabic set of their own; Arabic gets the Persian list.
    EXPECT_EQ(calendarMonthNames(AppCalendarSystem::shamsi, "ar"),
              calendarMonthNames(AppCalendarSystem::shamsi, "fa"));
    EXPECT_EQ(calendarMonthNames(AppCalendarSystem::shamsi, "en").last(), "Esfand");
    EXPECT_EQ(calendarMonthNames(AppCalendarSystem::gregorian, "ar").at(4),
              QString::fromUtf8("مايو"));
    // An unknown language falls back to Persian names here, whereas formatAppDate gives English
    // ones for the same code. Changing this fallback does not change that one, and the two must be
    // kept apart.
    EXPECT_EQ(calendarMonthNames(AppCalendarSystem::gregorian, "de").at(4),
              QString::fromUtf8("مه"));
    EXPECT_EQ(calendarMonthNames(AppCalendarSystem::lunar, "en").last(), "Dhu al-Hijjah");
    // The Persian Rabi' and Jumada names join their two words with a zero-width non-joiner.
    EXPECT_EQ(calendarMonthNames(AppCalendarSystem::lunar, "fa").at(2),
              QString::fromUtf8("ربیع") + QChar(0x200C) + QString::fromUtf8("الاول"));
    // Twelve names for each pair let a caller index the list with month - 1 without a bounds
    // check.
    for (auto calendar :
         {AppCalendarSystem::shamsi, AppCalendarSystem::gregorian, AppCalendarSystem::lunar})
        for (const char *language : {"fa", "ar", "en"})
            EXPECT_EQ(calendarMonthNames(calendar, language).size(), 12);

    // The week starts on Saturday and ends on Friday in each language, English included, so a
    // caller laying out columns must count from Saturday.
    EXPECT_EQ(weekdayInitials("en"), (QStringList{"Sa", "Su", "Mo", "Tu", "We", "Th", "Fr"}));
    EXPECT_EQ(weekdayInitials("ar").first(), QString::fromUtf8("سبت"));
    EXPECT_EQ(weekdayInitials("de"), weekdayInitials("fa"));
    EXPECT_EQ(weekdayInitials("fa").last(), QString::fromUtf8("ج"));
}

} // namespace
