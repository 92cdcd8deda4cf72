#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// What a calendar marks a day with: `marked` is false for an ordinary day, whose other fields
// are empty.
struct HolidayMark
{
    Q_GADGET
    QML_VALUE_TYPE(holidayMark)
    Q_PROPERTY(bool marked MEMBER marked CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool isWeekend MEMBER isWeekend CONSTANT)
    Q_PROPERTY(bool isCustom MEMBER isCustom CONSTANT)

public:
    bool marked = false;
    QString title;
    bool isWeekend = false;
    bool isCustom = false;

    friend bool operator==(const HolidayMark &, const HolidayMark &) = default;
};

} // namespace vesk
