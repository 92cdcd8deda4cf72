#include "ai/screens/ai_screens.h"
#include "app/ai_wiring.h"
#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "core/network/connectivity_service.h"
#include "shell/app_refresh_progress.h"
#include "shell/app_refresh_service.h"
#include "shell/menus/app_menu_actions.h"
#include "shell/shell_view_model.h"

namespace vesk::app {

// What the AI pages show of the window: the signed-in user, the web address of copied
// links, the connection and the calendar of dates.
void WindowScope::followForAi(AiScreens &screens)
{
    screens.setWebAddress(AppMenuActions::buildWebsite());
    const auto followShell = [this, &screens] {
        const ShellState &state = shell->state();
        screens.setWorkspaceId(state.currentWorkspace ? state.currentWorkspace->id : QString());
        screens.setShellLoading(state.isLoading);
        QVariantMap user;
        if (const std::optional<UserProfile> &me = state.currentUser)
            user = {{QStringLiteral("id"), me->id},
                    {QStringLiteral("name"), me->displayName},
                    {QStringLiteral("handle"), me->username},
                    {QStringLiteral("avatar"), me->avatarUrl}};
        screens.setUser(user);
    };
    followShell();
    QObject::connect(shell, &ShellViewModel::stateChanged, &screens, followShell);
    ConnectivityService &connectivity = sessionServices().connectivity;
    screens.setOffline(connectivity.isOffline());
    QObject::connect(&connectivity, &ConnectivityService::isOfflineChanged, &screens,
                     [&screens, &connectivity] { screens.setOffline(connectivity.isOffline()); });
    AppRefreshProgress &progress = container.read(appRefreshProgressProvider);
    screens.setRefreshing(progress.inProgress());
    QObject::connect(&progress, &AppRefreshProgress::inProgressChanged, &screens,
                     [&screens, &progress] { screens.setRefreshing(progress.inProgress()); });
    screens.setRefreshAll(
        [this] { return container.read(appRefreshProvider).refreshAllAppData(); });
    screens.setCalendar(int(settings.state().calendarSystem));
    QObject::connect(&settings, &AppSettingsNotifier::stateChanged, &screens, [this, &screens] {
        screens.setCalendar(int(settings.state().calendarSystem));
    });
}

} // namespace vesk::app
