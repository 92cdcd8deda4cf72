#pragma once

#include "core/locale/calendars.h"
#include "ui_kit/input/date_picker_day_model.h"
#include "ui_kit/locale/calendar_dates.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>

#include <optional>

namespace vesk {

class ShamsiHolidayStore;

// The date picker's decisions: the selected date within its bounds, the month on screen in the
// chosen calendar, the day grid with its holiday and weekend marks, which months and years may
// be chosen and which moves are allowed. The configuration (initial date, bounds, calendar) is
// read once, when the picker starts; the language may change while it is open. The view draws
// what this holds and calls the moves.
class AppDatePickerState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Configuration. An invalid date-time is "not given": the initial date is then now.
    Q_PROPERTY(QDateTime initialDate MEMBER initialDate_ NOTIFY configurationChanged)
    Q_PROPERTY(QDateTime firstDate MEMBER firstDate_ NOTIFY configurationChanged)
    Q_PROPERTY(QDateTime lastDate MEMBER lastDate_ NOTIFY configurationChanged)
    Q_PROPERTY(QDateTime minimumDate MEMBER minimumDate_ NOTIFY configurationChanged)
    Q_PROPERTY(QDateTime maximumDate MEMBER maximumDate_ NOTIFY configurationChanged)
    Q_PROPERTY(vesk::CalendarDates::CalendarSystem calendarSystem MEMBER calendarSystem_ NOTIFY
                   configurationChanged)
    // "fa", "ar" or "en"; "fa" and "ar" write numbers in Persian digits.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)

    Q_PROPERTY(vesk::CalendarDates::CalendarSystem calendar READ calendar NOTIFY changed)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate NOTIFY changed)
    Q_PROPERTY(int shownYear READ shownYear NOTIFY changed)
    Q_PROPERTY(int shownMonth READ shownMonth NOTIFY changed)
    Q_PROPERTY(vesk::AppDatePickerState::ViewMode viewMode READ viewMode NOTIFY changed)
    Q_PROPERTY(bool persianDigits READ persianDigits NOTIFY changed)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY changed)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY changed)
    // Whether the selected date may be confirmed.
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    // The selected date with its year, in the calendar and language.
    Q_PROPERTY(QString selectedDateText READ selectedDateText NOTIFY changed)
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY changed)
    Q_PROPERTY(QString yearLabel READ yearLabel NOTIFY changed)
    Q_PROPERTY(QStringList monthNames READ monthNames NOTIFY changed)
    Q_PROPERTY(QStringList weekdayInitials READ weekdayInitials NOTIFY changed)
    // Twelve flags, first month first.
    Q_PROPERTY(QList<bool> selectableMonths READ selectableMonths NOTIFY changed)
    // The year list, newest first, and its labels in the language's digits.
    Q_PROPERTY(QList<int> years READ years NOTIFY changed)
    Q_PROPERTY(QStringList yearLabels READ yearLabels NOTIFY changed)
    // The grid: blanks before the first day, rows, and the height of a row.
    Q_PROPERTY(int leadingBlanks READ leadingBlanks NOTIFY changed)
    Q_PROPERTY(int gridRows READ gridRows NOTIFY changed)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY changed)
    Q_PROPERTY(vesk::DatePickerDayModel *days READ days CONSTANT)

public:
    enum ViewMode
    {
        Days,
        Months,
        Years
    };
    Q_ENUM(ViewMode)

    // For QML: the holiday store comes from the engine's services when the state starts.
    explicit AppDatePickerState(QObject *parent = nullptr);
    AppDatePickerState(ShamsiHolidayStore *holidays, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override;
    // Reads the configuration and shows the selected date's month. `now` stands for the
    // current date-time (the default selection and the year list's range).
    void start(const QDateTime &now);

    QString language() const { return language_; }
    void setLanguage(const QString &language);

    CalendarDates::CalendarSystem calendar() const;
    AppCalendarSystem calendarSystem() const { return calendar_; }
    QDateTime selectedDate() const { return selectedDate_; }
    int shownYear() const { return shownYear_; }
    int shownMonth() const { return shownMonth_; }
    ViewMode viewMode() const { return viewMode_; }
    bool persianDigits() const;
    bool canGoPrevious() const;
    bool canGoNext() const;
    bool canConfirm() const { return isSelectable(selectedDate_); }
    QString selectedDateText() const;
    QString monthLabel() const;
    QString yearLabel() const;
    QStringList monthNames() const;
    QStringList weekdayInitials() const;
    QList<bool> selectableMonths() const;
    QList<int> years() const;
    QStringList yearLabels() const;
    int leadingBlanks() const;
    int gridRows() const;
    double rowHeight() const { return gridRows() > 5 ? 29 : 32; }
    DatePickerDayModel *days() { return &days_; }

    // Whether a day may be picked: its date, the time dropped, lies within both bounds.
    bool isSelectable(const QDateTime &date) const;

    // The moves. Each does nothing where it is not allowed.
    Q_INVOKABLE void selectDay(int day);
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // The month chip: days and months swap; from the years it opens the months.
    Q_INVOKABLE void toggleMonths();
    // The year chip: the years open from any other view and close back to the days.
    Q_INVOKABLE void toggleYears();
    Q_INVOKABLE void chooseMonth(int month);
    Q_INVOKABLE void chooseYear(int year);
    Q_INVOKABLE void chooseCalendar(vesk::CalendarDates::CalendarSystem calendar);

Q_SIGNALS:
    void configurationChanged();
    void changed();

private:
    std::optional<QDateTime> lowerBound() const;
    std::optional<QDateTime> upperBound() const;
    // Year and month of a date in the shown calendar, as one comparable number.
    long monthKey(const QDateTime &date) const;
    long monthKey(long year, int month) const { return year * 12 + (month - 1); }
    void showMonthOf(const QDateTime &date);
    void loadHolidays();
    // Recomputes the day grid and tells the view.
    void update();

    ShamsiHolidayStore *holidays_ = nullptr;
    QMetaObject::Connection holidaysLoaded_;

    QDateTime initialDate_;
    QDateTime firstDate_;
    QDateTime lastDate_;
    QDateTime minimumDate_;
    QDateTime maximumDate_;
    CalendarDates::CalendarSystem calendarSystem_ = CalendarDates::Shamsi;
    QString language_ = QStringLiteral("fa");

    bool started_ = false;
    QDateTime now_;
    AppCalendarSystem calendar_ = AppCalendarSystem::shamsi;
    QDateTime selectedDate_;
    int shownYear_ = 0;
    int shownMonth_ = 1;
    ViewMode viewMode_ = Days;
    DatePickerDayModel days_;
};

} // namespace vesk
