#pragma once

#include "tasks/feed/task_feed_shell_access.h"

#include <QPointer>

namespace vesk {

class ShellViewModel;

// The task list's view of the window's shell: the current workspace, the selected project,
// the signed-in user, the workspace's projects by id, and selecting or clearing a project.
class ShellTaskFeedAccess : public TaskFeedShellAccess
{
    Q_OBJECT

public:
    explicit ShellTaskFeedAccess(ShellViewModel &shell, QObject *parent = nullptr);

    std::optional<QString> currentWorkspaceId() const override;
    std::optional<QString> selectedProjectId() const override;
    std::optional<QString> currentUserId() const override;
    std::optional<TaskProjectBadge> projectBadge(const QString &projectId) const override;
    QList<TaskProjectPick> activeProjects() const override;
    void selectProject(const QString &projectId) override;
    void clearSelectedProject() override;

private:
    QPointer<ShellViewModel> shell_;
};

} // namespace vesk
