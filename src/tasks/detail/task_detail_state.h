#pragma once

#include "tasks/data/task_board_column.h"
#include "tasks/data/task_item.h"
#include "tasks/data/task_label.h"
#include "tasks/data/task_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// What the task detail dialog shows: one task (or none) with the workspace's tags, the lists
// of its board and the people it can be given to, and the flags of the work under way.
struct TaskDetailState
{
    // A load runs and found no cached copy of the task.
    bool isLoading = false;
    // A save or a status change runs.
    bool isSaving = false;
    bool isPostingComment = false;
    std::optional<QString> error{};
    std::optional<TaskItem> task{};
    QList<TaskLabel> labels{};
    QList<TaskBoardColumn> columns{};
    QList<TaskUser> members{};

    static TaskDetailState loading()
    {
        TaskDetailState state;
        state.isLoading = true;
        return state;
    }

    friend bool operator==(const TaskDetailState &, const TaskDetailState &) = default;
};

} // namespace vesk
