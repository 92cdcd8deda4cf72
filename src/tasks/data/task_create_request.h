#pragma once

#include "task_wire_enums.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The body of a new task as the create-task form fills it. The board is held for the form
// but never sent: the list names it.
struct TaskCreateRequest
{
    QString title{};
    QString projectId{};
    std::optional<QString> boardId{};
    std::optional<QString> columnId{};
    QStringList assigneeIds{};
    QString description{};
    TaskPriority priority = TaskPriority::medium;
    // A calendar date, "YYYY-MM-DD".
    std::optional<QString> dueDate{};
    QStringList labelIds{};

    // Title and description trimmed; "column_id" and "description" only when not empty,
    // "due_date" only when set; recurrence, mentions and the Zendaril mirror at their
    // defaults.
    QJsonObject toJson() const;

    friend bool operator==(const TaskCreateRequest &, const TaskCreateRequest &) = default;
};

} // namespace vesk
