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
    std::optional<QStringList> labelIds{};

    // Exactly the members that are set; never a null. An empty text or list is sent as is.
    QJsonObject toJson() const;

    friend bool operator==(const TaskUpdateRequest &, const TaskUpdateRequest &) = default;
};

} // namespace vesk
