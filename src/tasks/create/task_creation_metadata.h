#pragma once

#include "projects/project_model.h"
#include "tasks/data/task_board.h"
#include "tasks/data/task_board_column.h"
#include "tasks/data/task_label.h"
#include "tasks/data/task_user.h"
#include "tasks/data/task_wire_enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The create-task form: its values, its flags and the choices it offers. Replaced as a whole
// by the creation view model.
struct TaskCreationMetadata
{
    bool isSubmitting = false;
    // Choices are loading; the form stays usable meanwhile.
    bool isLoadingMetadata = false;
    // The choices could not be loaded and nothing is there to offer: creating is blocked.
    bool metadataFailed = false;
    std::optional<QString> error{};
    QString title{};
    QString description{};
    std::optional<QString> projectId{};
    // Always the first board offered for the project.
    std::optional<QString> boardId{};
    std::optional<QString> columnId{};
    QStringList assigneeIds{};
    TaskPriority priority = TaskPriority::medium;
    // "yyyy-MM-dd".
    std::optional<QString> dueDate{};
    QStringList labelIds{};
    QList<ProjectModel> projects{};
    QList<TaskBoard> boards{};
    QList<TaskBoardColumn> columns{};
    QList<TaskUser> people{};
    QList<TaskLabel> labels{};

    friend bool operator==(const TaskCreationMetadata &, const TaskCreationMetadata &) = default;
};

} // namespace vesk
