#pragma once

#include "app_holiday.h"
#include "calendars.h"

#include <QDate>

#include <optional>

namespace vesk {

class ShamsiHolidayStore;

// Whether a Gregorian day, shown in a calendar, is a holiday or a weekend day, and under which
// title. The Jalali calendar asks the loaded holiday files first (starting a load of the year
// when it is missing), then the built-in year tables, then the fixed and lunar tables; Fridays
// are the weekend of the Jalali and lunar calendars, Saturday and Sunday of the Gregorian one.
// Only "en" gets English titles. Never waits.
std::optional<AppHoliday> holidayForDay(AppCalendarSystem calendar, QDate date,
                                        const QString &language, ShamsiHolidayStore &store);

} // namespace vesk
