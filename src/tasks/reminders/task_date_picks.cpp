/*
 * Turns a menu row or a picked clock time into a local moment, or none.
 */
#include "task_date_picks.h"

namespace vesk::TaskDatePicks {

std::optional<QDateTime> quickDay(int option, const QDate &today)
{
    if (option < Option::today || option > Option::dayAfterTomorrow || !today.isValid())
        return std::nullopt;
    return QDateTime(today.addDays(option), QTime(0, 0));
}

std::optional<QDateTime> reminderAt(const QDate &day, int hour, int minute, const QDateTime &now)
{
    const QDateTime at(day, QTime(hour, minute));
    // Equal to now already counts as past: 09:00 picked at exactly 09:00:00 gives none.
    if (!at.isValid() || at <= now)
        return std::nullopt;
    return at;
}

} // namespace vesk::TaskDatePicks
