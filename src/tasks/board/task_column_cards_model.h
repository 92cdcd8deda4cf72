#pragma once

#include "tasks/data/task_board_column.h"
#include "tasks/data/task_item.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// The cards of one list as the board shows them, in the list's order. A new list of the same
// cards in the same order changes only the rows that differ, so a card's view (and a drag it
// started) survives a status change; any other change resets the model.
class TaskColumnCardsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the board's list model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        TaskIdRole = Qt::UserRole + 1,
        TitleRole,
        // Trimmed; empty when the task has none or only blanks.
        DescriptionRole,
        IsCompletedRole,
        // "error", "warning", "info" or empty (TaskBoardRules::cardPriorityRole).
        PriorityRoleRole,
        // The due chip: a translation key, else the text to show; both empty without a date.
        DueKeyRole,
        DueTextRole,
        HasDueDateRole,
        // Comments or files to count.
        ShowCountsRole,
        CommentCountRole,
        AttachmentCountRole,
        // [{title, color}] and [{id, name, avatar}], in order.
        LabelsRole,
        AssigneesRole,
        // The task's JSON object, for the detail dialog.
        TaskRole,
    };
    Q_ENUM(Role)

    explicit TaskColumnCardsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(tasks_.size()); }
    const QList<TaskItem> &tasks() const { return tasks_; }

    // `now` sets today for the due-date chips.
    void setCards(const QList<TaskItem> &tasks, const TaskBoardColumn &column,
                  const QDateTime &now = QDateTime::currentDateTime());

Q_SIGNALS:
    void countChanged();

private:
    QList<TaskItem> tasks_;
    TaskBoardColumn column_;
    QDateTime now_;
};

} // namespace vesk
