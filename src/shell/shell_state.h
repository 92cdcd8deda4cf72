#pragma once

#include "core/records/user_profile.h"
#include "projects/app_project_member.h"
#include "projects/project_model.h"
#include "workspaces/data/workspace_invitation.h"
#include "workspaces/data/workspace_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// What the shell shows: who is signed in, the user's workspaces and the current one, the
// pending invitations, the current workspace's projects and the selected one, the module last
// chosen, the sidebar's two flags and the outcome of the last shell operation. Immutable:
// every change is a copy made by copyWith.
struct ShellState
{
    bool isLoading = true;
    std::optional<UserProfile> currentUser{};
    QList<WorkspaceModel> workspaces{};
    std::optional<WorkspaceModel> currentWorkspace{};
    QList<WorkspaceInvitation> pendingInvitations{};
    QList<ProjectModel> projects{};
    // Always derived from `projects`: copyWith recomputes it whenever projects are given, so
    // no writer can leave the two apart.
    QList<ProjectModel> pinnedProjects{};
    std::optional<ProjectModel> selectedProject{};
    QList<AppProjectMember> selectedProjectMembers{};
    QString selectedModule = QStringLiteral("ai");
    bool isSidebarExpanded = true;
    bool isPinnedProjectsOpen = true;
    std::optional<QString> error{};
    bool hasNoWorkspaces = false;

    struct Changes
    {
        std::optional<bool> isLoading{};
        std::optional<std::optional<UserProfile>> currentUser{};
        std::optional<QList<WorkspaceModel>> workspaces{};
        std::optional<WorkspaceModel> currentWorkspace{};
        std::optional<QList<WorkspaceInvitation>> pendingInvitations{};
        std::optional<QList<ProjectModel>> projects{};
        std::optional<ProjectModel> selectedProject{};
        std::optional<QList<AppProjectMember>> selectedProjectMembers{};
        std::optional<QString> selectedModule{};
        std::optional<bool> isSidebarExpanded{};
        std::optional<bool> isPinnedProjectsOpen{};
        // Absent keeps the text; given as std::nullopt clears it.
        std::optional<std::optional<QString>> error{};
        std::optional<bool> hasNoWorkspaces{};
        // Win over a given current workspace or selected project.
        bool clearCurrentWorkspace = false;
        bool clearSelectedProject = false;
    };

    ShellState copyWith(const Changes &changes) const;

    // The projects whose pin flag is set and which are not archived, in list order.
    static QList<ProjectModel> pinnedOf(const QList<ProjectModel> &projects);
};

} // namespace vesk
