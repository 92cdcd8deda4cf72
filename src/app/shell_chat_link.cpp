#include "app/shell_chat_link.h"

#include "shell/shell_view_model.h"

#include <QWindow>

namespace vesk {

ShellChatLink::ShellChatLink(ShellViewModel &shell, AppLifecycle *lifecycle, QWindow *window,
                             QObject *parent)
    : ChatShellLink(parent), shell_(shell), workspace_(shell.currentWorkspaceId()),
      projects_(projects()), user_(currentUser()), onlineMembers_(onlineProjectMemberIds())
{
    connect(&shell_, &ShellViewModel::stateChanged, this, &ShellChatLink::followShell);
    if (lifecycle) {
        lifecycle_ = lifecycle->state();
        connect(lifecycle, &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
            const AppLifecycleState before = std::exchange(lifecycle_, state);
            if (state == AppLifecycleState::resumed && before != AppLifecycleState::resumed)
                Q_EMIT appResumed();
        });
    }
    if (window)
        connect(window, &QWindow::activeChanged, this, [this, window] {
            if (window->isActive())
                Q_EMIT windowFocused();
        });
}

void ShellChatLink::followShell()
{
    const QString now = shell_.currentWorkspaceId();
    if (now != workspace_) {
        const QString previous = std::exchange(workspace_, now);
        Q_EMIT workspaceChanged(previous, now);
    }
    QList<ChatShellProject> projectsNow = projects();
    if (projectsNow != projects_) {
        projects_ = std::move(projectsNow);
        Q_EMIT projectsChanged();
    }
    std::optional<ChatUserModel> userNow = currentUser();
    if (userNow != user_) {
        user_ = std::move(userNow);
        Q_EMIT currentUserChanged();
    }
    QStringList onlineNow = onlineProjectMemberIds();
    if (onlineNow != onlineMembers_) {
        onlineMembers_ = std::move(onlineNow);
        Q_EMIT onlineProjectMembersChanged();
    }
}

QString ShellChatLink::currentUserId() const
{
    const std::optional<UserProfile> &user = shell_.state().currentUser;
    return user ? user->id : QString();
}

std::optional<ChatUserModel> ShellChatLink::currentUser() const
{
    const std::optional<UserProfile> &profile = shell_.state().currentUser;
    if (!profile || profile->id.isEmpty())
        return std::nullopt;
    ChatUserModel user;
    user.id = profile->id;
    user.name = profile->displayName.trimmed();
    user.displayNameText = user.name;
    user.usernameHandle = profile->username;
    user.avatar = profile->avatarUrl.trimmed();
    return user;
}

std::optional<QString> ShellChatLink::currentWorkspaceId() const
{
    const QString id = shell_.currentWorkspaceId();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

QStringList ShellChatLink::workspaceIds() const
{
    QStringList ids;
    for (const WorkspaceModel &workspace : shell_.state().workspaces)
        ids.append(workspace.id);
    return ids;
}

QList<ChatShellProject> ShellChatLink::projects() const
{
    QList<ChatShellProject> list;
    for (const ProjectModel &project : shell_.state().projects)
        list.append({project.id, project.name, project.description.value_or(QString()),
                     project.icon.value_or(QString()),
                     project.color ? project.color->name(QColor::HexRgb) : QString(),
                     project.createdAt, project.updatedAt});
    return list;
}

std::optional<ChatShellProject> ShellChatLink::selectedProject() const
{
    const std::optional<ProjectModel> &selected = shell_.state().selectedProject;
    if (!selected)
        return std::nullopt;
    return ChatShellProject{selected->id, selected->name};
}

QStringList ShellChatLink::onlineProjectMemberIds() const
{
    QStringList ids;
    for (const AppProjectMember &member : shell_.state().selectedProjectMembers) {
        if (!member.online)
            continue;
        if (!member.id.isEmpty())
            ids.append(member.id);
        if (member.userId && !member.userId->isEmpty())
            ids.append(*member.userId);
    }
    return ids;
}

void ShellChatLink::selectProject(const QString &projectId)
{
    shell_.selectProjectById(projectId);
}

void ShellChatLink::clearSelectedProject()
{
    shell_.clearSelectedProject();
}

} // namespace vesk
