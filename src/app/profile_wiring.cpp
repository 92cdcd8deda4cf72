#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "core/app/liveness.h"
#include "core/navigation/app_router.h"
#include "core/navigation/navigation_history_view_model.h"
#include "core/providers/core_providers.h"
#include "profile/profile_screens.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "ui_kit/overlays/app_toasts.h"
#include "ui_kit/theme/app_colors.h"
#include "workspaces/data/shell_repository_provider.h"

#include <QQmlEngine>
#include <QQuickView>

namespace vesk::app {

// The profile screens over this window's shell and the account repository: the sessions
// list, the profile and logout dialogs; they follow the shell's user, the settings'
// calendar and the connection.
void WindowScope::makeProfileScreens(QQuickView *window, SessionServices &services)
{
    // A dialog's avatar change goes on after its dialog closed, and may end after this window
    // (an extra one deletes itself on close): each call finds the window first, and does
    // nothing once it is gone.
    const QPointer<WindowScope> self(this);
    ProfileShellAccess access;
    access.currentUser = [self]() -> std::optional<UserProfile> {
        if (!self)
            return std::nullopt;
        return self->shell->state().currentUser;
    };
    access.updateCurrentUser = [self](const UserProfile &user) {
        if (self)
            self->shell->updateCurrentUser(user);
    };
    access.evictImage =
        [self, evict = container.read(shellServicesProvider).evictImage](const QString &address) {
            if (self && evict)
                evict(address);
        };
    access.fetchUserProfile = [self]() -> QCoro::Task<UserProfile> {
        if (!self)
            throw ObjectGone();
        auto fetching = self->container.read(shellRepositoryProvider).getCurrentUser();
        UserProfile user = co_await std::move(fetching);
        co_return user;
    };
    access.signOut = [self] { return signOutIn(self); };
    access.resetHistory = [self] {
        if (self)
            self->container.read(navigationHistoryProvider).reset();
    };
    access.showSignIn = [self] {
        if (self)
            self->router->go(QStringLiteral("/login"));
    };
    auto toast = [window](const QString &text, bool success) {
        static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
        if (auto *toasts = window->engine()->singletonInstance<AppToasts *>(toastsType))
            toasts->show(text, success ? ColorRole::Success : ColorRole::Error);
    };
    profileScreens = std::make_unique<ProfileScreens>(repository, std::move(access),
                                                      processBasics().translations, toast);
    ProfileScreens *screens = profileScreens.get();
    screens->setCalendarSystem(int(settings.state().calendarSystem));
    QObject::connect(&settings, &AppSettingsNotifier::stateChanged, screens, [this, screens] {
        screens->setCalendarSystem(int(settings.state().calendarSystem));
    });
    screens->setOffline(services.connectivity.isOffline());
    QObject::connect(
        &services.connectivity, &ConnectivityService::isOfflineChanged, screens,
        [screens, &services] { screens->setOffline(services.connectivity.isOffline()); });
    screens->shellChanged();
    QObject::connect(shell, &ShellViewModel::stateChanged, screens,
                     [screens] { screens->shellChanged(); });
}

QCoro::Task<> WindowScope::reloadSessionsIn(QPointer<WindowScope> scope)
{
    if (!scope || !scope->profileScreens)
        co_return;
    SessionsViewModel *sessions = scope->profileScreens->sessions();
    if (sessions->hasLoaded())
        co_await sessions->loadSessions(true);
}

} // namespace vesk::app
