#pragma once

#include "app_holiday.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <optional>

namespace vesk {

// The official holidays of Jalali years, read from "holidays_shamsi/<year>.json" in the
// assets. A year is present only once its file was read whole; a missing or broken file
// leaves the year absent, so that the next request reads it again. Readers never wait: an
// absent year is "not loaded yet" and they fall back to the built-in tables meanwhile.
class ShamsiHolidayStore : public QObject
{
    Q_OBJECT

public:
    using YearTable = QMap<int, QMap<int, AppHoliday>>; // month -> day -> holiday

    // A store over the year files in `folder`; the composition root makes the process's one
    // over shippedFolder().
    explicit ShamsiHolidayStore(QString folder, QObject *parent = nullptr);

    // The holiday files that ship with the program: "<assets>/holidays_shamsi".
    static QString shippedFolder();

    bool hasYear(int year) const { return holidaysByYear_.contains(year); }
    bool isLoading(int year) const { return loadingYears_.contains(year); }
    std::optional<AppHoliday> holiday(int year, int month, int day) const;
    const QHash<int, YearTable> &holidaysByYear() const { return holidaysByYear_; }

    // Loads the year unless it is present or already loading (a second caller does not wait
    // for a load that runs). Never fails towards the caller.
    QCoro::Task<> loadYear(int year);
    QCoro::Task<> ensureLoaded(int year);

    // Reads one year's file into a table, with the built-in corrections applied; nothing
    // when the file cannot be used.
    static std::optional<YearTable> parseYear(int year, const QByteArray &json);

Q_SIGNALS:
    // A year's table became available; calendars that are on screen redraw their marks.
    void yearLoaded(int year);

private:
    QString folder_;
    QHash<int, YearTable> holidaysByYear_;
    QSet<int> loadingYears_;
};

// Starts loading the years into the store in parallel without waiting for them (used at
// start-up).
void preloadShamsiHolidays(ShamsiHolidayStore &store, const QList<int> &years);

} // namespace vesk
