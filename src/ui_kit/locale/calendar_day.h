#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// A day as a calendar numbers it; the caller knows which calendar.
struct CalendarDay
{
    Q_GADGET
    QML_VALUE_TYPE(calendarDay)
    Q_PROPERTY(int year MEMBER year CONSTANT)
    Q_PROPERTY(int month MEMBER month CONSTANT)
    Q_PROPERTY(int day MEMBER day CONSTANT)

public:
    int year = 0;
    int month = 1;
    int day = 1;

    friend bool operator==(const CalendarDay &, const CalendarDay &) = default;
};

} // namespace vesk
