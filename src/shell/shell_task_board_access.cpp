/*
 * Answers the task board's questions from the window's shell state and hands its project selection
 * to the shell. Reads go through a QPointer and give none or false once the shell is destroyed.
 * The check with a notice goes to the guards, and shell state changes are passed on as changed.
 */
#include "shell_task_board_access.h"

#include "shell_guards.h"
#include "shell_view_model.h"

namespace vesk {

// The guards are held by plain reference and must outlive this object; only the shell's end is
// noticed.
ShellTaskBoardAccess::ShellTaskBoardAccess(ShellViewModel &shell, const ShellGuards &guards,
                                           QObject *parent)
    : TaskBoardShellAccess(parent), shell_(&shell), guards_(guards)
{
    connect(&shell, &ShellViewModel::stateChanged, this, &TaskBoardShellAccess::changed);
}

std::optional<QString> ShellTaskBoardAccess::currentWorkspaceId() const
{
    if (!shell_ || !shell_->state().currentWorkspace)
        return std::nullopt;
    const QString id = shell_->state().currentWorkspace->id;
    // A blank id counts as no workspace, but an id with spaces around it is returned untrimmed.
    return id.trimmed().isEmpty() ? std::nullopt : std::optional(id);
}

std::optional<QString> ShellTaskBoardAccess::selectedProjectId() const
{
    if (!shell_ || !shell_->state().selectedProject)
        return std::nullopt;
    return shell_->state().selectedProject->id;
}

bool ShellTaskBoardAccess::workspaceCanManageProjects() const
{
    // Silent and stricter than ensureCanManageProjects: without a current workspace this says no,
    // while the guards say yes.
    return shell_ && shell_->state().currentWorkspace &&
           shell_->state().currentWorkspace->permissions.canManageProjects;
}

std::optional<QString> ShellTaskBoardAccess::selectedProjectRole() const
{
    if (!shell_ || !shell_->state().selectedProject)
        return std::nullopt;
    return shell_->state().selectedProject->currentUserRole;
}

bool ShellTaskBoardAccess::ensureCanManageProjects()
{
    return guards_.ensureCanManageProjects();
}

void ShellTaskBoardAccess::selectProject(const QString &projectId)
{
    if (shell_)
        shell_->selectProjectById(projectId);
}

} // namespace vesk
