/*
 * Pure functions over boards, columns and tasks: they keep no state and work on copies, so the
 * caller's lists are not reordered.
 */
#include "task_board_layout.h"

#include <algorithm>

namespace vesk::TaskBoardLayout {

bool compareTasksByPosition(const TaskItem &a, const TaskItem &b)
{
    return a.position < b.position;
}

QMap<QString, QList<TaskItem>> groupByColumn(const QList<TaskBoardColumn> &columns,
                                             const QList<TaskItem> &tasks)
{
    QMap<QString, QList<TaskItem>> grouped;
    for (const TaskBoardColumn &column : columns)
        grouped.insert(column.id, {});
    const QString firstColumn = columns.isEmpty() ? QString() : columns.first().id;
    // The subscript adds a missing entry. With columns A and B, a task without a column lands in
    // A, one of B in B, and one of X in a new third entry X.
    for (const TaskItem &task : tasks)
        grouped[task.columnId.value_or(firstColumn)].append(task);
    // The stable sort keeps tasks of equal position in the order they came in.
    for (QList<TaskItem> &list : grouped)
        std::stable_sort(list.begin(), list.end(), compareTasksByPosition);
    return grouped;
}

std::optional<TaskBoard> selectAfterReload(const QList<TaskBoard> &boards,
                                           const std::optional<TaskBoard> &previous,
                                           bool sameWorkspaceAndProject)
{
    if (boards.isEmpty())
        return std::nullopt;
    if (sameWorkspaceAndProject && previous) {
        // The match is by id and gives the newly loaded board, not the previous copy, so changed
        // fields are shown.
        for (const TaskBoard &board : boards)
            if (board.id == previous->id)
                return board;
    }
    return boards.first();
}

} // namespace vesk::TaskBoardLayout
