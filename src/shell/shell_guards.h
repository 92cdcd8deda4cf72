#pragma once

#include "core/providers/provider_container.h"
#include "workspaces/data/workspace_model.h"

#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// The permission checks that stop an action with a notice when the current workspace does not
// allow it, and the coming-soon notice. Each check answers whether the action may go on.
// Without a current workspace (the list is still loading) everything may go on: the server
// refuses what it must, and a user is never told "no" about a workspace not yet known.
class ShellGuards
{
public:
    struct Dependencies
    {
        // The shell state's current workspace, or none.
        std::function<std::optional<WorkspaceModel>()> currentWorkspace;
        // Whether the mail module found the workspace's mail plan inactive; empty: never known.
        std::function<bool(const QString &workspaceId)> isMailPlanInactive{};
        // Shows an info toast of a translation key.
        std::function<void(const QString &key)> showInfoToast;
    };

    explicit ShellGuards(Dependencies dependencies) : deps_(std::move(dependencies)) {}

    // The given workspace, else the shell's current one.
    std::optional<WorkspaceModel> workspaceOf(const std::optional<WorkspaceModel> &given) const;

    bool ensureCanUseChat(const std::optional<WorkspaceModel> &workspace = std::nullopt) const;
    // Mail not allowed is shown as "coming soon", not as a refusal: the plan may simply lack it.
    bool ensureCanUseMail(const std::optional<WorkspaceModel> &workspace = std::nullopt) const;
    bool
    ensureCanManageProjects(bool showToast = true,
                            const std::optional<WorkspaceModel> &workspace = std::nullopt) const;
    void showComingSoonToast() const;

    // Where opening a module of the catalogue leads: its route, or empty after the notice
    // when it is coming soon, when mail is not allowed, or when there is no such module.
    QString moduleTarget(const QString &moduleId) const;

private:
    Dependencies deps_;
};

// One per window, over its shell state and toasts.
extern const Provider<ShellGuards> shellGuardsProvider;

} // namespace vesk
