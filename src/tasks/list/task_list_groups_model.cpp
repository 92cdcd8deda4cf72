#include "task_list_groups_model.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace vesk {

namespace {

const QString kTaskId = QStringLiteral("taskId");

template <typename Entries>
qsizetype indexOf(const Entries &entries, const QString &identity, qsizetype from)
{
    for (qsizetype j = from; j < entries.size(); ++j)
        if (entries.at(j).identity() == identity)
            return j;
    return -1;
}

// Which of the values belong to one longest strictly rising subsequence (patience sorting,
// n log n).
std::vector<bool> longestRisingRun(const std::vector<qsizetype> &values)
{
    std::vector<qsizetype> tails; // index of the smallest tail of each run length
    std::vector<qsizetype> previous(values.size(), -1);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto place = std::lower_bound(
            tails.begin(), tails.end(), values[i],
            [&](qsizetype tail, qsizetype value) { return values[size_t(tail)] < value; });
        if (place != tails.begin())
            previous[i] = *(place - 1);
        if (place == tails.end())
            tails.push_back(qsizetype(i));
        else
            *place = qsizetype(i);
    }
    std::vector<bool> inRun(values.size(), false);
    for (qsizetype k = tails.empty() ? -1 : tails.back(); k >= 0; k = previous[size_t(k)])
        inRun[size_t(k)] = true;
    return inRun;
}

} // namespace

int TaskListGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant TaskListGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = entries_.at(index.row());
    switch (role) {
    case KindRole:
        return entry.isGroup ? QStringLiteral("group") : QStringLiteral("task");
    case KeyRole:
        return entry.key;
    case TitleKeyRole:
        return entry.titleKey;
    case CountRole:
        return entry.count;
    case CollapsedRole:
        return entry.collapsed;
    case FirstRole:
        return entry.first;
    case TaskIdRole:
        return entry.taskId;
    case RowRole:
        return entry.row;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListGroupsModel::roleNames() const
{
    return {{KindRole, "kind"},           {KeyRole, "key"},
            {TitleKeyRole, "titleKey"},   {CountRole, "count"},
            {CollapsedRole, "collapsed"}, {FirstRole, "first"},
            {TaskIdRole, "taskId"},       {RowRole, "row"}};
}

void TaskListGroupsModel::setGroups(const QList<Group> &groups)
{
    groups_ = groups;
    apply(flatten());
}

void TaskListGroupsModel::setCollapsedKeys(const QStringList &keys)
{
    const QSet<QString> collapsed(keys.begin(), keys.end());
    if (collapsed == collapsed_)
        return;
    collapsed_ = collapsed;
    apply(flatten());
}

QList<TaskListGroupsModel::Entry> TaskListGroupsModel::flatten() const
{
    qsizetype size = groups_.size();
    for (const Group &group : groups_)
        size += group.rows.size();
    QList<Entry> entries;
    entries.reserve(size);
    // A row's view is kept by its task, so a task is listed once: a feed that names it twice
    // (in one group or in two) shows its first place only, and the header counts what it shows.
    QSet<QString> listed;
    listed.reserve(size);
    for (const Group &group : groups_) {
        QList<const QVariantMap *> rows;
        rows.reserve(group.rows.size());
        for (const QVariantMap &row : group.rows) {
            const QString taskId = row.value(kTaskId).toString();
            if (listed.contains(taskId))
                continue;
            listed.insert(taskId);
            rows.append(&row);
        }
        const bool collapsed = collapsed_.contains(group.key);
        Entry header;
        header.isGroup = true;
        header.key = group.key;
        header.titleKey = group.titleKey;
        header.count = int(rows.size());
        header.collapsed = collapsed;
        header.first = entries.isEmpty();
        entries.append(header);
        if (collapsed)
            continue;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            Entry row;
            row.key = group.key;
            row.first = i == 0;
            row.row = *rows.at(i);
            row.taskId = row.row.value(kTaskId).toString();
            entries.append(row);
        }
    }
    return entries;
}

void TaskListGroupsModel::apply(const QList<Entry> &next)
{
    const int before = count();
    QHash<QString, qsizetype> wanted;
    wanted.reserve(next.size());
    for (qsizetype i = 0; i < next.size(); ++i)
        wanted.insert(next.at(i).identity(), i);

    // What goes is removed first, in runs from the end, so that the indices before stay put.
    for (qsizetype end = entries_.size(); end > 0;) {
        if (wanted.contains(entries_.at(end - 1).identity())) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > 0 && !wanted.contains(entries_.at(start - 1).identity()))
            --start;
        beginRemoveRows({}, int(start), int(end - 1));
        entries_.remove(start, end - start);
        endRemoveRows();
        end = start;
    }

    // What stays in the same order among itself stays where it is: the longest run of kept
    // entries whose new places rise. Only the others move, first to the end, then, as the new
    // order reaches them, to their place, so that a tick moves one row, not the rows between.
    std::vector<qsizetype> places;
    places.reserve(size_t(entries_.size()));
    for (const Entry &entry : std::as_const(entries_))
        places.push_back(wanted.value(entry.identity()));
    const std::vector<bool> steady = longestRisingRun(places);
    QStringList displaced;
    for (qsizetype k = 0; k < entries_.size(); ++k)
        if (!steady[size_t(k)])
            displaced.append(entries_.at(k).identity());
    for (const QString &identity : std::as_const(displaced)) {
        const qsizetype from = indexOf(entries_, identity, 0);
        if (from == entries_.size() - 1)
            continue;
        beginMoveRows({}, int(from), int(from), {}, int(entries_.size()));
        entries_.move(from, entries_.size() - 1);
        endMoveRows();
    }

    // Then the list is walked in its new order: what is in place changes its data, what waits
    // at the end moves up, what is new is inserted, each run of new entries at once (a first
    // feed of thousands of rows is one insertion, not thousands).
    QSet<QString> kept;
    kept.reserve(entries_.size());
    for (const Entry &entry : std::as_const(entries_))
        kept.insert(entry.identity());
    for (qsizetype i = 0; i < next.size(); ++i) {
        const Entry &entry = next.at(i);
        const QString identity = entry.identity();
        if (i >= entries_.size() || entries_.at(i).identity() != identity) {
            if (!kept.contains(identity)) {
                qsizetype last = i;
                while (last + 1 < next.size() && !kept.contains(next.at(last + 1).identity()))
                    ++last;
                beginInsertRows({}, int(i), int(last));
                entries_.insert(i, last - i + 1, Entry{});
                std::copy(next.cbegin() + i, next.cbegin() + last + 1, entries_.begin() + i);
                endInsertRows();
                i = last;
                continue;
            }
            const qsizetype from = indexOf(entries_, identity, i + 1);
            if (from < 0) {
                // Not waiting further down (placed already): a new row, not a move.
                beginInsertRows({}, int(i), int(i));
                entries_.insert(i, entry);
                endInsertRows();
                continue;
            }
            beginMoveRows({}, int(from), int(from), {}, int(i));
            entries_.move(from, i);
            endMoveRows();
        }
        if (!(entries_.at(i) == entry)) {
            entries_[i] = entry;
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    }
    if (before != count())
        Q_EMIT countChanged();
}

QStringList TaskListGroupsModel::keys() const
{
    QStringList list;
    for (const Group &group : groups_)
        list.append(group.key);
    return list;
}

QStringList TaskListGroupsModel::taskIds(const QString &key) const
{
    QStringList ids;
    for (const Group &group : groups_)
        if (group.key == key)
            for (const QVariantMap &row : group.rows)
                ids.append(row.value(kTaskId).toString());
    return ids;
}

QVariantMap TaskListGroupsModel::row(const QString &taskId) const
{
    for (const Group &group : groups_)
        for (const QVariantMap &row : group.rows)
            if (row.value(kTaskId).toString() == taskId)
                return row;
    return {};
}

} // namespace vesk
