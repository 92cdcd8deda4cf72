#pragma once

#include <QString>

namespace vesk {

// One marked day of the calendar: a public holiday or a weekly day off.
struct AppHoliday
{
    QString title;
    bool isWeekend = false;
    bool isCustom = false;

    // Two holidays are the same mark when title and weekend flag agree.
    friend bool operator==(const AppHoliday &a, const AppHoliday &b)
    {
        return a.title == b.title && a.isWeekend == b.isWeekend;
    }

    QString toString() const
    {
        return QStringLiteral("AppHoliday(title: %1, isWeekend: %2, isCustom: %3)")
            .arg(title, isWeekend ? QStringLiteral("true") : QStringLiteral("false"),
                 isCustom ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

} // namespace vesk
