/*
 * Serves a flat list of day cells to views and turns each newly computed grid into either a model
 * reset or single row updates. setCells() decides by comparing day numbers and dates position by
 * position. When they all match, changedRoles() names the other fields that differ, so existing
 * delegates stay and re-read only those.
 */
#include "date_picker_day_model.h"

namespace vesk {

namespace {

// Day and date are left out because setCells() calls this only once they are known to match. A
// field added to Cell needs a comparison here: a row with no changed roles is skipped, so the new
// value would not even be stored.
QList<int> changedRoles(const DatePickerDayModel::Cell &a, const DatePickerDayModel::Cell &b)
{
    using M = DatePickerDayModel;
    QList<int> roles;
    if (a.label != b.label)
        roles << M::LabelRole;
    if (a.selected != b.selected)
        roles << M::SelectedRole;
    if (a.enabled != b.enabled)
        roles << M::EnabledRole;
    if (a.holiday != b.holiday)
        roles << M::HolidayRole;
    if (a.holidayTitle != b.holidayTitle)
        roles << M::HolidayTitleRole;
    if (a.weekend != b.weekend)
        roles << M::WeekendRole;
    return roles;
}

} // namespace

int DatePickerDayModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(cells_.size());
}

QVariant DatePickerDayModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that are invalid, out of range, nested or from another model, so the lookup
    // below has an existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Cell &cell = cells_.at(index.row());
    switch (role) {
    case DayRole:
        return cell.day;
    case LabelRole:
        return cell.label;
    case DateRole:
        return cell.date;
    case SelectedRole:
        return cell.selected;
    case EnabledRole:
        return cell.enabled;
    case HolidayRole:
        return cell.holiday;
    case HolidayTitleRole:
        return cell.holidayTitle;
    case WeekendRole:
        return cell.weekend;
    default:
        return {};
    }
}

QHash<int, QByteArray> DatePickerDayModel::roleNames() const
{
    // Named as the day cell's properties, so that a delegate marks them required as they are.
    return {{DayRole, "day"},
            {LabelRole, "label"},
            {DateRole, "date"},
            {SelectedRole, "isSelected"},
            {EnabledRole, "isEnabled"},
            {HolidayRole, "isHoliday"},
            {HolidayTitleRole, "holidayTitle"},
            {WeekendRole, "isWeekend"}};
}

void DatePickerDayModel::setCells(const QList<Cell> &cells)
{
    bool sameDays = cells.size() == cells_.size();
    // sameDays is tested before the index, so lists of different length are not compared element
    // by element.
    for (qsizetype i = 0; sameDays && i < cells.size(); ++i)
        sameDays = cells.at(i).day == cells_.at(i).day && cells.at(i).date == cells_.at(i).date;
    if (!sameDays) {
        beginResetModel();
        cells_ = cells;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QList<int> roles = changedRoles(cells_.at(i), cells.at(i));
        if (roles.isEmpty())
            continue;
        // Stored before the signal, because views call data() while handling it. Moving the
        // selection from one day to another updates two rows, each with SelectedRole alone.
        cells_[i] = cells.at(i);
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at, roles);
    }
}

} // namespace vesk
