/*
 * Gives task creation the workspace, people and projects held in the window's shell state. The
 * signed-in user goes through personOf and the project members through a loop of their own, so
 * both arrive as TaskUser. Once the shell is destroyed the answers are none or empty lists.
 */
#include "shell_task_creation_access.h"

#include "shell_view_model.h"

namespace vesk {

ShellTaskCreationAccess::ShellTaskCreationAccess(ShellViewModel &shell) : shell_(&shell) {}

std::optional<QString> ShellTaskCreationAccess::currentWorkspaceId() const
{
    if (!shell_ || !shell_->state().currentWorkspace)
        return std::nullopt;
    const QString id = shell_->state().currentWorkspace->id;
    // An id of spaces only counts as no workspace.
    return id.trimmed().isEmpty() ? std::nullopt : std::optional(id);
}

TaskUser ShellTaskCreationAccess::personOf(const UserProfile &user)
{
    // The outer trim drops the joining space when a part is blank: "Ana" and "" give "Ana". Two
    // blank parts give an empty name, which brings in the display name below.
    QString name =
        (user.firstName.trimmed() + QLatin1Char(' ') + user.lastName.trimmed()).trimmed();
    if (name.isEmpty())
        name = user.displayName;
    TaskUser person{.id = user.id, .name = name, .displayName = name};
    // Without a username both fields stay unset, so a lone "@" cannot become a handle.
    if (!user.username.isEmpty()) {
        person.username = user.username;
        person.usernameHandle = QLatin1Char('@') + user.username;
    }
    if (!user.avatarUrl.isEmpty())
        person.avatarUrl = user.avatarUrl;
    return person;
}

std::optional<TaskUser> ShellTaskCreationAccess::currentUser() const
{
    // A profile with an empty id counts as nobody, so a returned person has an id.
    if (!shell_ || !shell_->state().currentUser || shell_->state().currentUser->id.isEmpty())
        return std::nullopt;
    return personOf(*shell_->state().currentUser);
}

std::optional<QString> ShellTaskCreationAccess::selectedProjectId() const
{
    if (!shell_ || !shell_->state().selectedProject)
        return std::nullopt;
    return shell_->state().selectedProject->id;
}

QList<ProjectModel> ShellTaskCreationAccess::projects() const
{
    return shell_ ? shell_->state().projects : QList<ProjectModel>{};
}

QList<TaskUser> ShellTaskCreationAccess::selectedProjectMembers() const
{
    QList<TaskUser> people;
    if (!shell_)
        return people;
    for (const AppProjectMember &member : shell_->state().selectedProjectMembers) {
        // Members without a user id are left out, so the result can be shorter than the shell's
        // member list.
        if (!member.userId || member.userId->isEmpty())
            continue;
        TaskUser person{
            .id = *member.userId, .name = member.fullName, .displayName = member.fullName};
        person.avatar = member.avatar;
        people.append(person);
    }
    return people;
}

} // namespace vesk
