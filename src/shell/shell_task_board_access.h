#pragma once

#include "tasks/board/task_board_shell_access.h"

#include <QPointer>

namespace vesk {

class ShellGuards;
class ShellViewModel;

// The board's view of the window's shell: the current workspace and selected project, the
// list-editing inputs, the manage-projects check with its notice, and selecting a project.
class ShellTaskBoardAccess : public TaskBoardShellAccess
{
    Q_OBJECT

public:
    ShellTaskBoardAccess(ShellViewModel &shell, const ShellGuards &guards,
                         QObject *parent = nullptr);

    std::optional<QString> currentWorkspaceId() const override;
    std::optional<QString> selectedProjectId() const override;
    bool workspaceCanManageProjects() const override;
    std::optional<QString> selectedProjectRole() const override;
    bool ensureCanManageProjects() override;
    void selectProject(const QString &projectId) override;

private:
    QPointer<ShellViewModel> shell_;
    const ShellGuards &guards_;
};

} // namespace vesk
