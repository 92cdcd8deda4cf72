#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/providers/core_providers.h"
#include "core/storage/app_settings_file.h"
#include "desktop/notifications/notification_service.h"
#include "desktop/notifications/notifications_socket_service.h"
#include "shell/shell_view_model.h"

namespace vesk::app {

// The main instance's notifications socket follows the signed-in user of this window.
void WindowScope::startNotificationsSocket()
{
    if (notificationsSocket || !notificationsHere)
        return;
    SessionServices &services = sessionServices();
    NotificationService *notifications = notificationsHere;
    NotificationsSocketSettings socket;
    socket.backendAddress = [] { return backendBaseUrl(); };
    socket.accessToken = [storage = &services.storage] { return storage->getAccessToken(); };
    socket.notificationsEnabled = [log = services.logger] {
        return NotificationService::isEnabledIn(readAppSettingsFile(*log));
    };
    socket.ensureNotificationsReady = [notifications] {
        return notifications->ensureInitialized();
    };
    socket.showNotification = [notifications](const QString &id, const QString &title,
                                              const QString &body, const QString &payload) {
        notifications->showNotification(id, title, body, payload);
    };
    socket.logger = container.readShared(appLoggerProvider);
    notificationsSocket = std::make_unique<NotificationsSocketService>(std::move(socket));
    const auto userId = [this]() -> std::optional<QString> {
        const std::optional<UserProfile> &user = shell->state().currentUser;
        if (!user || !auth.isAuthenticated())
            return std::nullopt;
        return user->id;
    };
    followedUser = userId();
    notificationsSocket->connectUser(followedUser);
    const auto follow = [this, userId] {
        const std::optional<QString> now = userId();
        if (now == followedUser)
            return;
        followedUser = now;
        notificationsSocket->connectUser(now);
    };
    QObject::connect(shell, &ShellViewModel::stateChanged, this, follow);
    QObject::connect(&auth, &AuthViewModel::stateChanged, this, follow);
}

} // namespace vesk::app
