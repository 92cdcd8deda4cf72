#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

namespace vesk {

// The quick date menu's and the reminder chip's arithmetic for the task views, on the local
// wall clock (TaskDatePicks holds the rules).
class TaskDates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Rows 0 to 2 of the quick date menu: today plus that many calendar days at 00:00 local
    // time; an invalid date for any other row.
    Q_INVOKABLE QDateTime quickDay(int option) const;
    // The reminder of a picked day and time (seconds 0), or null when it does not lie ahead.
    Q_INVOKABLE QVariant reminderAt(const QDateTime &day, int hour, int minute) const;
    // Calendar days from today to the day of `date` (negative before today); a large number
    // for an invalid date.
    Q_INVOKABLE int daysFromToday(const QDateTime &date) const;
};

} // namespace vesk
