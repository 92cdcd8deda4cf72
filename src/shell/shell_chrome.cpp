/*
 * Gives the shell's views one object to ask about connectivity and loading, and to start a refresh
 * or a guarded action. State is read from the services on each call, and their signals are merged
 * into two: connectivityChanged and busyChanged. refreshWithToast() adds the sign-in checks and
 * the result message around the app-wide refresh, while the remaining actions are handed to the
 * guards.
 */
#include "shell_chrome.h"

#include "app_refresh_progress.h"
#include "app_refresh_service.h"
#include "core/network/connectivity_service.h"
#include "shell_guards.h"
#include "shell_services.h"
#include "shell_view_model.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

ShellChrome::ShellChrome(Dependencies dependencies, QObject *parent)
    : QObject(parent), deps_(std::move(dependencies))
{
    // The services are used by reference and must outlive this object. A check starting or ending
    // is reported as connectivityChanged, not busyChanged, so a view that counts checking as busy
    // has to follow both.
    ConnectivityService *connectivity = &deps_.connectivity;
    connect(connectivity, &ConnectivityService::isOfflineChanged, this,
            &ShellChrome::connectivityChanged);
    connect(connectivity, &ConnectivityService::isCheckingChanged, this,
            &ShellChrome::connectivityChanged);
    connect(connectivity, &ConnectivityService::isVpnActiveChanged, this,
            &ShellChrome::connectivityChanged);
    connect(&deps_.progress, &AppRefreshProgress::inProgressChanged, this,
            &ShellChrome::busyChanged);
    // Sent on any state change of the view model, so busyChanged means "read again", not that
    // loading has changed.
    connect(&deps_.shell, &ShellViewModel::stateChanged, this, &ShellChrome::busyChanged);
}

bool ShellChrome::offline() const
{
    return deps_.connectivity.isOffline();
}

bool ShellChrome::checking() const
{
    return deps_.connectivity.isChecking();
}

bool ShellChrome::vpnActive() const
{
    return deps_.connectivity.isVpnActive();
}

bool ShellChrome::refreshInProgress() const
{
    return deps_.progress.inProgress();
}

bool ShellChrome::shellLoading() const
{
    return deps_.shell.isLoading();
}

QCoro::Task<bool> ShellChrome::refreshWithToast()
{
    // An empty isSignedIn hook counts as signed in. The lambda captures this, so after a wait it
    // may be called only once the object is known to exist.
    const auto signedIn = [this] { return !deps_.isSignedIn || deps_.isSignedIn(); };
    // Signed out the refresh "succeeds" with nothing done; that is no refresh to report.
    if (!signedIn())
        co_return false;
    QPointer<ShellChrome> self(this);
    const bool refreshed = co_await deps_.refresher.refreshAllAppData();
    // The order matters: self is tested before signedIn() touches members. A user who signed out
    // during the refresh gets no toast, but the caller still receives the result.
    if (!self || !signedIn())
        co_return refreshed;
    if (deps_.showToast) {
        if (refreshed)
            deps_.showToast(QStringLiteral("shell.refreshed"), ColorRole::Success);
        else
            deps_.showToast(QStringLiteral("common.network_error"), ColorRole::Error);
    }
    co_return refreshed;
}

QCoro::Task<bool> ShellChrome::checkConnection()
{
    // No member is used after this wait, so no QPointer is needed here.
    const bool reached = co_await deps_.connectivity.checkNow();
    co_return reached;
}

// Search has no action of its own yet and shows the same notice as showComingSoon().
void ShellChrome::search()
{
    showComingSoon();
}

void ShellChrome::showComingSoon()
{
    deps_.guards.showComingSoonToast();
}

bool ShellChrome::ensureCanUseChat()
{
    return deps_.guards.ensureCanUseChat();
}

bool ShellChrome::ensureCanUseMail()
{
    return deps_.guards.ensureCanUseMail();
}

bool ShellChrome::ensureCanManageProjects(bool showToast)
{
    return deps_.guards.ensureCanManageProjects(showToast);
}

QString ShellChrome::moduleTarget(const QString &moduleId)
{
    return deps_.guards.moduleTarget(moduleId);
}

const Provider<ShellChrome> shellChromeProvider{
    QStringLiteral("shellChromeProvider"), [](ProviderContainer &c) {
        ShellServices &services = c.read(shellServicesProvider);
        // The dependencies are filled by position, so this order must match the fields of
        // Dependencies.
        return std::make_shared<ShellChrome>(ShellChrome::Dependencies{
            services.connectivity, c.read(appRefreshProgressProvider),
            c.read(shellViewModelProvider), c.read(appRefreshProvider), c.read(shellGuardsProvider),
            services.isSignedIn, services.showToast});
    }};

} // namespace vesk
