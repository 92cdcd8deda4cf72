/*
 * Turns the cards of one board list into ready-to-show values for QML. setCards stores the tasks,
 * their list and the current time as one set, and data() works each role out of that set whenever
 * a view asks, keeping no results between calls. setCards also decides how a view learns of new
 * cards: row by row when the same cards stand in the same order, by a reset otherwise.
 */
#include "task_column_cards_model.h"

#include "core/locale/bidi_text.h"
#include "task_board_rules.h"

#include <QVariantMap>

namespace vesk {

TaskColumnCardsModel::TaskColumnCardsModel(QObject *parent) : QAbstractListModel(parent) {}

int TaskColumnCardsModel::rowCount(const QModelIndex &parent) const
{
    // Only the root has rows; a card has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(tasks_.size());
}

QHash<int, QByteArray> TaskColumnCardsModel::roleNames() const
{
    return {{TaskIdRole, "taskId"},
            {TitleRole, "title"},
            {DescriptionRole, "description"},
            {IsCompletedRole, "isCompleted"},
            {PriorityRoleRole, "priorityRole"},
            {DueKeyRole, "dueKey"},
            {DueTextRole, "dueText"},
            {HasDueDateRole, "hasDueDate"},
            {ShowCountsRole, "showCounts"},
            {CommentCountRole, "commentCount"},
            {AttachmentCountRole, "attachmentCount"},
            {LabelsRole, "labels"},
            {AssigneesRole, "assignees"},
            {TaskRole, "task"}};
}

QVariant TaskColumnCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= tasks_.size())
        return {};
    const TaskItem &task = tasks_.at(index.row());
    const bool completed = TaskBoardRules::isCardCompleted(task, column_);
    const bool hasDue = task.dueDate && !task.dueDate->isEmpty();
    // The larger of the stored count and the loaded entries: a count of 5 with nothing loaded
    // gives 5, a count of 0 with 3 loaded comments gives 3.
    const qint64 comments =
        std::max<qint64>(task.commentCount, task.comments ? task.comments->size() : 0);
    const qint64 attachments =
        std::max<qint64>(task.attachmentCount, task.attachments ? task.attachments->size() : 0);
    switch (role) {
    case TaskIdRole:
        return task.id;
    case TitleRole:
        return isolatedText(task.title);
    case DescriptionRole:
        return isolatedText(task.description.value_or(QString()).trimmed());
    case IsCompletedRole:
        return completed;
    case PriorityRoleRole:
        return TaskBoardRules::cardPriorityRole(task.priority, completed);
    case DueKeyRole:
        return hasDue ? TaskBoardRules::dueDateLabel(*task.dueDate, now_).key : QString();
    case DueTextRole:
        return hasDue ? TaskBoardRules::dueDateLabel(*task.dueDate, now_).text : QString();
    case HasDueDateRole:
        return hasDue;
    case ShowCountsRole:
        return comments > 0 || attachments > 0;
    case CommentCountRole:
        return comments;
    case AttachmentCountRole:
        return attachments;
    case LabelsRole: {
        QVariantList labels;
        for (const TaskLabel &label : task.labels)
            labels.append(QVariantMap{{QStringLiteral("title"), isolatedText(label.title)},
                                      {QStringLiteral("color"), label.color}});
        return labels;
    }
    case AssigneesRole: {
        QVariantList people;
        for (const TaskUser &user : task.assignees)
            people.append(
                QVariantMap{{QStringLiteral("id"), user.id},
                            {QStringLiteral("name"), isolatedText(user.displayLabel(QString()))},
                            {QStringLiteral("avatar"), user.avatarSource().value_or(QString())},
                            {QStringLiteral("person"), user.toJson().toVariantMap()}});
        return people;
    }
    case TaskRole:
        return task.toJson().toVariantMap();
    default:
        return {};
    }
}

void TaskColumnCardsModel::setCards(const QList<TaskItem> &tasks, const TaskBoardColumn &column,
                                    const QDateTime &now)
{
    // The size test comes first and keeps the loop from starting, so tasks_.at(i) stays in range.
    // Ids a, b against a, b are the same rows even if b was renamed; b, a are not.
    bool sameRows = tasks.size() == tasks_.size();
    for (qsizetype i = 0; sameRows && i < tasks.size(); ++i)
        sameRows = tasks.at(i).id == tasks_.at(i).id;
    // Taken before column_ is overwritten. Completion depends on the list as well as the task, so
    // a changed list refreshes every row below, even those whose task is equal.
    const bool columnChanged = !(column == column_);
    if (!sameRows) {
        const int before = count();
        beginResetModel();
        tasks_ = tasks;
        column_ = column;
        now_ = now;
        endResetModel();
        // A reorder resets the rows but keeps their number, so no count change is announced.
        if (before != count())
            Q_EMIT countChanged();
        return;
    }
    // The new values must be in place before dataChanged goes out, because views read data() back
    // while handling it; the old list is kept for the comparison.
    const QList<TaskItem> previous = tasks_;
    tasks_ = tasks;
    column_ = column;
    now_ = now;
    for (qsizetype i = 0; i < tasks_.size(); ++i)
        if (columnChanged || !(previous.at(i) == tasks_.at(i)))
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
}

} // namespace vesk
