#pragma once

#include "core/locale/calendars.h"
#include "ui_kit/locale/calendar_day.h"
#include "ui_kit/locale/holiday_mark.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

namespace vesk {

class ShamsiHolidayStore;

// Calendars, dates and holidays (core/locale) as the kit's views reach them.
class CalendarDates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum CalendarSystem
    {
        Shamsi,
        Gregorian,
        Lunar
    };
    Q_ENUM(CalendarSystem)

    // No default constructor: Qt 6.4 would prefer it to create(), which hands in the engine's
    // holiday store.
    explicit CalendarDates(ShamsiHolidayStore &holidays, QObject *parent = nullptr);
    static CalendarDates *create(QQmlEngine *engine, QJSEngine *);

    Q_INVOKABLE vesk::CalendarDay
    dateInCalendar(const QDateTime &date, vesk::CalendarDates::CalendarSystem calendar) const;
    Q_INVOKABLE QDateTime calendarDateToGregorian(
        int year, int month, int day, vesk::CalendarDates::CalendarSystem calendar) const;
    Q_INVOKABLE int daysInCalendarMonth(int year, int month,
                                        vesk::CalendarDates::CalendarSystem calendar) const;
    Q_INVOKABLE QStringList calendarMonthNames(vesk::CalendarDates::CalendarSystem calendar,
                                               const QString &language) const;
    Q_INVOKABLE QStringList weekdayInitials(const QString &language) const;
    Q_INVOKABLE QString formatAppDate(const QDateTime &date, const QString &language,
                                      vesk::CalendarDates::CalendarSystem calendar, bool withYear,
                                      bool relative) const;
    Q_INVOKABLE QString formatAppTime(const QDateTime &time, const QString &language) const;
    // Empty when the date is in the future or more than a week back.
    Q_INVOKABLE QString relativeDayLabel(const QDateTime &date, const QString &language) const;
    Q_INVOKABLE vesk::HolidayMark holidayForDay(vesk::CalendarDates::CalendarSystem calendar,
                                                const QDateTime &date,
                                                const QString &language) const;

private:
    ShamsiHolidayStore &holidays_;
};

// The core's calendar for the one a view names, and back.
AppCalendarSystem toAppCalendar(CalendarDates::CalendarSystem calendar);
CalendarDates::CalendarSystem fromAppCalendar(AppCalendarSystem calendar);

} // namespace vesk
