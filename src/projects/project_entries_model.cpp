/*
 * Feeds a QML list from entry maps and keeps updates small: setEntries compares ids row by row,
 * resets the model when they differ and otherwise signals just the rows whose map changed.
 */
#include "project_entries_model.h"

#include <QVariantMap>

namespace vesk {

namespace {

QString idOf(const QVariant &entry)
{
    return entry.toMap().value(QStringLiteral("id")).toString();
}

} // namespace

int ProjectEntriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ProjectEntriesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const QVariant &entry = entries_.at(index.row());
    if (role == IdRole)
        return idOf(entry);
    if (role == EntryRole)
        return entry;
    return {};
}

QHash<int, QByteArray> ProjectEntriesModel::roleNames() const
{
    return {{IdRole, "projectId"}, {EntryRole, "entry"}};
}

void ProjectEntriesModel::setEntries(const QVariantList &entries)
{
    bool sameIds = entries.size() == entries_.size();
    // Sizes are compared first, so the loop can't read past the shorter list. Ids a, b against b,
    // a differ at row 0 and lead to a reset.
    for (qsizetype i = 0; sameIds && i < entries.size(); ++i)
        sameIds = idOf(entries.at(i)) == idOf(entries_.at(i));
    if (!sameIds) {
        beginResetModel();
        entries_ = entries;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i) == entries_.at(i))
            continue;
        // Stored before the signal, as views call data() in response. The ids are equal by now, so
        // only EntryRole is announced.
        entries_[i] = entries.at(i);
        const QModelIndex changed = index(int(i));
        Q_EMIT dataChanged(changed, changed, {EntryRole});
    }
}

} // namespace vesk
