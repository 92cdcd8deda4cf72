/*
 * Serves the task list as two nested levels: a model of groups, in which each entry points to a
 * model of that group's rows. New data enters through TaskListGroupsModel::setGroups, which
 * compares group keys and either hands each row list to the existing rows model or rebuilds them
 * all. The rows model makes the same choice one level down by comparing task ids. The lookups by
 * key or task read back through the rows models, so the rows are stored in one place.
 */
#include "task_list_rows_model.h"

namespace vesk {

namespace {

const QString kTaskId = QStringLiteral("taskId");

} // namespace

int TaskListRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TaskListRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariantMap &row = rows_.at(index.row());
    switch (role) {
    case TaskIdRole:
        return row.value(kTaskId);
    case RowRole:
        return row;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListRowsModel::roleNames() const
{
    return {{TaskIdRole, "taskId"}, {RowRole, "row"}};
}

void TaskListRowsModel::setRows(const QList<QVariantMap> &rows)
{
    // Position counts: the ids a, b turning into b, a are not the same tasks. The size test comes
    // first and keeps the loop from reading past the shorter list.
    bool sameTasks = rows.size() == rows_.size();
    for (qsizetype i = 0; sameTasks && i < rows.size(); ++i)
        sameTasks = rows.at(i).value(kTaskId) == rows_.at(i).value(kTaskId);
    if (!sameTasks) {
        const int before = count();
        beginResetModel();
        rows_ = rows;
        endResetModel();
        if (before != count())
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == rows_.at(i))
            continue;
        // The row is stored before the signal, because views read it back through data() on
        // receiving it. The id is unchanged, so only RowRole is announced.
        rows_[i] = rows.at(i);
        Q_EMIT dataChanged(index(int(i)), index(int(i)), {RowRole});
    }
}

// The rows models are children of this object, so QObject deletes them; the raw pointers in the
// entries need no cleanup.
TaskListGroupsModel::~TaskListGroupsModel() = default;

int TaskListGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(groups_.size());
}

QVariant TaskListGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = groups_.at(index.row());
    switch (role) {
    case KeyRole:
        return entry.key;
    case TitleKeyRole:
        return entry.titleKey;
    case CountRole:
        return entry.rows->count();
    case RowsRole:
        // Handed out as a plain QObject pointer, which QML can use as the model of an inner view.
        return QVariant::fromValue<QObject *>(entry.rows);
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListGroupsModel::roleNames() const
{
    return {{KeyRole, "key"}, {TitleKeyRole, "titleKey"}, {CountRole, "count"}, {RowsRole, "rows"}};
}

void TaskListGroupsModel::setGroups(const QList<Group> &groups)
{
    // Only keys are compared, and title keys are not updated in place, so a key must stand for one
    // fixed title key, as it does in TaskListRules::buildGroups.
    bool sameGroups = groups.size() == groups_.size();
    for (qsizetype i = 0; sameGroups && i < groups.size(); ++i)
        sameGroups = groups.at(i).key == groups_.at(i).key;
    if (sameGroups) {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            // The count has to be read before setRows changes it. The inner model announces its
            // own rows; this level only has to report CountRole.
            const int before = groups_.at(i).rows->count();
            groups_.at(i).rows->setRows(groups.at(i).rows);
            if (groups_.at(i).rows->count() != before)
                Q_EMIT dataChanged(index(int(i)), index(int(i)), {CountRole});
        }
        return;
    }
    const int before = count();
    beginResetModel();
    // The old rows models go with the delegates that showed them.
    for (const Entry &entry : std::as_const(groups_))
        entry.rows->deleteLater();
    // The entries go at once, while the rows models themselves live until the event loop handles
    // their deferred deletion.
    groups_.clear();
    for (const Group &group : groups) {
        auto *rows = new TaskListRowsModel(this);
        // Filled before the entry is added, so a view meets the rows model complete.
        rows->setRows(group.rows);
        groups_.append({group.key, group.titleKey, rows});
    }
    endResetModel();
    if (before != count())
        Q_EMIT countChanged();
}

QStringList TaskListGroupsModel::keys() const
{
    QStringList list;
    for (const Entry &entry : groups_)
        list.append(entry.key);
    return list;
}

// Gives an empty list for an unknown key.
QStringList TaskListGroupsModel::taskIds(const QString &key) const
{
    QStringList ids;
    for (const Entry &entry : groups_)
        if (entry.key == key)
            for (const QVariantMap &row : entry.rows->rows())
                ids.append(row.value(kTaskId).toString());
    return ids;
}

// Searches the groups in order and returns the first match.
QVariantMap TaskListGroupsModel::row(const QString &taskId) const
{
    for (const Entry &entry : groups_)
        for (const QVariantMap &row : entry.rows->rows())
            if (row.value(kTaskId).toString() == taskId)
                return row;
    return {};
}

} // namespace vesk
