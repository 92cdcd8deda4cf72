/*
 * Lets the projects side read the window's shell state and run its project operations without
 * owning the shell. Reads go to the state at each call and fall back to empty values once the
 * shell is destroyed. The operations await the shell's own coroutines; without a shell the project
 * ones throw and the member ones answer false. Shell state changes and refresh progress both come
 * out as the one changed signal.
 */
#include "shell_project_access.h"

#include "app_refresh_progress.h"
#include "shell_view_model.h"

#include <stdexcept>

namespace vesk {

ShellProjectAccess::ShellProjectAccess(ShellViewModel &shell, AppRefreshProgress *refresh,
                                       QObject *parent)
    : ProjectShellAccess(parent), shell_(&shell), refresh_(refresh)
{
    // Passed on whatever part of the state changed, so a listener has to read again what it needs.
    connect(&shell, &ShellViewModel::stateChanged, this, &ProjectShellAccess::changed);
    // isLoading also depends on the refresh, so its progress must signal too; otherwise listeners
    // would keep a stale loading flag.
    if (refresh)
        connect(refresh, &AppRefreshProgress::inProgressChanged, this,
                &ProjectShellAccess::changed);
}

ShellViewModel &ShellProjectAccess::shell() const
{
    // The operations call this inside their coroutine bodies, so the exception is kept in the task
    // and reaches the caller at its co_await, not at the call.
    if (!shell_)
        throw std::logic_error("the window's shell has gone");
    return *shell_;
}

QString ShellProjectAccess::currentWorkspaceId() const
{
    return shell_ ? shell_->currentWorkspaceId() : QString();
}

QList<ProjectModel> ShellProjectAccess::projects() const
{
    return shell_ ? shell_->state().projects : QList<ProjectModel>();
}

bool ShellProjectAccess::isLoading() const
{
    // Either one is enough: a shell that has finished loading still reads as loading while the
    // refresh runs. A destroyed shell or refresh counts as not loading.
    return (shell_ && shell_->state().isLoading) || (refresh_ && refresh_->inProgress());
}

std::optional<QString> ShellProjectAccess::selectedProjectId() const
{
    if (!shell_ || !shell_->state().selectedProject)
        return std::nullopt;
    return shell_->state().selectedProject->id;
}

QList<AppProjectMember> ShellProjectAccess::selectedProjectMembers() const
{
    return shell_ ? shell_->state().selectedProjectMembers : QList<AppProjectMember>();
}

QString ShellProjectAccess::currentUserId() const
{
    // An empty id stands both for a destroyed shell and for nobody signed in.
    if (!shell_ || !shell_->state().currentUser)
        return {};
    return shell_->state().currentUser->id;
}

bool ShellProjectAccess::managesCurrentWorkspace() const
{
    // With no known workspace the answer is no, the opposite of ShellGuards, which lets actions
    // pass in that case.
    if (!shell_ || !shell_->state().currentWorkspace)
        return false;
    const WorkspaceModel &workspace = *shell_->state().currentWorkspace;
    return workspace.isOwner() || workspace.isManager;
}

// The project is taken by value, so it lives in the coroutine's frame and does not depend on the
// caller's copy while the update is awaited.
QCoro::Task<> ShellProjectAccess::updateProject(ProjectModel project, bool serverFirst)
{
    co_await shell().updateProject(std::move(project), serverFirst);
}

QCoro::Task<> ShellProjectAccess::togglePinProject(ProjectModel project)
{
    co_await shell().togglePinProject(std::move(project), std::nullopt);
}

QCoro::Task<ProjectModel> ShellProjectAccess::createProject(QString name,
                                                            std::optional<QString> description,
                                                            QString iconName,
                                                            std::optional<QColor> color)
{
    // The arguments are not moved from: they stay in this coroutine's frame until the awaited call
    // has ended, so references to them hold that long.
    const ProjectModel project = co_await shell().createProject(name, description, iconName, color);
    co_return project;
}

QCoro::Task<> ShellProjectAccess::deleteProject(QString projectId)
{
    co_await shell().deleteProject(std::move(projectId));
}

QCoro::Task<> ShellProjectAccess::selectProject(ProjectModel project)
{
    co_await shell().selectProject(std::move(project));
}

// A window whose shell has gone has no members to change: the change did not go through.
QCoro::Task<bool> ShellProjectAccess::inviteSelectedProjectMember(QString identifier,
                                                                  std::optional<QString> jobTitle,
                                                                  AppProjectMemberRole role)
{
    if (!shell_)
        co_return false;
    // shell_ is checked only before the await. After it only the local result is used, so a shell
    // destroyed in the meantime is not touched here; the other member operations keep to the same
    // order.
    const bool done = co_await shell_->inviteProjectMember(identifier, jobTitle, role);
    co_return done;
}

QCoro::Task<bool> ShellProjectAccess::removeSelectedProjectMember(QString memberId)
{
    if (!shell_)
        co_return false;
    const bool done = co_await shell_->removeProjectMember(memberId);
    co_return done;
}

QCoro::Task<bool> ShellProjectAccess::updateSelectedProjectMember(
    QString memberId, std::optional<AppProjectMemberRole> role, std::optional<QString> jobTitle)
{
    if (!shell_)
        co_return false;
    const bool done = co_await shell_->updateProjectMember(memberId, role, jobTitle);
    co_return done;
}

QCoro::Task<bool> ShellProjectAccess::refreshSelectedProjectMembers()
{
    if (!shell_)
        co_return false;
    const bool done = co_await shell_->refreshProjectMembers();
    co_return done;
}

} // namespace vesk
