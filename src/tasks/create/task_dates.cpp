/*
 * Answers the task views' date questions by passing the local day and time to TaskDatePicks and
 * turning its empty answers into an invalid date or a null value.
 */
#include "task_dates.h"

#include "tasks/reminders/task_date_picks.h"

#include <limits>

namespace vesk {

QDateTime TaskDates::quickDay(int option) const
{
    return TaskDatePicks::quickDay(option, QDate::currentDate()).value_or(QDateTime());
}

QVariant TaskDates::reminderAt(const QDateTime &day, int hour, int minute) const
{
    const std::optional<QDateTime> at = TaskDatePicks::reminderAt(
        day.toLocalTime().date(), hour, minute, QDateTime::currentDateTime());
    return at ? QVariant(*at) : QVariant();
}

int TaskDates::daysFromToday(const QDateTime &date) const
{
    // Without this check daysTo() would give 0 for an invalid date, the answer for today.
    if (!date.isValid())
        return std::numeric_limits<int>::max();
    return int(QDate::currentDate().daysTo(date.toLocalTime().date()));
}

} // namespace vesk
