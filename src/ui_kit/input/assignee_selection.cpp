/*
 * Keeps a set of chosen identifiers beside two script arrays and derives the visible rows from the
 * people and the search. Before componentComplete() a selection is only stored; from then on each
 * new list object is read through takeSelection(). toggle() edits the set alone and leaves the
 * passed list as it was. Rows are positions in the unfiltered array, so an index from shownRows()
 * fits toggle() even while a search is active.
 */
#include "assignee_selection.h"

#include <algorithm>

namespace vesk {

namespace {

QList<QJSValue> items(const QJSValue &list)
{
    QList<QJSValue> result;
    if (!list.isArray())
        return result;
    const int length = list.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < length; ++i)
        result.append(list.property(quint32(i)));
    return result;
}

QString idOf(const QJSValue &person)
{
    const QJSValue id = person.property(QStringLiteral("id"));
    // Undefined and null are caught first, since toString() would turn them into the words
    // "undefined" and "null", which would pass as identifiers.
    return id.isUndefined() || id.isNull() ? QString() : id.toString();
}

QString textOf(const QJSValue &person, const QString &name)
{
    const QJSValue value = person.property(name);
    return value.isString() ? value.toString() : QString();
}

} // namespace

void AssigneeSelection::componentComplete()
{
    started_ = true;
    takeSelection();
}

void AssigneeSelection::setPeople(const QJSValue &people)
{
    if (people_.strictlyEquals(people))
        return;
    people_ = people;
    emit peopleChanged();
    emit shownChanged();
}

void AssigneeSelection::setSelectedAssignees(const QJSValue &assignees)
{
    // The same list object again is a rebuild of the parent, not a new choice.
    if (selectedAssignees_.strictlyEquals(assignees))
        return;
    selectedAssignees_ = assignees;
    emit selectedAssigneesChanged();
    if (started_)
        takeSelection();
}

void AssigneeSelection::takeSelection()
{
    QSet<QString> ids;
    for (const QJSValue &person : items(selectedAssignees_))
        if (const QString id = idOf(person); !id.isEmpty())
            ids.insert(id);
    // Compared as sets, so a new list with the same identifiers in another order, or with
    // duplicates, emits nothing.
    if (ids == selectedIds_)
        return;
    selectedIds_ = ids;
    emit selectionChanged();
}

void AssigneeSelection::setSearchText(const QString &text)
{
    if (searchText_ == text)
        return;
    searchText_ = text;
    emit shownChanged();
}

QList<int> AssigneeSelection::shownRows() const
{
    const QString needle = searchText_.trimmed().toLower();
    const QList<QJSValue> all = items(people_);
    QList<int> rows;
    for (int i = 0; i < all.size(); ++i) {
        if (!needle.isEmpty() &&
            !textOf(all.at(i), QStringLiteral("displayName")).toLower().contains(needle) &&
            !textOf(all.at(i), QStringLiteral("username")).toLower().contains(needle))
            continue;
        rows.append(i);
    }
    return rows;
}

QStringList AssigneeSelection::selectedIds() const
{
    QStringList ids(selectedIds_.cbegin(), selectedIds_.cend());
    // A QSet has no fixed order; sorting gives equal selections equal lists.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QJSValue AssigneeSelection::toggle(int row)
{
    const QList<QJSValue> all = items(people_);
    if (row < 0 || row >= all.size())
        return QJSValue();
    const QJSValue person = all.at(row);
    const QString id = idOf(person);
    // remove() reports whether the identifier was there: with {a, b}, toggling a leaves {b}, and
    // toggling it again restores {a, b}.
    if (!selectedIds_.remove(id))
        selectedIds_.insert(id);
    emit selectionChanged();
    return person;
}

} // namespace vesk
