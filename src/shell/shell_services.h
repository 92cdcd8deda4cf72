#pragma once

#include "app_lifecycle.h"
#include "core/app/app_clock.h"
#include "core/providers/provider_container.h"
#include "core/records/user_profile.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace vesk {

class ApiClient;
class ConnectivityService;
class LocalCacheService;
class ReleaseGate;
class SecureStorageService;
class TranslationService;

// What the shell's state, heartbeat and refresh use of the session and the window: the
// window's start fills it; tests fill it with their own services and a clock of their own.
struct ShellServices
{
    ApiClient &api;
    ReleaseGate &gate;
    ConnectivityService &connectivity;
    SecureStorageService &storage;
    LocalCacheService &cache;
    const TranslationService &translations;
    // The live signed-in flag of the window's sign-in flow.
    std::function<bool()> isSignedIn{};
    // The sign-in flow's prompt for an incomplete profile; none: no prompt.
    std::function<void(const UserProfile &)> promptProfileCompletion{};
    // Drops a picture address from the image cache; none: nothing to drop.
    std::function<void(const QString &)> evictImage{};
    std::shared_ptr<AppClock> clock = AppClock::system();
    QPointer<AppLifecycle> lifecycle{};
    // The modules' forced reloads that a full refresh runs side by side after the shell's own
    // load.
    std::vector<std::function<QCoro::Task<>()>> moduleReloads{};
    // The mail step of a full refresh, run once the module reloads have ended; none: no mail.
    std::function<QCoro::Task<>()> mailReload{};
    // Shows a toast of a translation key in the window, in a ColorRole's look; none: no toasts.
    std::function<void(const QString &key, int colorRole)> showToast{};
    // Whether the mail module found a workspace's mail plan inactive; none: never known.
    std::function<bool(const QString &workspaceId)> isMailPlanInactive{};
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<ShellServices> shellServicesProvider;

} // namespace vesk
