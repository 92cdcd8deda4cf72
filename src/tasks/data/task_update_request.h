#pragma once

#include "task_wire_enums.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The body of a partial change of one task: only the members that are set travel, so one
// request can change a single property without touching the others.
struct TaskUpdateRequest
{
    std::optional<QString> title{};
    std::optional<QString> description{};
    std::optional<QString> projectId{};
    std::optional<QStringList> assigneeIds{};
    std::optional<TaskPriority> priority{};
    std::optional<TaskStatus> status{};
    // As the caller gives it.
    std::optional<QString> dueDate{};
    // Without a due date: sends "due_date" as null, which clears the task's.
    bool clearDueDate = false;
    std::optional<QStringList> labelIds{};

    // Exactly the members that are set; a null only for a cleared due date. An empty text or list
    // is sent as is.
    QJsonObject toJson() const;

    friend bool operator==(const TaskUpdateRequest &, const TaskUpdateRequest &) = default;
};

} // namespace vesk
