#pragma once

#include "projects/project_model.h"
#include "tasks/data/task_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// What task creation reads of the window's shell, once per use and never watched: the current
// workspace, the signed-in user as a task person, the selected project and the project list.
// The shell sits above this module, so it implements this over its own state; tests give
// their own.
class TaskCreationShellAccess
{
public:
    virtual ~TaskCreationShellAccess() = default;

    // None when there is no current workspace (a blank id included).
    virtual std::optional<QString> currentWorkspaceId() const = 0;
    // The signed-in user: id, name and display name the full name, username, the username
    // with a leading "@" as handle, the avatar. None when nobody is signed in.
    virtual std::optional<TaskUser> currentUser() const = 0;
    virtual std::optional<QString> selectedProjectId() const = 0;
    virtual QList<ProjectModel> projects() const = 0;
    // The selected project's members as task people, each under its user id (name, avatar);
    // members without a user id are left out.
    virtual QList<TaskUser> selectedProjectMembers() const { return {}; }
};

} // namespace vesk
