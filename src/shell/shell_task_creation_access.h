#pragma once

#include "tasks/create/task_creation_shell_access.h"

#include <QPointer>

namespace vesk {

class ShellViewModel;
struct UserProfile;

// Task creation's view of the window's shell, read at each call: the current workspace, the
// signed-in user as a task person, the selected project and the project list.
class ShellTaskCreationAccess : public TaskCreationShellAccess
{
public:
    explicit ShellTaskCreationAccess(ShellViewModel &shell);

    std::optional<QString> currentWorkspaceId() const override;
    std::optional<TaskUser> currentUser() const override;
    std::optional<QString> selectedProjectId() const override;
    QList<ProjectModel> projects() const override;
    QList<TaskUser> selectedProjectMembers() const override;

    // The user as a task person: the full name (first and last, else the display name) as name
    // and display name, the username and "@" with it as handle, the avatar.
    static TaskUser personOf(const UserProfile &user);

private:
    QPointer<ShellViewModel> shell_;
};

} // namespace vesk
