/*
 * Keeps a date picker's selection and shown month, and derives the grid, labels and limits from
 * them. start() must run first, since update() does nothing until then; QML reaches it through
 * componentComplete(), after classBegin() has looked up the holiday store. The moves change the
 * selection, the shown month, the calendar or the view mode and end in update(), which rebuilds
 * the day cells and emits changed(). Shown year and month are numbers in calendar_, so bounds are
 * converted to that calendar before they are compared with them.
 */
#include "app_date_picker_state.h"

#include "core/locale/date_formatting.h"
#include "core/locale/holiday_lookup.h"
#include "core/locale/persian_digits.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/providers/engine_services.h"

#include <QCoro/QCoroTask>

#include <algorithm>

namespace vesk {

namespace {

// The preferred date wins whenever it is valid, even if the fallback is the tighter limit. No
// valid date means no limit on that side.
std::optional<QDateTime> given(const QDateTime &preferred, const QDateTime &fallback)
{
    if (preferred.isValid())
        return preferred;
    if (fallback.isValid())
        return fallback;
    return std::nullopt;
}

} // namespace

AppDatePickerState::AppDatePickerState(QObject *parent) : QObject(parent) {}

AppDatePickerState::AppDatePickerState(ShamsiHolidayStore *holidays, QObject *parent)
    : QObject(parent), holidays_(holidays)
{}

void AppDatePickerState::classBegin()
{
    // A store given to the constructor is kept. Without an engine the pointer stays null, and the
    // grid is built without holiday or weekend marks.
    if (!holidays_)
        if (QQmlEngine *engine = qmlEngine(this))
            holidays_ = &EngineServices::of(engine).get<ShamsiHolidayStore>();
}

void AppDatePickerState::componentComplete()
{
    // QML calls this once the object's properties are set, so start() sees the configured values.
    start(QDateTime::currentDateTime());
}

void AppDatePickerState::start(const QDateTime &now)
{
    now_ = now;
    calendar_ = toAppCalendar(calendarSystem_);
    // Clamping compares full date-times: with a lower bound at 10:00, an initial value at 08:00
    // that day becomes 10:00. The upper bound is applied last, so it wins if the bounds are
    // reversed.
    QDateTime selected = initialDate_.isValid() ? initialDate_ : now;
    if (const auto lower = lowerBound(); lower && selected < *lower)
        selected = *lower;
    if (const auto upper = upperBound(); upper && selected > *upper)
        selected = *upper;
    selectedDate_ = selected;
    viewMode_ = Days;
    // Must be set before showMonthOf(), whose update() would otherwise return without filling the
    // grid.
    started_ = true;
    // The stored connection tests true once made, so a second start() does not connect again.
    if (holidays_ && !holidaysLoaded_)
        // A year's file that arrives while the picker is open redraws its marks.
        holidaysLoaded_ =
            connect(holidays_, &ShamsiHolidayStore::yearLoaded, this, [this] { update(); });
    showMonthOf(selectedDate_);
}

void AppDatePickerState::setLanguage(const QString &language)
{
    if (language == language_)
        return;
    language_ = language;
    // The cells hold finished labels and holiday titles, so a new language needs the grid rebuilt.
    update();
}

CalendarDates::CalendarSystem AppDatePickerState::calendar() const
{
    return fromAppCalendar(calendar_);
}

bool AppDatePickerState::persianDigits() const
{
    return language_ == QLatin1String("fa") || language_ == QLatin1String("ar");
}

std::optional<QDateTime> AppDatePickerState::lowerBound() const
{
    return given(minimumDate_, firstDate_);
}

std::optional<QDateTime> AppDatePickerState::upperBound() const
{
    return given(maximumDate_, lastDate_);
}

// Months in a row get keys in a row, across years too: 1403/12 gives 1403 * 12 + 11 = 16847 and
// 1404/1 gives 16848.
long AppDatePickerState::monthKey(const QDateTime &date) const
{
    const CalendarDate day = dateInCalendar(date, calendar_);
    return monthKey(long(day.year), int(day.month));
}

// Only dates are compared, unlike the clamping in start(): a lower bound at 15:00 leaves its own
// day selectable.
bool AppDatePickerState::isSelectable(const QDateTime &date) const
{
    if (!date.isValid())
        return false;
    if (const auto lower = lowerBound(); lower && date.date() < lower->date())
        return false;
    if (const auto upper = upperBound(); upper && date.date() > upper->date())
        return false;
    return true;
}

bool AppDatePickerState::canGoPrevious() const
{
    const auto lower = lowerBound();
    // Compares whole months, so the month that holds the bound can be shown but not the one before
    // it.
    return !lower || monthKey(shownYear_, shownMonth_) > monthKey(*lower);
}

bool AppDatePickerState::canGoNext() const
{
    const auto upper = upperBound();
    return !upper || monthKey(shownYear_, shownMonth_) < monthKey(*upper);
}

QString AppDatePickerState::selectedDateText() const
{
    return formatAppDate(selectedDate_, {language_, calendar_, true, false});
}

QStringList AppDatePickerState::monthNames() const
{
    return calendarMonthNames(calendar_, language_);
}

QString AppDatePickerState::monthLabel() const
{
    const QStringList names = monthNames();
    return shownMonth_ >= 1 && shownMonth_ <= names.size() ? names.at(shownMonth_ - 1) : QString();
}

QString AppDatePickerState::yearLabel() const
{
    const QString year = QString::number(shownYear_);
    return persianDigits() ? toPersianDigits(year) : year;
}

QStringList AppDatePickerState::weekdayInitials() const
{
    return vesk::weekdayInitials(language_);
}

// A month is selectable if any part of it may lie within the bounds. With a lower bound in month 3
// of the shown year, flags 0 and 1 are false and flag 2 is true.
QList<bool> AppDatePickerState::selectableMonths() const
{
    const auto lower = lowerBound();
    const auto upper = upperBound();
    QList<bool> months;
    for (int month = 1; month <= 12; ++month) {
        const long key = monthKey(shownYear_, month);
        months << !((lower && key < monthKey(*lower)) || (upper && key > monthKey(*upper)));
    }
    return months;
}

QList<int> AppDatePickerState::years() const
{
    const long current = long(dateInCalendar(now_, calendar_).year);
    const auto lower = lowerBound();
    const auto upper = upperBound();
    // Each missing bound is replaced on its own. With neither, a current year of 1403 lists 1405
    // down to 1308.
    const long first = lower ? long(dateInCalendar(*lower, calendar_).year) : current - 95;
    const long last = upper ? long(dateInCalendar(*upper, calendar_).year) : current + 2;
    // Bounds in the wrong order still list both years.
    QList<int> list;
    for (long year = std::max(first, last); year >= std::min(first, last); --year)
        list << int(year);
    return list;
}

QStringList AppDatePickerState::yearLabels() const
{
    QStringList labels;
    for (int year : years())
        labels << (persianDigits() ? toPersianDigits(QString::number(year))
                                   : QString::number(year));
    return labels;
}

// A month that begins on a Wednesday (3) gives (3 + 1) % 7 = 4 blanks, for Saturday to Tuesday.
int AppDatePickerState::leadingBlanks() const
{
    const QDateTime first = calendarDateToGregorian(shownYear_, shownMonth_, 1, calendar_);
    // The week starts on Saturday: Qt numbers Monday 1 to Sunday 7, so Saturday gives 0.
    return (first.date().dayOfWeek() + 1) % 7;
}

int AppDatePickerState::gridRows() const
{
    const int cells = leadingBlanks() + daysInCalendarMonth(shownYear_, shownMonth_, calendar_);
    // Rounds up to whole weeks: 35 cells give 41 / 7 = 5 rows, 36 give 42 / 7 = 6.
    return (cells + 6) / 7;
}

void AppDatePickerState::selectDay(int day)
{
    if (viewMode_ != Days || day < 1 ||
        day > daysInCalendarMonth(shownYear_, shownMonth_, calendar_))
        return;
    const QDateTime date = calendarDateToGregorian(shownYear_, shownMonth_, day, calendar_);
    if (!isSelectable(date))
        return;
    // The whole date-time is replaced by the converted one; the old selection's time is not
    // carried over.
    selectedDate_ = date;
    update();
}

void AppDatePickerState::previousMonth()
{
    if (viewMode_ != Days || !canGoPrevious())
        return;
    // Stepping back from month 1 lands in month 12 of the year before, as 1403/1 to 1402/12.
    if (--shownMonth_ < 1) {
        shownMonth_ = 12;
        --shownYear_;
    }
    loadHolidays();
    update();
}

void AppDatePickerState::nextMonth()
{
    if (viewMode_ != Days || !canGoNext())
        return;
    if (++shownMonth_ > 12) {
        shownMonth_ = 1;
        ++shownYear_;
    }
    loadHolidays();
    update();
}

void AppDatePickerState::toggleMonths()
{
    viewMode_ = viewMode_ == Months ? Days : Months;
    update();
}

void AppDatePickerState::toggleYears()
{
    viewMode_ = viewMode_ == Years ? Days : Years;
    update();
}

void AppDatePickerState::chooseMonth(int month)
{
    // The range test must come first, because at() needs a valid index. No holidays are loaded
    // here, as the year stays the same.
    if (month < 1 || month > 12 || !selectableMonths().at(month - 1))
        return;
    shownMonth_ = month;
    viewMode_ = Days;
    update();
}

void AppDatePickerState::chooseYear(int year)
{
    shownYear_ = year;
    // A bound inside the chosen year pulls the month into the allowed part of it.
    if (const auto lower = lowerBound()) {
        // With a lower bound in 1400/5 and month 2 on screen, choosing 1400 shows month 5.
        const CalendarDate bound = dateInCalendar(*lower, calendar_);
        if (bound.year == year && shownMonth_ < bound.month)
            shownMonth_ = int(bound.month);
    }
    if (const auto upper = upperBound()) {
        const CalendarDate bound = dateInCalendar(*upper, calendar_);
        if (bound.year == year && shownMonth_ > bound.month)
            shownMonth_ = int(bound.month);
    }
    viewMode_ = Days;
    loadHolidays();
    update();
}

void AppDatePickerState::chooseCalendar(CalendarDates::CalendarSystem calendar)
{
    const AppCalendarSystem chosen = toAppCalendar(calendar);
    if (chosen == calendar_)
        return;
    calendar_ = chosen;
    viewMode_ = Days;
    // The old year and month numbers mean nothing in the new calendar, so the view returns to the
    // month of the selected date, which itself stays unchanged.
    showMonthOf(selectedDate_);
}

void AppDatePickerState::showMonthOf(const QDateTime &date)
{
    const CalendarDate day = dateInCalendar(date, calendar_);
    shownYear_ = int(day.year);
    shownMonth_ = int(day.month);
    loadHolidays();
    update();
}

// Called wherever shownYear_ is set or may change. The store is asked only for Shamsi years, so
// other calendars return early.
void AppDatePickerState::loadHolidays()
{
    if (calendar_ != AppCalendarSystem::shamsi || !holidays_)
        return;
    // Not awaited: the built-in tables answer meanwhile, and yearLoaded redraws.
    QCoro::connect(holidays_->ensureLoaded(shownYear_), holidays_, [] {});
}

void AppDatePickerState::update()
{
    if (!started_)
        return;
    // Default cells pad the first row, so day d sits at index leadingBlanks() + d - 1.
    QList<DatePickerDayModel::Cell> cells(leadingBlanks());
    const CalendarDate selected = dateInCalendar(selectedDate_, calendar_);
    const int count = daysInCalendarMonth(shownYear_, shownMonth_, calendar_);
    for (int day = 1; day <= count; ++day) {
        DatePickerDayModel::Cell cell;
        cell.day = day;
        cell.label = persianDigits() ? toPersianDigits(QString::number(day)) : QString::number(day);
        cell.date = calendarDateToGregorian(shownYear_, shownMonth_, day, calendar_);
        cell.selected =
            selected.year == shownYear_ && selected.month == shownMonth_ && selected.day == day;
        cell.enabled = isSelectable(cell.date);
        if (holidays_) {
            if (const auto holiday =
                    holidayForDay(calendar_, cell.date.date(), language_, *holidays_)) {
                // A weekend entry sets this flag as well; the weekend flag tells the two apart.
                cell.holiday = true;
                cell.holidayTitle = holiday->title;
                cell.weekend = holiday->isWeekend;
            }
        }
        cells << cell;
    }
    // The model is filled before changed() goes out, so a view that rereads the properties finds
    // matching cells.
    days_.setCells(cells);
    Q_EMIT changed();
}

} // namespace vesk
