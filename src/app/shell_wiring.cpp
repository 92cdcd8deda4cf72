#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/project_ai_chat_view_model.h"
#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "core/navigation/app_router.h"
#include "core/providers/core_providers.h"
#include "core/providers/engine_services.h"
#include "core/storage/local_cache_service.h"
#include "desktop/desktop_window_service.h"
#include "desktop/main_window_close_handler.h"
#include "desktop/menu/native_menu_channel.h"
#include "desktop/notifications/notification_opener.h"
#include "desktop/notifications/notification_service.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/tray/desktop_tray_service.h"
#include "desktop/window_service_provider.h"
#include "mail/mail_counts_provider.h"
#include "mail/mail_notifiers.h"
#include "mail/mailbox_notifier.h"
#include "shell/header/module_header_model.h"
#include "shell/layout/shell_layout.h"
#include "shell/menus/app_menu_actions.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "shell/sidebar/shell_sidebar_model.h"
#include "tasks/data/task_workspace.h"
#include "tasks/feed/task_badge_count.h"
#include "tasks/feed/task_feed_view_model.h"

#include <QDesktopServices>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

namespace vesk::app {

// The app menu's and the settings sheet's actions for this window, lent to its engine
// before the root view loads. Exit runs the window's quit sequence (flush, then quit).
void WindowScope::attachAppMenu(QQuickView *window, WindowService *service,
                                MainWindowCloseHandler *closing)
{
    AppMenuActions::Hooks hooks;
    hooks.openNewWindow = [service] { service->openNewWindow(); };
    hooks.quit = [closing = QPointer<MainWindowCloseHandler>(closing)] {
        if (closing)
            closing->requestQuit();
    };
    hooks.website = AppMenuActions::buildWebsite();
    hooks.openInBrowser = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    hooks.showShortcuts = [this] { desktopRequests.requestShortcuts(); };
    hooks.checkForUpdates = [this] {
        if (release)
            release->checkForUpdates();
    };
    hooks.syncNativeMenu = [this](const DesktopMenuState &state) {
        if (nativeMenu)
            nativeMenu->syncMenuState(state);
    };
    hooks.updateTrayMenu = [this](bool) {
        if (tray)
            tray->updateContextMenu();
    };
    makeNativeMenu(service);
    appMenu =
        std::make_unique<AppMenuActions>(settings, processBasics().translations, std::move(hooks));
    EngineServices::of(window->engine()).lend(*appMenu);
}

void WindowScope::followNotificationsInNativeMenu()
{
    if (nativeMenu)
        nativeMenu->followNotificationsSetting();
}

// The main layout's models, over this window's router, shell state and window service.
// The settings' start-up steps run once the layout first shows.
void WindowScope::attachLayout(WindowService *service)
{
    ShellLayout::Hooks hooks;
    hooks.openNewWindow = [service] { service->openNewWindow(); };
    hooks.snapToTopHalf = [service] { service->snapToTopHalf(); };
    hooks.snapToBottomHalf = [service] { service->snapToBottomHalf(); };
    hooks.showShortcuts = [this] { desktopRequests.requestShortcuts(); };
    hooks.createTask = [this](std::optional<QString> projectId) {
        openCreateTask(projectId.value_or(QString()), {}, {},
                       [this] { router->go(QStringLiteral("/tasks")); });
    };
    hooks.startNewAiConversation = [this] {
        container.read(aiChatViewModelProvider).startNewConversation();
    };
    hooks.exitApplication = [service] { quitApplication(*service); };
    hooks.startupServices = [this, service] {
        settings.runStartupPermissionSteps();
        layoutStarted(service);
    };
    layout = std::make_unique<ShellLayout>(container, std::move(hooks));
}

// The native application menu's channel. No native side exists on the platforms this
// program ships for: the state it sends finds no receiver.
void WindowScope::makeNativeMenu(WindowService *service)
{
    NativeMenuChannel::Hooks hooks;
    hooks.goBack = [this] { router->back(); };
    hooks.goForward = [this] { router->forward(); };
    hooks.showShortcuts = [this] { desktopRequests.requestShortcuts(); };
    hooks.showAbout = [this] { desktopRequests.requestAbout(); };
    hooks.checkForUpdates = [this] {
        if (release)
            release->checkForUpdates();
    };
    nativeMenu = std::make_unique<NativeMenuChannel>(
        *service, settings, processBasics().translations, container.readShared(appLoggerProvider),
        std::move(hooks));
}

// The main layout is on screen: clicked notifications open their target from now on, and
// one that came before (or started the program) is opened after this frame.
void WindowScope::layoutStarted(WindowService *service)
{
    // The shell's start: the current workspace's task list loads silently and the tasks
    // badge counts, so that the module's count is known before the list is opened. Without
    // a workspace yet, the list loads when the shell gets one.
    // The AI conversation list and the chat's rooms load too, silently, so that the header's
    // chat pill and the AI pages have them before they open. The inbox made here starts its
    // own first load; one that the window already made loads again.
    if (currentWorkspaceId(container)) {
        container.read(projectAiChatViewModelProvider).loadInitialData();
        if (container.exists(chatInboxViewModelProvider))
            container.read(chatInboxViewModelProvider).loadRooms(true, false, true);
        else
            container.read(chatInboxViewModelProvider);
    }
    TaskFeedViewModel &feed = container.read(taskFeedViewModelProvider);
    if (currentWorkspaceId(container))
        feed.ensureFeedLoaded(true);
    container.read(taskBadgeCountProvider);
    linkModuleCounts();
    if (!notificationsHere)
        return;
    NotificationService &notifications = *notificationsHere;
    auto opener = std::make_shared<NotificationOpener>(NotificationOpener::Hooks{
        [self = QPointer<WindowScope>(this)] { return self && self->layout; },
        [service] {
            service->restore();
            service->show();
            service->focus();
        },
        [this](const QString &module) { shell->selectModule(module); },
        // The chat's room view model takes the room from the location when it opens.
        {},
        [this](const QString &location) { router->go(location); }});
    tapHandlerKey =
        notifications.setTapHandler([opener](const QString &payload) { opener->open(payload); });
    notifications.takePendingLaunchPayload([this, opener](const QString &payload) {
        QTimer::singleShot(0, this, [opener, payload] { opener->open(payload); });
    });
    startNotificationsSocket();
    rearmTaskReminders();
    flushCacheOnSwitches();
}

void WindowScope::linkModuleCounts()
{
    if (!layout || chatCountsLinked)
        return;
    // Reading the inbox here would make it and load the rooms at every start.
    ChatInboxViewModel *inbox = container.exists(chatInboxViewModelProvider)
                                    ? &container.read(chatInboxViewModelProvider)
                                    : nullptr;
    chatCountsLinked = inbox != nullptr;
    LocalCacheService *cache = &container.read(shellServicesProvider).cache;
    layout->sidebar()->setLiveSources(
        {inbox, &container.read(taskBadgeCountProvider),
         container.read(mailServicesProvider).counts.get(),
         [cache](const QString &badgeKey, const QString &moduleId, int count) {
             cache->setModuleBadge(badgeKey, moduleId, count);
         }});
    layout->header()->setChatInbox(inbox);
}

// The cache writes behind the event loop; when the workspace or the signed-in user changes,
// what the previous one left pending is written and synced at once (not awaited), so that a
// switch never leaves it to the next quiet moment.
void WindowScope::flushCacheOnSwitches()
{
    const auto follow = [this] {
        const std::optional<QString> workspace = currentWorkspaceId(container);
        const bool signedIn = auth.isAuthenticated();
        if (workspace == flushedWorkspace && signedIn == flushedSignedIn)
            return;
        const bool first = !flushedWorkspace && !flushedSignedIn;
        flushedWorkspace = workspace;
        flushedSignedIn = signedIn;
        if (!first)
            sessionServices().cache.flush();
    };
    follow();
    QObject::connect(shell, &ShellViewModel::stateChanged, this, follow);
    QObject::connect(&auth, &AuthViewModel::stateChanged, this, follow);
}

} // namespace vesk::app
