#pragma once

#include "projects/project_shell_access.h"

#include <QPointer>

namespace vesk {

class AppRefreshProgress;
class ShellViewModel;

// The projects view model's view of the window's shell: the current workspace, the project
// list and the shell's project operations.
class ShellProjectAccess : public ProjectShellAccess
{
    Q_OBJECT

public:
    // With the window's refresh progress, a full refresh counts as loading too.
    explicit ShellProjectAccess(ShellViewModel &shell, AppRefreshProgress *refresh = nullptr,
                                QObject *parent = nullptr);

    QString currentWorkspaceId() const override;
    QList<ProjectModel> projects() const override;
    bool isLoading() const override;
    std::optional<QString> selectedProjectId() const override;
    QList<AppProjectMember> selectedProjectMembers() const override;
    QString currentUserId() const override;
    bool managesCurrentWorkspace() const override;
    QCoro::Task<> updateProject(ProjectModel project, bool serverFirst) override;
    QCoro::Task<> togglePinProject(ProjectModel project) override;
    QCoro::Task<ProjectModel> createProject(QString name, std::optional<QString> description,
                                            QString iconName, std::optional<QColor> color) override;
    QCoro::Task<> deleteProject(QString projectId) override;
    QCoro::Task<> selectProject(ProjectModel project) override;
    QCoro::Task<bool> inviteSelectedProjectMember(QString identifier,
                                                  std::optional<QString> jobTitle,
                                                  AppProjectMemberRole role) override;
    QCoro::Task<bool> removeSelectedProjectMember(QString memberId) override;
    QCoro::Task<bool> updateSelectedProjectMember(QString memberId,
                                                  std::optional<AppProjectMemberRole> role,
                                                  std::optional<QString> jobTitle) override;
    QCoro::Task<bool> refreshSelectedProjectMembers() override;

private:
    // The shell, or a failure when the window's shell has gone.
    ShellViewModel &shell() const;

    QPointer<ShellViewModel> shell_;
    QPointer<AppRefreshProgress> refresh_;
};

} // namespace vesk
