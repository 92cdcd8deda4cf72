#pragma once

#include "task_board.h"
#include "task_board_column.h"
#include "task_item.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vesk {

// How a board's tasks stand in its lists, and which board a reload keeps on screen.
namespace TaskBoardLayout {

// Orders two tasks by position, ascending.
bool compareTasksByPosition(const TaskItem &a, const TaskItem &b);

// Every column gets an entry, empty when no task stands in it; each task goes to its column,
// one without a column to the first column (or to the column id "" on a board without
// columns), one whose column is unknown to an entry of its own; each list is then sorted by
// position.
QMap<QString, QList<TaskItem>> groupByColumn(const QList<TaskBoardColumn> &columns,
                                             const QList<TaskItem> &tasks);

// The board to show after the boards were loaded: the previously selected one when the same
// workspace and project were reloaded and it is still there, else the first; none for no
// boards.
std::optional<TaskBoard> selectAfterReload(const QList<TaskBoard> &boards,
                                           const std::optional<TaskBoard> &previous,
                                           bool sameWorkspaceAndProject);

} // namespace TaskBoardLayout

} // namespace vesk
