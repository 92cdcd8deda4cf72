#pragma once

#include "calendars.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vesk {

struct AppDateFormat
{
    QString language = QStringLiteral("fa");
    AppCalendarSystem calendar = AppCalendarSystem::shamsi;
    bool withYear = false;
    bool relative = true;
};

// The short date every screen shows: a relative word for the last week (unless the year is
// asked for), else the day and month name in the user's calendar, optionally the year. "fa"
// and "ar" get Persian digits.
QString formatAppDate(const QDateTime &date, const AppDateFormat &format = {});
QString formatAppDate(const QDateTime &date, const AppDateFormat &format, QDate today);

// The time of day every screen shows: "HH:mm" of the local time, in the language's digits
// (Persian for "fa" and "ar"); empty for an invalid date-time.
QString formatAppTime(const QDateTime &time, const QString &language);

// "Today", "Yesterday", "3 days ago" ... "1 week ago" in the language, or nothing when the
// date is in the future or more than seven days back. `today` is the current local date.
std::optional<QString> relativeDayLabel(const QDateTime &date, const QString &language);
std::optional<QString> relativeDayLabel(const QDateTime &date, const QString &language,
                                        QDate today);

} // namespace vesk
