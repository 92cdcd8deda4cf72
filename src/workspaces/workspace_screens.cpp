/*
 * Makes the controllers behind the workspace dialogs and screens and answers whether a dialog may
 * open. The factory methods hand over the same services bundle and parent the result to the view
 * that asked. Both permission checks read that bundle too and, when they refuse, show a toast
 * before returning false, so the caller only has to stop.
 */
#include "workspace_screens.h"

#include "people_directory.h"
#include "ui_kit/theme/app_colors.h"
#include "workspace_shell_access.h"
#include "workspaces/create/create_workspace_form.h"
#include "workspaces/management/workspace_management_controller.h"
#include "workspaces/onboarding/workspace_onboarding_controller.h"

namespace vesk {

namespace {

template <typename T> T *ownedBy(T *object)
{
    // QML may otherwise take over a parentless object returned from an invokable and
    // garbage-collect it while C++ still uses it; the explicit mark leaves its lifetime to C++.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

} // namespace

WorkspaceScreens::WorkspaceScreens(WorkspaceScreenServices services, PeopleDirectory *directory,
                                   QString webHost, QObject *parent)
    : QObject(parent), services_(std::move(services)), directory_(directory),
      webHost_(std::move(webHost))
{}

WorkspaceShellAccess *WorkspaceScreens::shell() const
{
    return &services_.shell;
}

WorkspaceManagementController *WorkspaceScreens::newManagement(int tab, QObject *owner)
{
    // The number comes from QML, so it is clamped before the cast: anything below Settings becomes
    // Settings, anything above Wallet becomes Wallet.
    const auto asked =
        WorkspaceManagementController::Tab(qBound(int(WorkspaceManagementController::Settings), tab,
                                                  int(WorkspaceManagementController::Wallet)));
    return ownedBy(new WorkspaceManagementController(services_, asked, owner));
}

CreateWorkspaceForm *WorkspaceScreens::newCreateForm(QObject *owner)
{
    return ownedBy(new CreateWorkspaceForm(services_, owner));
}

void WorkspaceScreens::setCalendar(int calendar)
{
    // Without this check, setting the same value again would make each bound view work out its
    // dates anew.
    if (calendar == calendar_)
        return;
    calendar_ = calendar;
    Q_EMIT calendarChanged();
}

WorkspaceOnboardingController *WorkspaceScreens::newOnboarding(QObject *owner)
{
    return ownedBy(new WorkspaceOnboardingController(services_, owner));
}

bool WorkspaceScreens::mayOpenManagement(int tab) const
{
    if (WorkspaceManagementController::isComingSoon(WorkspaceManagementController::Tab(tab),
                                                    services_.billingTabsAvailable)) {
        services_.toastKey("sidebar.coming_soon", ColorRole::Info);
        return false;
    }
    return true;
}

void WorkspaceScreens::setBillingTabsAvailable(bool available)
{
    services_.billingTabsAvailable = available;
}

bool WorkspaceScreens::ensureCanManageWorkspaceSettings() const
{
    const auto current = services_.shell.currentWorkspace();
    if (!current || current->isManager)
        return true;
    services_.toastKey("workspace.permissions.settings_denied", ColorRole::Info);
    return false;
}

} // namespace vesk
