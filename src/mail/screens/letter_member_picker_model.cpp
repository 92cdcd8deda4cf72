#include "letter_member_picker_model.h"

namespace vesk {

QList<LetterPerson> filterLetterMembers(const QList<LetterPerson> &members, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return members;
    QList<LetterPerson> shown;
    for (const LetterPerson &person : members)
        if (person.displayName.toLower().contains(needle) || person.role.toLower().contains(needle))
            shown.append(person);
    return shown;
}

QVariantMap letterPersonMap(const LetterPerson &person)
{
    return {{QStringLiteral("id"), person.id},
            {QStringLiteral("displayName"), person.displayName},
            {QStringLiteral("initial"), person.initial},
            {QStringLiteral("avatar"), person.avatar},
            {QStringLiteral("role"), person.role},
            {QStringLiteral("online"), person.online}};
}

LetterPerson letterPersonFromMap(const QVariantMap &map)
{
    LetterPerson person;
    person.id = map.value(QStringLiteral("id")).toString();
    person.displayName = map.value(QStringLiteral("displayName")).toString();
    person.initial = map.value(QStringLiteral("initial"), person.initial).toString();
    person.avatar = map.value(QStringLiteral("avatar")).toString();
    person.role = map.value(QStringLiteral("role")).toString();
    person.online = map.value(QStringLiteral("online")).toBool();
    return person;
}

LetterMemberPickerModel::LetterMemberPickerModel(QObject *parent) : QObject(parent) {}

void LetterMemberPickerModel::setMembers(const QVariantList &members)
{
    QList<LetterPerson> people;
    for (const QVariant &value : members)
        people.append(letterPersonFromMap(value.toMap()));
    members_ = people;
    membersValue_ = members;
    Q_EMIT changed();
}

void LetterMemberPickerModel::setMemberList(const QList<LetterPerson> &members)
{
    QVariantList values;
    for (const LetterPerson &person : members)
        values.append(letterPersonMap(person));
    setMembers(values);
}

void LetterMemberPickerModel::setSelected(const QVariantList &selected)
{
    // Every list the owner hands over replaces the marks, also one with the same people.
    selectedValue_ = selected;
    selectedIds_.clear();
    for (const QVariant &value : selected)
        selectedIds_.insert(value.typeId() == QMetaType::QString
                                ? value.toString()
                                : value.toMap().value(QStringLiteral("id")).toString());
    Q_EMIT changed();
}

void LetterMemberPickerModel::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    Q_EMIT changed();
}

void LetterMemberPickerModel::setQuery(const QString &query)
{
    if (query_ == query)
        return;
    query_ = query;
    Q_EMIT changed();
}

QList<LetterPerson> LetterMemberPickerModel::filteredMembers() const
{
    return filterLetterMembers(members_, query_);
}

QVariantList LetterMemberPickerModel::rows() const
{
    QVariantList rows;
    if (showsSkeleton())
        return rows;
    for (const LetterPerson &person : filteredMembers()) {
        QVariantMap row = letterPersonMap(person);
        row.insert(QStringLiteral("checked"), selectedIds_.contains(person.id));
        rows.append(row);
    }
    return rows;
}

bool LetterMemberPickerModel::showsEmptyState() const
{
    if (members_.isEmpty())
        return !loading_;
    return !query_.trimmed().isEmpty() && filteredMembers().isEmpty();
}

void LetterMemberPickerModel::toggle(const QString &id)
{
    for (const LetterPerson &person : std::as_const(members_)) {
        if (person.id != id)
            continue;
        if (!selectedIds_.remove(id))
            selectedIds_.insert(id);
        Q_EMIT changed();
        Q_EMIT picked(letterPersonMap(person));
        return;
    }
}

} // namespace vesk
