/*
 * Gives QML the core's calendar, date and holiday functions. Each call translates the view's
 * calendar, if it takes one, into the core's enum, forwards to the free function of the same name,
 * and flattens structured or optional results into plain values. The only state is a reference to
 * the holiday store, which create() takes from the engine's services and holidayForDay() reads.
 */
#include "calendar_dates.h"

#include "core/locale/calendars.h"
#include "core/locale/date_formatting.h"
#include "core/locale/holiday_lookup.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/providers/engine_services.h"

namespace vesk {

AppCalendarSystem toAppCalendar(CalendarDates::CalendarSystem calendar)
{
    switch (calendar) {
    case CalendarDates::Gregorian:
        return AppCalendarSystem::gregorian;
    case CalendarDates::Lunar:
        return AppCalendarSystem::lunar;
    case CalendarDates::Shamsi:
        break;
    }
    // Reached for Shamsi and also for a value outside the enumerators; keeping the switch without
    // a default lets the compiler warn when one is added.
    return AppCalendarSystem::shamsi;
}

CalendarDates::CalendarSystem fromAppCalendar(AppCalendarSystem calendar)
{
    switch (calendar) {
    case AppCalendarSystem::gregorian:
        return CalendarDates::Gregorian;
    case AppCalendarSystem::lunar:
        return CalendarDates::Lunar;
    case AppCalendarSystem::shamsi:
        break;
    }
    return CalendarDates::Shamsi;
}

// The store is referenced, not owned, so it must outlive this object.
CalendarDates::CalendarDates(ShamsiHolidayStore &holidays, QObject *parent)
    : QObject(parent), holidays_(holidays)
{}

CalendarDates *CalendarDates::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine is both the source of the store and the parent that deletes this object.
    return new CalendarDates(EngineServices::of(engine).get<ShamsiHolidayStore>(), engine);
}

CalendarDay CalendarDates::dateInCalendar(const QDateTime &date, CalendarSystem calendar) const
{
    // The vesk:: qualifier is needed here and in the methods below: unqualified, the name would
    // find the member itself and hide the free function.
    const CalendarDate day = vesk::dateInCalendar(date, toAppCalendar(calendar));
    return {int(day.year), int(day.month), int(day.day)};
}

QDateTime CalendarDates::calendarDateToGregorian(int year, int month, int day,
                                                 CalendarSystem calendar) const
{
    return vesk::calendarDateToGregorian(year, month, day, toAppCalendar(calendar));
}

int CalendarDates::daysInCalendarMonth(int year, int month, CalendarSystem calendar) const
{
    return vesk::daysInCalendarMonth(year, month, toAppCalendar(calendar));
}

QStringList CalendarDates::calendarMonthNames(CalendarSystem calendar,
                                              const QString &language) const
{
    return vesk::calendarMonthNames(toAppCalendar(calendar), language);
}

QStringList CalendarDates::weekdayInitials(const QString &language) const
{
    return vesk::weekdayInitials(language);
}

QString CalendarDates::formatAppDate(const QDateTime &date, const QString &language,
                                     CalendarSystem calendar, bool withYear, bool relative) const
{
    return vesk::formatAppDate(date, {language, toAppCalendar(calendar), withYear, relative});
}

QString CalendarDates::formatAppTime(const QDateTime &time, const QString &language) const
{
    return vesk::formatAppTime(time, language);
}

QString CalendarDates::relativeDayLabel(const QDateTime &date, const QString &language) const
{
    // No label becomes an empty string, so a view tests for emptiness.
    return vesk::relativeDayLabel(date, language).value_or(QString());
}

HolidayMark CalendarDates::holidayForDay(CalendarSystem calendar, const QDateTime &date,
                                         const QString &language) const
{
    const auto holiday =
        vesk::holidayForDay(toAppCalendar(calendar), date.date(), language, holidays_);
    // The default mark has marked false, which is how a view tells an ordinary day from a holiday.
    if (!holiday)
        return {};
    // Only the date part was looked up, so the time of day has no effect on the mark.
    return {true, holiday->title, holiday->isWeekend, holiday->isCustom};
}

} // namespace vesk
