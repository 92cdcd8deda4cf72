#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// A time of day as the time picker answers it, in 24-hour form.
struct TimeOfDay
{
    Q_GADGET
    QML_VALUE_TYPE(timeOfDay)
    Q_PROPERTY(int hour MEMBER hour CONSTANT)
    Q_PROPERTY(int minute MEMBER minute CONSTANT)

public:
    int hour = 0;
    int minute = 0;

    friend bool operator==(const TimeOfDay &, const TimeOfDay &) = default;
};

} // namespace vesk
