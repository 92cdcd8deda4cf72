/*
 * Builds the next shell state from the current one and a set of optional changes. copyWith copies
 * the whole state, overwrites the fields that are given and rebuilds the pinned list through
 * pinnedOf when projects are among them.
 */
#include "shell_state.h"

namespace vesk {

ShellState ShellState::copyWith(const Changes &changes) const
{
    ShellState next = *this;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    // The outer optional says whether a change is given, so an inner std::nullopt removes the user
    // while an absent change keeps it.
    if (changes.currentUser)
        next.currentUser = *changes.currentUser;
    if (changes.workspaces)
        next.workspaces = *changes.workspaces;
    if (changes.currentWorkspace)
        next.currentWorkspace = *changes.currentWorkspace;
    // A single optional cannot say "set to none", hence the flag. It is tested after the
    // assignment so that it wins.
    if (changes.clearCurrentWorkspace)
        next.currentWorkspace.reset();
    if (changes.pendingInvitations)
        next.pendingInvitations = *changes.pendingInvitations;
    // With A pinned, B not pinned and C pinned but archived, pinnedProjects becomes just A. The
    // selected project is not adjusted to the new list; that needs its own change.
    if (changes.projects) {
        next.projects = *changes.projects;
        next.pinnedProjects = pinnedOf(next.projects);
    }
    if (changes.selectedProject)
        next.selectedProject = *changes.selectedProject;
    if (changes.clearSelectedProject)
        next.selectedProject.reset();
    if (changes.selectedProjectMembers)
        next.selectedProjectMembers = *changes.selectedProjectMembers;
    if (changes.selectedModule)
        next.selectedModule = *changes.selectedModule;
    if (changes.isSidebarExpanded)
        next.isSidebarExpanded = *changes.isSidebarExpanded;
    if (changes.isPinnedProjectsOpen)
        next.isPinnedProjectsOpen = *changes.isPinnedProjectsOpen;
    if (changes.error)
        next.error = *changes.error;
    if (changes.hasNoWorkspaces)
        next.hasNoWorkspaces = *changes.hasNoWorkspaces;
    return next;
}

QList<ProjectModel> ShellState::pinnedOf(const QList<ProjectModel> &projects)
{
    QList<ProjectModel> pinned;
    for (const ProjectModel &project : projects)
        if (project.isPinned && !project.isArchived())
            pinned.append(project);
    return pinned;
}

} // namespace vesk
