#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>

namespace vesk {

// Which people the assignee picker shows and which of them carry a check mark. People are the
// caller's own objects (an "id", a "displayName" and a "username"), handed back untouched.
// The chosen identifiers start from `selectedAssignees` and follow the user's toggles; a
// parent that rebuilds the picker with the same list object keeps those toggles, a new list
// object (even with the same people) replaces them with its own.
class AssigneeSelection : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QJSValue people READ people WRITE setPeople NOTIFY peopleChanged)
    Q_PROPERTY(QJSValue selectedAssignees READ selectedAssignees WRITE setSelectedAssignees NOTIFY
                   selectedAssigneesChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY shownChanged)
    // Positions in `people` of the rows shown, in the order given.
    Q_PROPERTY(QList<int> shownRows READ shownRows NOTIFY shownChanged)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY selectionChanged)

public:
    using QObject::QObject;

    QJSValue people() const { return people_; }
    void setPeople(const QJSValue &people);
    QJSValue selectedAssignees() const { return selectedAssignees_; }
    void setSelectedAssignees(const QJSValue &assignees);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString &text);
    QList<int> shownRows() const;
    QStringList selectedIds() const;

    Q_INVOKABLE bool isSelected(const QString &id) const { return selectedIds_.contains(id); }
    // Adds or removes the person's identifier; returns the person for the caller's toggle
    // action (undefined for a row that does not exist).
    Q_INVOKABLE QJSValue toggle(int row);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void peopleChanged();
    void selectedAssigneesChanged();
    void shownChanged();
    void selectionChanged();

private:
    void takeSelection();

    QJSValue people_;
    QJSValue selectedAssignees_;
    QString searchText_;
    QSet<QString> selectedIds_;
    bool started_ = false;
};

} // namespace vesk
