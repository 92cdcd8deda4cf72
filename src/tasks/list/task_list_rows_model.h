#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// The rows of one group of the task list, each as TaskListScreenModel::rowOf draws it. New rows
// for the same tasks in the same order change only the rows that differ, so a row's view (its
// hover, an open menu) survives a tick or a reload; any other change resets the model.
class TaskListRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the task list's groups model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        TaskIdRole = Qt::UserRole + 1,
        // Everything the row draws (TaskListScreenModel::rowOf).
        RowRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(rows_.size()); }
    const QList<QVariantMap> &rows() const { return rows_; }

    void setRows(const QList<QVariantMap> &rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<QVariantMap> rows_;
};

// The groups of the task list in their order, each with its key, title key, count and rows.
// The same groups in the same order update their rows in place; any other change resets.
class TaskListGroupsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the task list's screen model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        TitleKeyRole,
        CountRole,
        // The group's TaskListRowsModel.
        RowsRole,
    };
    Q_ENUM(Role)

    struct Group
    {
        QString key;
        QString titleKey;
        QList<QVariantMap> rows;
    };

    using QAbstractListModel::QAbstractListModel;
    ~TaskListGroupsModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(groups_.size()); }

    void setGroups(const QList<Group> &groups);

    // The group keys in order, and the row of a task (empty when it is not listed).
    Q_INVOKABLE QStringList keys() const;
    Q_INVOKABLE QStringList taskIds(const QString &key) const;
    Q_INVOKABLE QVariantMap row(const QString &taskId) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Entry
    {
        QString key;
        QString titleKey;
        TaskListRowsModel *rows = nullptr;
    };
    QList<Entry> groups_;
};

} // namespace vesk
