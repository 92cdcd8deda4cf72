/*
 * Adapts the shell view model, the connectivity service, the refresh service and a sign-out
 * callback to the one WorkspaceShellAccess interface. Reads copy the wanted part out of the
 * shell's current state on each call, so nothing is cached here that could go stale. Changes are
 * forwarded to the shell, and its stateChanged signal comes back out as changed. The shell,
 * connectivity and refresher are tested before each use, and a missing one gives an empty, false
 * or do-nothing answer, except when a workspace is to be created.
 */
#include "shell_workspace_access.h"

#include "app_refresh_service.h"
#include "core/network/connectivity_service.h"
#include "shell_view_model.h"

namespace vesk {

namespace {

// A shell that has gone (the window is closing) answers like one without workspaces.
const ShellState &emptyState()
{
    // Static because callers get a reference; it also lets the getters' conditional pick between
    // two references and copy one member, not the whole state.
    static const ShellState empty;
    return empty;
}

} // namespace

ShellWorkspaceAccess::ShellWorkspaceAccess(ShellViewModel &shell, ConnectivityService &connectivity,
                                           AppRefreshService &refresher,
                                           std::function<QCoro::Task<>()> signOut, QObject *parent)
    : WorkspaceShellAccess(parent), shell_(&shell), connectivity_(&connectivity),
      refresher_(&refresher), signOut_(std::move(signOut))
{
    // Both sources feed the same signal, so a listener can't tell which one moved and has to read
    // again what it shows.
    connect(&shell, &ShellViewModel::stateChanged, this, &WorkspaceShellAccess::changed);
    connect(&connectivity, &ConnectivityService::isOfflineChanged, this,
            &WorkspaceShellAccess::changed);
}

std::optional<WorkspaceModel> ShellWorkspaceAccess::currentWorkspace() const
{
    return (shell_ ? shell_->state() : emptyState()).currentWorkspace;
}

QList<WorkspaceModel> ShellWorkspaceAccess::workspaces() const
{
    return (shell_ ? shell_->state() : emptyState()).workspaces;
}

QList<WorkspaceInvitation> ShellWorkspaceAccess::pendingInvitations() const
{
    return (shell_ ? shell_->state() : emptyState()).pendingInvitations;
}

std::optional<UserProfile> ShellWorkspaceAccess::currentUser() const
{
    return (shell_ ? shell_->state() : emptyState()).currentUser;
}

QString ShellWorkspaceAccess::lastError() const
{
    // An empty string stands both for no error and for a shell that has gone.
    return shell_ ? shell_->error() : QString();
}

void ShellWorkspaceAccess::updateWorkspace(const WorkspaceModel &workspace)
{
    if (shell_)
        shell_->updateWorkspace(workspace);
}

QCoro::Task<> ShellWorkspaceAccess::leaveWorkspace(QString workspaceId)
{
    // Without a shell the task completes normally, so completion alone doesn't prove that the
    // workspace was left; the shell's own failure passes through to the awaiting caller.
    if (shell_)
        co_await shell_->leaveWorkspace(workspaceId);
}

QCoro::Task<> ShellWorkspaceAccess::deleteWorkspace(QString workspaceId)
{
    if (shell_)
        co_await shell_->deleteWorkspace(workspaceId);
}

QCoro::Task<WorkspaceModel>
ShellWorkspaceAccess::createWorkspace(QString name, std::optional<QString> description,
                                      QStringList memberIdentifiers)
{
    // There is no model to hand back here, so this fails; being in a coroutine, the exception
    // reaches the caller when the task is awaited.
    if (!shell_)
        throw std::logic_error("the window's shell has gone");
    const WorkspaceModel created =
        co_await shell_->createWorkspace(name, description, memberIdentifiers);
    co_return created;
}

QCoro::Task<bool> ShellWorkspaceAccess::acceptInvitation(QString workspaceId)
{
    if (!shell_)
        co_return false;
    const bool accepted = co_await shell_->acceptInvitation(workspaceId);
    co_return accepted;
}

QCoro::Task<bool> ShellWorkspaceAccess::declineInvitation(QString workspaceId)
{
    if (!shell_)
        co_return false;
    const bool declined = co_await shell_->declineInvitation(workspaceId);
    co_return declined;
}

QCoro::Task<> ShellWorkspaceAccess::signOut()
{
    // Calling an empty std::function would throw, so without a callback this ends quietly.
    if (signOut_)
        co_await signOut_();
}

bool ShellWorkspaceAccess::isOffline() const
{
    // A missing connectivity service counts as online.
    return connectivity_ && connectivity_->isOffline();
}

QCoro::Task<bool> ShellWorkspaceAccess::refreshAllAppData()
{
    if (!refresher_)
        co_return false;
    const bool refreshed = co_await refresher_->refreshAllAppData();
    co_return refreshed;
}

} // namespace vesk
