#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// The task list as one flat list the view scrolls through: each group's header, then, unless
// the group is collapsed, its rows (each as TaskListScreenModel::rowOf draws it). Only what is
// on screen gets a view, so a feed of thousands of tasks costs what a screenful does.
//
// New groups are applied as the smallest changes the view can follow: a header or row that
// stays keeps its view (its hover, an open menu) and changes only its data, one that moves is
// moved, and the rest are inserted or removed; the model is never reset, so the view keeps its
// place while the list changes under it.
class TaskListGroupsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the task list's screen model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        // "group" for a header, "task" for a row.
        KindRole = Qt::UserRole + 1,
        // The group's key (of the header, or of the row's group).
        KeyRole,
        // Headers: the title's translation key, the number of rows, whether it is collapsed.
        TitleKeyRole,
        CountRole,
        CollapsedRole,
        // The first header of the list, or the first row of its group.
        FirstRole,
        // Rows: the task and everything the row draws.
        TaskIdRole,
        RowRole,
    };
    Q_ENUM(Role)

    struct Group
    {
        QString key;
        QString titleKey;
        QList<QVariantMap> rows;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(entries_.size()); }

    void setGroups(const QList<Group> &groups);
    // The keys of the groups whose rows are hidden.
    Q_INVOKABLE void setCollapsedKeys(const QStringList &keys);

    // The group keys in order, the tasks of a group (collapsed or not), and the row of a task
    // (empty when it is not listed).
    Q_INVOKABLE QStringList keys() const;
    Q_INVOKABLE QStringList taskIds(const QString &key) const;
    Q_INVOKABLE QVariantMap row(const QString &taskId) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Entry
    {
        bool isGroup = false;
        QString key;
        QString titleKey;
        int count = 0;
        bool collapsed = false;
        bool first = false;
        QString taskId;
        QVariantMap row;

        // What the view keeps a delegate for: a header by its group, a row by its task.
        QString identity() const
        {
            return isGroup ? QLatin1Char('g') + key : QLatin1Char('t') + taskId;
        }
        bool operator==(const Entry &other) const = default;
    };

    QList<Entry> flatten() const;
    void apply(const QList<Entry> &next);

    QList<Group> groups_;
    QSet<QString> collapsed_;
    QList<Entry> entries_;
};

} // namespace vesk
