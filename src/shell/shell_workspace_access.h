#pragma once

#include "workspaces/workspace_shell_access.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>

namespace vesk {

class AppRefreshService;
class ConnectivityService;
class ShellViewModel;

// The workspace screens' view of the window's shell: its state and its workspace operations,
// the backend's reachability and the app's full reload. Signing out belongs to the window's
// sign-in flow, which hands it in.
class ShellWorkspaceAccess : public WorkspaceShellAccess
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's start over its shell")

public:
    ShellWorkspaceAccess(ShellViewModel &shell, ConnectivityService &connectivity,
                         AppRefreshService &refresher, std::function<QCoro::Task<>()> signOut,
                         QObject *parent = nullptr);

    std::optional<WorkspaceModel> currentWorkspace() const override;
    QList<WorkspaceModel> workspaces() const override;
    QList<WorkspaceInvitation> pendingInvitations() const override;
    std::optional<UserProfile> currentUser() const override;
    QString lastError() const override;
    void updateWorkspace(const WorkspaceModel &workspace) override;
    QCoro::Task<> leaveWorkspace(QString workspaceId) override;
    QCoro::Task<> deleteWorkspace(QString workspaceId) override;
    QCoro::Task<WorkspaceModel> createWorkspace(QString name, std::optional<QString> description,
                                                QStringList memberIdentifiers) override;
    QCoro::Task<bool> acceptInvitation(QString workspaceId) override;
    QCoro::Task<bool> declineInvitation(QString workspaceId) override;
    QCoro::Task<> signOut() override;
    bool isOffline() const override;
    QCoro::Task<bool> refreshAllAppData() override;

private:
    QPointer<ShellViewModel> shell_;
    QPointer<ConnectivityService> connectivity_;
    QPointer<AppRefreshService> refresher_;
    std::function<QCoro::Task<>()> signOut_;
};

} // namespace vesk
