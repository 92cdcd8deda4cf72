#include "app/shell_ai_link.h"

#include "core/network/connectivity_service.h"
#include "desktop/release/app_release_view_model.h"
#include "shell/shell_view_model.h"

namespace vesk {

namespace {

QString selectedProjectId(const ShellViewModel &shell)
{
    const std::optional<ProjectModel> &project = shell.state().selectedProject;
    return project ? project->id : QString();
}

} // namespace

ShellAiLink::ShellAiLink(ShellViewModel &shell, ConnectivityService &connectivity,
                         AppReleaseViewModel *release, QObject *parent)
    : AiShellLink(parent), shell_(shell), connectivity_(connectivity), release_(release),
      workspace_(shell.currentWorkspaceId()), project_(selectedProjectId(shell)),
      approved_(startupCheckApproved())
{
    connect(&shell_, &ShellViewModel::stateChanged, this, &ShellAiLink::followShell);
    if (release_)
        connect(release_, &AppReleaseViewModel::stateChanged, this, [this] {
            const bool now = startupCheckApproved();
            if (now != std::exchange(approved_, now))
                Q_EMIT startupCheckApprovedChanged(now);
        });
}

void ShellAiLink::followShell()
{
    const QString workspace = shell_.currentWorkspaceId();
    if (workspace != workspace_) {
        const QString previous = std::exchange(workspace_, workspace);
        Q_EMIT workspaceChanged(previous, workspace);
    }
    const QString project = selectedProjectId(shell_);
    if (project != project_) {
        project_ = project;
        Q_EMIT selectedProjectChanged(project);
    }
}

std::optional<QString> ShellAiLink::currentWorkspaceId() const
{
    const QString id = shell_.currentWorkspaceId();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

QStringList ShellAiLink::workspaceIds() const
{
    QStringList ids;
    for (const WorkspaceModel &workspace : shell_.state().workspaces)
        ids.append(workspace.id);
    return ids;
}

std::optional<ProjectModel> ShellAiLink::selectedProject() const
{
    return shell_.state().selectedProject;
}

std::optional<AiSignedInUser> ShellAiLink::currentUser() const
{
    const std::optional<UserProfile> &user = shell_.state().currentUser;
    if (!user)
        return std::nullopt;
    return AiSignedInUser{user->id, user->displayName, user->avatarUrl};
}

void ShellAiLink::selectProject(const ProjectModel &project)
{
    shell_.selectProject(project);
}

void ShellAiLink::selectProjectById(const QString &projectId, const ProjectModel &fallback)
{
    shell_.selectProjectById(projectId, fallback);
}

bool ShellAiLink::isOffline() const
{
    return connectivity_.isOffline();
}

bool ShellAiLink::startupCheckApproved() const
{
    return !release_ || release_->isStartupApproved();
}

} // namespace vesk
