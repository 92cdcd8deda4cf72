#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The day cells of the date picker's month grid, blanks before the first day included, as the
// picker's state computed them. A new month replaces the rows; a new selection or a holiday
// year that arrived changes only the rows that differ, with the roles that differ.
class DatePickerDayModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role
    {
        // 0 for a blank before the first day of the month.
        DayRole = Qt::UserRole + 1,
        // The day number in the language's digits.
        LabelRole,
        // Local midnight of the day (invalid for a blank).
        DateRole,
        SelectedRole,
        EnabledRole,
        // A holiday or a weekend day.
        HolidayRole,
        // The holiday's title, empty for an ordinary day.
        HolidayTitleRole,
        WeekendRole,
    };
    Q_ENUM(Role)

    struct Cell
    {
        int day = 0;
        QString label;
        QDateTime date;
        bool selected = false;
        bool enabled = false;
        bool holiday = false;
        QString holidayTitle;
        bool weekend = false;

        friend bool operator==(const Cell &, const Cell &) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Cell> &cells() const { return cells_; }
    void setCells(const QList<Cell> &cells);

private:
    QList<Cell> cells_;
};

} // namespace vesk
