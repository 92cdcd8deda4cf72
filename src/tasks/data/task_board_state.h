#pragma once

#include "task_board.h"
#include "task_board_column.h"
#include "task_item.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vesk {

struct TaskBoardStateChanges;

// Everything the board screen shows, replaced as a whole by the board view model.
struct TaskBoardState
{
    bool isLoading = true;
    // A card move is being saved to the server.
    bool isMovingCard = false;
    std::optional<QString> error{};
    // The error came from loading the board, not from a change of a list or card: only then
    // does a board without lists stand for a board that could not be reached.
    bool loadFailed = false;
    std::optional<TaskBoard> selectedBoard{};
    QList<TaskBoard> boards{};
    QList<TaskBoardColumn> columns{};
    // Column id -> the selected board's tasks of that column, by position.
    QMap<QString, QList<TaskItem>> tasksByColumn{};
    std::optional<QString> draggingTaskId{};

    // Given members replace the old values; a clear flag makes its member absent and wins
    // over a value given for the same member.
    TaskBoardState copyWith(const TaskBoardStateChanges &changes) const;

    friend bool operator==(const TaskBoardState &, const TaskBoardState &) = default;
};

struct TaskBoardStateChanges
{
    std::optional<bool> isLoading{};
    std::optional<bool> isMovingCard{};
    std::optional<QString> error{};
    std::optional<bool> loadFailed{};
    std::optional<TaskBoard> selectedBoard{};
    std::optional<QList<TaskBoard>> boards{};
    std::optional<QList<TaskBoardColumn>> columns{};
    std::optional<QMap<QString, QList<TaskItem>>> tasksByColumn{};
    std::optional<QString> draggingTaskId{};
    bool clearError = false;
    bool clearSelectedBoard = false;
    bool clearDraggingTask = false;
};

} // namespace vesk
