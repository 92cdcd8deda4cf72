/*
 * Decides whether a chat, mail or project action may go on from one workspace's permissions, and
 * sends an info toast when the answer is no. The ensure methods get their workspace from
 * workspaceOf and let the action pass when there is none. moduleTarget builds on the mail check
 * and the coming-soon notice to turn a module id into a route. The provider at the end ties the
 * checks to the window's shell state and toasts.
 */
#include "shell_guards.h"

#include "core/navigation/sidebar_module_item.h"
#include "shell_services.h"
#include "shell_view_model.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

std::optional<WorkspaceModel>
ShellGuards::workspaceOf(const std::optional<WorkspaceModel> &given) const
{
    // A given workspace wins without a look at the shell, so one that is not current can be
    // checked too.
    if (given)
        return given;
    try {
        return deps_.currentWorkspace ? deps_.currentWorkspace() : std::nullopt;
    } catch (...) {
        // A shell state that cannot be read means no known workspace, not a refusal.
        return std::nullopt;
    }
}

bool ShellGuards::ensureCanUseChat(const std::optional<WorkspaceModel> &workspace) const
{
    const std::optional<WorkspaceModel> current = workspaceOf(workspace);
    if (!current || current->permissions.canChat)
        return true;
    deps_.showInfoToast(QStringLiteral("workspace.permissions.chat_denied"));
    return false;
}

bool ShellGuards::ensureCanUseMail(const std::optional<WorkspaceModel> &workspace) const
{
    const std::optional<WorkspaceModel> current = workspaceOf(workspace);
    if (!current)
        return true;
    // The plan can only take mail away: with canMail set and the plan inactive the answer is still
    // no. An unset function counts as a plan that is not inactive.
    const bool planInactive = deps_.isMailPlanInactive && deps_.isMailPlanInactive(current->id);
    if (!planInactive && current->permissions.canMail)
        return true;
    showComingSoonToast();
    return false;
}

bool ShellGuards::ensureCanManageProjects(bool showToast,
                                          const std::optional<WorkspaceModel> &workspace) const
{
    const std::optional<WorkspaceModel> current = workspaceOf(workspace);
    if (!current || current->permissions.canManageProjects)
        return true;
    // The flag silences only the toast; the answer stays false.
    if (showToast)
        deps_.showInfoToast(QStringLiteral("workspace.permissions.manage_projects_denied"));
    return false;
}

void ShellGuards::showComingSoonToast() const
{
    deps_.showInfoToast(QString::fromLatin1(SidebarModuleItem::kComingSoonKey));
}

QString ShellGuards::moduleTarget(const QString &moduleId) const
{
    const std::optional<SidebarModuleItem> item = findSidebarModule(moduleId);
    // An unknown id ends here without a toast, unlike the two cases below.
    if (!item)
        return {};
    if (item->isComingSoon()) {
        showComingSoonToast();
        return {};
    }
    // A failed mail check has already shown its notice, so the empty route needs no second one.
    if (item->id == QLatin1String("mail") && !ensureCanUseMail())
        return {};
    return item->route;
}

const Provider<ShellGuards> shellGuardsProvider{
    QStringLiteral("shellGuardsProvider"), [](ProviderContainer &c) {
        ShellServices &services = c.read(shellServicesProvider);
        ShellViewModel *shell = &c.read(shellViewModelProvider);
        // The lambdas keep the shell's pointer and the services' reference, so both must outlive
        // the guards. The mail plan function is copied now and must be set before this provider is
        // read, while showToast is looked up at each notice.
        return std::make_shared<ShellGuards>(ShellGuards::Dependencies{
            [shell] { return shell->state().currentWorkspace; }, services.isMailPlanInactive,
            [&services](const QString &key) {
                if (services.showToast)
                    services.showToast(key, ColorRole::Info);
            }});
    }};

} // namespace vesk
