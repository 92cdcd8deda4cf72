#include "core/locale/calendars.h"
#include "core/locale/shamsi_holiday_store.h"
#include "support/run_task.h"
#include "ui_kit/input/app_date_picker_state.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vesk;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

QDateTime day(int year, int month, int d, int hour = 0)
{
    return QDateTime(QDate(year, month, d), QTime(hour, 0));
}

QDateTime jalali(int year, int month, int d)
{
    return calendarDateToGregorian(year, month, d, AppCalendarSystem::shamsi);
}

struct Config
{
    QDateTime initial{};
    QDateTime first{};
    QDateTime last{};
    QDateTime minimum{};
    QDateTime maximum{};
    CalendarDates::CalendarSystem calendar = CalendarDates::Shamsi;
    QString language = QStringLiteral("fa");
    QDateTime now = day(2025, 6, 1, 10);
};

// A picker over a holiday store whose folder holds only the year files a test writes.
class DatePickerStateTest : public ::testing::Test
{
protected:
    // Lookups of years not loaded start their loads; let them end while the store lives.
    void TearDown() override { test::spin(std::chrono::milliseconds(50)); }

    std::unique_ptr<AppDatePickerState> open(const Config &config)
    {
        auto state = std::make_unique<AppDatePickerState>(&store);
        state->setProperty("initialDate", config.initial);
        state->setProperty("firstDate", config.first);
        state->setProperty("lastDate", config.last);
        state->setProperty("minimumDate", config.minimum);
        state->setProperty("maximumDate", config.maximum);
        state->setProperty("calendarSystem", QVariant::fromValue(config.calendar));
        state->setLanguage(config.language);
        state->start(config.now);
        return state;
    }

    static const DatePickerDayModel::Cell &cellOf(AppDatePickerState &state, int dayOfMonth)
    {
        return state.days()->cells().at(state.leadingBlanks() + dayOfMonth - 1);
    }

    void writeYear(int year, const QByteArray &json)
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("%1.json").arg(year)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    QTemporaryDir folder;
    ShamsiHolidayStore store{folder.path()};
};

} // namespace

TEST_F(DatePickerStateTest, MonthGridsInTheThreeCalendars)
{
    struct Case
    {
        const char *what;
        CalendarDates::CalendarSystem calendar;
        QDateTime initial;
        int year, month, blanks, days, rows;
        double rowHeight;
    };
    const std::vector<Case> cases{
        // 1 Farvardin 1404 is a Friday: six blanks, and 31 days need a sixth, lower row.
        {"Jalali month starting on a Friday", CalendarDates::Shamsi, jalali(1404, 1, 10), 1404, 1,
         6, 31, 6, 29},
        // 1 Esfand 1403 is a Wednesday; Esfand 1403 has its leap thirtieth day.
        {"Jalali leap Esfand", CalendarDates::Shamsi, jalali(1403, 12, 5), 1403, 12, 4, 30, 5, 32},
        // 1 March 2025 is a Saturday, the first column.
        {"Gregorian month starting on a Saturday", CalendarDates::Gregorian, day(2025, 3, 9), 2025,
         3, 0, 31, 5, 32},
        {"Gregorian leap February", CalendarDates::Gregorian, day(2024, 2, 9), 2024, 2, 5, 29, 5,
         32},
        // 1 Shawwal 1446 is Monday 31 March 2025; Shawwal, an even month, has 29 days.
        {"lunar month", CalendarDates::Lunar, day(2025, 4, 2), 1446, 10, 2, 29, 5, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto state = open({.initial = c.initial, .calendar = c.calendar});
        EXPECT_EQ(state->shownYear(), c.year);
        EXPECT_EQ(state->shownMonth(), c.month);
        EXPECT_EQ(state->leadingBlanks(), c.blanks);
        EXPECT_EQ(state->gridRows(), c.rows);
        EXPECT_EQ(state->rowHeight(), c.rowHeight);
        const auto &cells = state->days()->cells();
        ASSERT_EQ(cells.size(), c.blanks + c.days);
        for (int blank = 0; blank < c.blanks; ++blank)
            EXPECT_EQ(cells.at(blank).day, 0);
        // Every day cell is local midnight of its own day in that calendar.
        for (int d = 1; d <= c.days; ++d) {
            const auto &cell = cellOf(*state, d);
            ASSERT_EQ(cell.day, d);
            const CalendarDay back = CalendarDates(store).dateInCalendar(cell.date, c.calendar);
            EXPECT_EQ(back, (CalendarDay{c.year, c.month, d}));
            EXPECT_EQ(cell.date.time(), QTime(0, 0));
        }
    }
}

TEST_F(DatePickerStateTest, DigitsAndNamesFollowTheLanguage)
{
    auto fa = open({.initial = jalali(1404, 1, 10)});
    EXPECT_EQ(cellOf(*fa, 12).label, u8("۱۲"));
    EXPECT_EQ(fa->yearLabel(), u8("۱۴۰۴"));
    EXPECT_EQ(fa->monthLabel(), u8("فروردین"));
    EXPECT_EQ(fa->weekdayInitials().first(), u8("ش"));

    // Arabic keeps Persian digits but shows its own lunar month names.
    auto ar = open({.initial = day(2025, 4, 2),
                    .calendar = CalendarDates::Lunar,
                    .language = QStringLiteral("ar")});
    EXPECT_EQ(ar->yearLabel(), u8("۱۴۴۶"));
    EXPECT_EQ(ar->monthLabel(), u8("شوال"));
    EXPECT_TRUE(ar->persianDigits());

    auto en = open({.initial = day(2025, 3, 21), .language = QStringLiteral("en")});
    EXPECT_EQ(en->yearLabel(), "1404");
    EXPECT_EQ(en->monthLabel(), "Farvardin");
    EXPECT_EQ(cellOf(*en, 1).label, "1");
    EXPECT_EQ(en->selectedDateText(), "1 Farvardin 1404");
}

TEST_F(DatePickerStateTest, HolidaysAndWeekendsAreMarkedWithTheirTitles)
{
    // 1410 has neither a file nor a built-in year table: the fixed table names Nowruz.
    auto fa = open({.initial = jalali(1410, 1, 5)});
    const auto &nowruz = cellOf(*fa, 1);
    EXPECT_TRUE(nowruz.holiday);
    EXPECT_FALSE(nowruz.weekend);
    EXPECT_EQ(nowruz.holidayTitle, u8("عید نوروز"));
    auto en = open({.initial = jalali(1410, 1, 5), .language = QStringLiteral("en")});
    EXPECT_EQ(cellOf(*en, 1).holidayTitle, "Nowruz Holiday");

    // Fridays that are no holiday are the weekend, named "Friday"; no other day is.
    int weekendFridays = 0;
    for (const auto &cell : en->days()->cells()) {
        if (cell.day == 0)
            continue;
        const bool friday = cell.date.date().dayOfWeek() == Qt::Friday;
        EXPECT_EQ(cell.weekend, friday && cell.holidayTitle == "Friday") << cell.day;
        weekendFridays += cell.weekend ? 1 : 0;
    }
    EXPECT_GE(weekendFridays, 2);

    // The Gregorian weekend is Saturday and Sunday; Fridays are ordinary there.
    auto gregorian = open({.initial = day(2025, 3, 9),
                           .calendar = CalendarDates::Gregorian,
                           .language = QStringLiteral("en")});
    EXPECT_EQ(cellOf(*gregorian, 8).holidayTitle, "Saturday");
    EXPECT_EQ(cellOf(*gregorian, 9).holidayTitle, "Sunday");
    EXPECT_TRUE(cellOf(*gregorian, 9).weekend);
    EXPECT_FALSE(cellOf(*gregorian, 14).holiday);

    // The lunar calendar's weekend is Friday.
    auto lunar = open({.initial = day(2025, 4, 2), .calendar = CalendarDates::Lunar});
    const auto &friday = cellOf(*lunar, 5); // 5 Shawwal 1446 = Friday 4 April 2025
    ASSERT_EQ(friday.date.date().dayOfWeek(), Qt::Friday);
    EXPECT_TRUE(friday.weekend);
    EXPECT_EQ(friday.holidayTitle, u8("جمعه"));
}

TEST_F(DatePickerStateTest, AHolidayFileArrivingWhileOpenRenamesOnlyItsDays)
{
    writeYear(1410, u8(R"([{"date": "1410-01-01", "is_holiday": true,
        "events": [{"description": "From the file", "is_holiday": true}]}])")
                        .toUtf8());
    auto state = open({.initial = jalali(1410, 1, 5)});
    EXPECT_EQ(cellOf(*state, 1).holidayTitle, u8("عید نوروز"));
    QSignalSpy resets(state->days(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(state->days(), &QAbstractItemModel::dataChanged);

    // The start asked for the shown year's file; when it arrives the marks are redrawn.
    test::spin(std::chrono::milliseconds(50));
    ASSERT_TRUE(store.hasYear(1410));
    EXPECT_EQ(cellOf(*state, 1).holidayTitle, "From the file");
    // Only the store answers for a loaded year: the fixed table's other Nowruz days are gone.
    EXPECT_FALSE(cellOf(*state, 2).holiday);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GE(changes.count(), 1);
}

TEST_F(DatePickerStateTest, BoundsDecideTheFirstMonthAndWhatMayBePicked)
{
    // An initial date before the lower bound opens on the bound's month with the bound selected.
    auto early = open({.initial = day(2025, 1, 1), .minimum = day(2025, 5, 10, 15)});
    EXPECT_EQ(early->selectedDate(), day(2025, 5, 10, 15));
    EXPECT_EQ(early->shownYear(), 1404);
    EXPECT_EQ(early->shownMonth(), 2); // 20 Ordibehesht 1404
    EXPECT_FALSE(early->canGoPrevious());
    EXPECT_TRUE(early->canGoNext());
    // The bound's own day is selectable whatever its time; the day before is not.
    EXPECT_TRUE(cellOf(*early, 20).enabled);
    EXPECT_FALSE(cellOf(*early, 19).enabled);
    early->selectDay(19);
    EXPECT_EQ(early->selectedDate(), day(2025, 5, 10, 15));
    early->selectDay(25);
    EXPECT_EQ(early->selectedDate(), jalali(1404, 2, 25));
    EXPECT_TRUE(early->canConfirm());

    // After the upper bound: the bound is selected and shown, and the next month is closed.
    auto late = open({.initial = day(2026, 1, 1), .last = day(2025, 8, 1)});
    EXPECT_EQ(late->selectedDate(), day(2025, 8, 1));
    EXPECT_FALSE(late->canGoNext());
    late->nextMonth();
    EXPECT_EQ(late->shownMonth(), 5); // 10 Mordad 1404
    // The months after the bound's month cannot be chosen.
    const QList<bool> months = late->selectableMonths();
    EXPECT_TRUE(months.at(4));
    EXPECT_FALSE(months.at(5));
    late->toggleMonths();
    late->chooseMonth(6);
    EXPECT_EQ(late->shownMonth(), 5);
    EXPECT_EQ(late->viewMode(), AppDatePickerState::Months);

    // minimumDate wins over firstDate.
    auto both =
        open({.initial = day(2025, 1, 1), .first = day(2024, 1, 1), .minimum = day(2025, 3, 1)});
    EXPECT_EQ(both->selectedDate(), day(2025, 3, 1));
}

TEST_F(DatePickerStateTest, BoundsInTheWrongOrderLeaveNothingToConfirm)
{
    auto state = open({.initial = day(2025, 6, 1),
                       .first = day(2026, 1, 1),
                       .last = day(2024, 1, 1),
                       .calendar = CalendarDates::Gregorian});
    EXPECT_FALSE(state->canConfirm());
    for (const auto &cell : state->days()->cells())
        EXPECT_FALSE(cell.enabled) << cell.day;
    const QList<int> years = state->years();
    EXPECT_EQ(years.first(), 2026);
    EXPECT_EQ(years.last(), 2024);
}

TEST_F(DatePickerStateTest, MonthAndYearMovesCrossYearEnds)
{
    auto state = open({.initial = jalali(1403, 12, 20)});
    state->nextMonth();
    EXPECT_EQ(std::pair(state->shownYear(), state->shownMonth()), std::pair(1404, 1));
    state->previousMonth();
    state->previousMonth();
    EXPECT_EQ(std::pair(state->shownYear(), state->shownMonth()), std::pair(1403, 11));
    // The selection stays where it was while the months move.
    EXPECT_EQ(state->selectedDate(), jalali(1403, 12, 20));

    auto gregorian = open({.initial = day(2024, 12, 31), .calendar = CalendarDates::Gregorian});
    gregorian->nextMonth();
    EXPECT_EQ(std::pair(gregorian->shownYear(), gregorian->shownMonth()), std::pair(2025, 1));
    gregorian->previousMonth();
    EXPECT_EQ(std::pair(gregorian->shownYear(), gregorian->shownMonth()), std::pair(2024, 12));

    // The arrows act only in the day view.
    gregorian->toggleYears();
    gregorian->nextMonth();
    EXPECT_EQ(gregorian->shownMonth(), 12);
}

TEST_F(DatePickerStateTest, YearListAndYearChoice)
{
    // No bounds: from the current year + 2 down to the current year − 95, newest first.
    auto state = open({.initial = day(2025, 6, 1)});
    const QList<int> years = state->years();
    EXPECT_EQ(years.first(), 1406);
    EXPECT_EQ(years.last(), 1309);
    EXPECT_EQ(years.size(), 98);

    // A year whose bound lies inside it pulls the shown month into the allowed part.
    auto bounded = open({.initial = jalali(1404, 10, 5),
                         .minimum = jalali(1403, 8, 1),
                         .maximum = jalali(1405, 3, 1)});
    EXPECT_EQ(bounded->years(), (QList<int>{1405, 1404, 1403}));
    bounded->toggleYears();
    EXPECT_EQ(bounded->viewMode(), AppDatePickerState::Years);
    bounded->chooseYear(1405);
    EXPECT_EQ(std::pair(bounded->shownYear(), bounded->shownMonth()), std::pair(1405, 3));
    EXPECT_EQ(bounded->viewMode(), AppDatePickerState::Days);
    bounded->toggleYears();
    bounded->chooseYear(1403);
    EXPECT_EQ(std::pair(bounded->shownYear(), bounded->shownMonth()), std::pair(1403, 8));
}

TEST_F(DatePickerStateTest, ViewModesMoveAsTheChipsSay)
{
    auto state = open({.initial = day(2025, 6, 1)});
    using V = AppDatePickerState;
    state->toggleMonths();
    EXPECT_EQ(state->viewMode(), V::Months);
    state->toggleMonths();
    EXPECT_EQ(state->viewMode(), V::Days);
    state->toggleYears();
    state->toggleMonths(); // from the years the month chip opens the months
    EXPECT_EQ(state->viewMode(), V::Months);
    state->toggleYears();
    EXPECT_EQ(state->viewMode(), V::Years);
    state->toggleYears();
    EXPECT_EQ(state->viewMode(), V::Days);
    state->toggleMonths();
    state->chooseMonth(9);
    EXPECT_EQ(state->viewMode(), V::Days);
    EXPECT_EQ(state->shownMonth(), 9);
}

TEST_F(DatePickerStateTest, SwitchingCalendarShowsTheSelectedDayInTheNewOne)
{
    auto state = open({.initial = jalali(1404, 1, 1)});
    state->toggleYears();
    QSignalSpy resets(state->days(), &QAbstractItemModel::modelReset);
    state->chooseCalendar(CalendarDates::Gregorian);
    EXPECT_EQ(state->viewMode(), AppDatePickerState::Days);
    EXPECT_EQ(std::pair(state->shownYear(), state->shownMonth()), std::pair(2025, 3));
    EXPECT_TRUE(cellOf(*state, 21).selected);
    EXPECT_EQ(resets.count(), 1);
    // Choosing the calendar already shown changes nothing.
    state->nextMonth();
    state->chooseCalendar(CalendarDates::Gregorian);
    EXPECT_EQ(state->shownMonth(), 4);
}

TEST_F(DatePickerStateTest, PickingADayChangesOnlyTheTwoCellsConcerned)
{
    auto state = open({.initial = jalali(1404, 3, 10)});
    QSignalSpy resets(state->days(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(state->days(), &QAbstractItemModel::dataChanged);
    state->selectDay(14);
    EXPECT_EQ(state->selectedDate(), jalali(1404, 3, 14));
    EXPECT_TRUE(cellOf(*state, 14).selected);
    EXPECT_FALSE(cellOf(*state, 10).selected);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(2).value<QList<int>>(),
              QList<int>{DatePickerDayModel::SelectedRole});
}
