#pragma once

#include <QDateTime>
#include <QStringList>

#include <cstdint>

namespace vesk {

// The calendars a user can show dates in. Dates are kept and compared as Gregorian date-times;
// the other two exist only for display and input.
enum class AppCalendarSystem
{
    shamsi,
    gregorian,
    lunar
};

// A day in some calendar; the caller knows which one.
struct CalendarDate
{
    std::int64_t year = 0;
    std::int64_t month = 1;
    std::int64_t day = 1;

    friend bool operator==(const CalendarDate &, const CalendarDate &) = default;
};

// The conversions are the fixed arithmetic the whole client (and the server's own tables)
// agree on, not QCalendar's: the Jalali one is the 33-year arithmetic anchored at
// 1 Farvardin 979 = 20 March 1600, the lunar one the tabular Islamic calendar. They are exact
// for Gregorian dates from 1600, Jalali years from 979 and lunar years from 1.
CalendarDate gregorianToJalali(std::int64_t year, std::int64_t month, std::int64_t day);
CalendarDate jalaliToGregorian(std::int64_t year, std::int64_t month, std::int64_t day);
CalendarDate gregorianToHijri(std::int64_t year, std::int64_t month, std::int64_t day);
CalendarDate hijriToGregorian(std::int64_t year, std::int64_t month, std::int64_t day);

bool isGregorianLeapYear(std::int64_t year);
// Decided by converting 29 Esfand forward one day and back, so that it can never disagree
// with the conversions themselves.
bool isJalaliLeapYear(std::int64_t year);
bool isLunarLeapYear(std::int64_t year);

// The day of a date-time in a calendar, read from the date-time's own fields (no time-zone
// conversion: 23:30 stays on its own day).
CalendarDate dateInCalendar(const QDateTime &date,
                            AppCalendarSystem calendar = AppCalendarSystem::shamsi);
CalendarDate dateInCalendar(QDate date, AppCalendarSystem calendar = AppCalendarSystem::shamsi);

// Local midnight of a day given in a calendar. A Gregorian day or month out of range rolls
// over into the following month or year.
QDateTime calendarDateToGregorian(std::int64_t year, std::int64_t month, std::int64_t day,
                                  AppCalendarSystem calendar = AppCalendarSystem::shamsi);

int daysInCalendarMonth(std::int64_t year, int month,
                        AppCalendarSystem calendar = AppCalendarSystem::shamsi);

// Twelve month names, first month first, as shown for a calendar in a language.
QStringList calendarMonthNames(AppCalendarSystem calendar, const QString &language);
// Seven weekday initials, Saturday first.
QStringList weekdayInitials(const QString &language);

} // namespace vesk
