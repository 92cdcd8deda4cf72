#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace vesk {

// The quick date menu's and the reminder chip's arithmetic.
namespace TaskDatePicks {

// The menu's rows: today (0), tomorrow (1), the day after (2); 3 opens the date picker.
enum Option
{
    today = 0,
    tomorrow = 1,
    dayAfterTomorrow = 2,
    chooseDate = 3
};

// `today` plus the option's days on the calendar (months and years roll over) at 00:00 local
// time; none for chooseDate or an unknown row.
std::optional<QDateTime> quickDay(int option, const QDate &today);

// The reminder of a picked day and time (seconds 0), or none when it is not after `now`.
std::optional<QDateTime> reminderAt(const QDate &day, int hour, int minute, const QDateTime &now);

} // namespace TaskDatePicks

} // namespace vesk
