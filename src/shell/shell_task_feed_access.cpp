/*
 * Supplies the task feed with ids, project badges and a list of projects to pick from, all read
 * from the window's shell state, and passes selecting and clearing a project back to the shell.
 * Badges and picks share lookOf, so a project looks the same in both. Once the shell is destroyed,
 * reads give none or an empty list and the two commands do nothing.
 */
#include "shell_task_feed_access.h"

#include "shell_view_model.h"

namespace vesk {

ShellTaskFeedAccess::ShellTaskFeedAccess(ShellViewModel &shell, QObject *parent)
    : TaskFeedShellAccess(parent), shell_(&shell)
{
    connect(&shell, &ShellViewModel::stateChanged, this, &TaskFeedShellAccess::changed);
}

std::optional<QString> ShellTaskFeedAccess::currentWorkspaceId() const
{
    if (!shell_ || !shell_->state().currentWorkspace)
        return std::nullopt;
    const QString id = shell_->state().currentWorkspace->id;
    // Blank ids are reported as no workspace, so callers need not test the text themselves.
    return id.trimmed().isEmpty() ? std::nullopt : std::optional(id);
}

std::optional<QString> ShellTaskFeedAccess::selectedProjectId() const
{
    if (!shell_ || !shell_->state().selectedProject)
        return std::nullopt;
    return shell_->state().selectedProject->id;
}

std::optional<QString> ShellTaskFeedAccess::currentUserId() const
{
    // Only a truly empty id counts as nobody; unlike the workspace id, it is not trimmed.
    if (!shell_ || !shell_->state().currentUser || shell_->state().currentUser->id.isEmpty())
        return std::nullopt;
    return shell_->state().currentUser->id;
}

namespace {

TaskProjectBadge lookOf(const ProjectModel &project)
{
    // A missing icon or colour becomes an empty string.
    return {project.name, project.icon.value_or(QString()),
            project.color ? project.color->name() : QString()};
}

} // namespace

std::optional<TaskProjectBadge> ShellTaskFeedAccess::projectBadge(const QString &projectId) const
{
    if (!shell_)
        return std::nullopt;
    // Archived projects are searched too, so their tasks still get a badge, although
    // activeProjects does not offer them.
    for (const ProjectModel &project : shell_->state().projects)
        if (project.id == projectId)
            return lookOf(project);
    return std::nullopt;
}

QList<TaskProjectPick> ShellTaskFeedAccess::activeProjects() const
{
    QList<TaskProjectPick> picks;
    if (!shell_)
        return picks;
    for (const ProjectModel &project : shell_->state().projects)
        if (!project.isArchived())
            picks.append({project.id, lookOf(project)});
    return picks;
}

void ShellTaskFeedAccess::selectProject(const QString &projectId)
{
    // The shell selects a project it holds at once and looks up one it does not.
    if (shell_)
        shell_->selectProjectById(projectId);
}

void ShellTaskFeedAccess::clearSelectedProject()
{
    // With nothing selected the shell is not called, so a needless clear sets off no work there.
    if (shell_ && shell_->state().selectedProject)
        shell_->clearSelectedProject();
}

} // namespace vesk
