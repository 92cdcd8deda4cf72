#pragma once

#include "task_user.h"

#include <QJsonObject>
#include <QList>

namespace vesk {

// The people a task can be given to: the project's task members and the workspace's members.
struct TaskMembersResponse
{
    QList<TaskUser> members{};
    QList<TaskUser> workspaceMembers{};

    // Missing or null lists are empty; another kind, or an element that is not an object,
    // throws JsonTypeError.
    static TaskMembersResponse fromJson(const QJsonObject &json);

    friend bool operator==(const TaskMembersResponse &, const TaskMembersResponse &) = default;
};

} // namespace vesk
