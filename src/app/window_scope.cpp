#include "app/window_scope.h"
#include "ai/quick_prompt/quick_ai_prompt_coordinator.h"
#include "ai/quick_prompt/quick_prompt_hand_over.h"
#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/ai_screens.h"
#include "ai/screens/project_ai_chat_view_model.h"
#include "app/ai_wiring.h"
#include "app/chat_wiring.h"
#include "app/mail_wiring.h"
#include "app/media_wiring.h"
#include "app/session_wiring.h"
#include "app/task_wiring.h"
#include "app/theme_setting_wiring.h"
#include "app/window_chat_ai_link.h"
#include "app/window_wiring.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/page/chat_ai_attachment_loader.h"
#include "chat/screens/page/chat_screens.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "core/app/app_environment.h"
#include "core/app/bootstrap.h"
#include "core/navigation/app_router.h"
#include "core/navigation/navigation_history_view_model.h"
#include "core/network/api_client.h"
#include "core/providers/core_providers.h"
#include "core/storage/folder_removal.h"
#include "desktop/hotkey/desktop_global_hotkey_service.h"
#include "desktop/menu/native_menu_channel.h"
#include "desktop/notifications/notification_service.h"
#include "desktop/notifications/notifications_socket_service.h"
#include "desktop/release/app_auto_update_service.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/startup/platform_launch_at_startup.h"
#include "desktop/tray/desktop_tray_service.h"
#include "desktop/window_service_provider.h"
#include "mail/mail_gate.h"
#include "mail/mail_notifiers.h"
#include "mail/screens/mail_screens.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"
#include "media/media_session.h"
#include "plugins/plugin_registrar.h"
#include "profile/profile_screens.h"
#include "projects/project_screens.h"
#include "projects/projects_view_model.h"
#include "shell/app_refresh_progress.h"
#include "shell/layout/shell_layout.h"
#include "shell/menus/app_menu_actions.h"
#include "shell/shell_chrome.h"
#include "shell/shell_project_access.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "shell/shell_workspace_access.h"
#include "shell/workspace_heartbeat_service.h"
#include "tasks/board/task_board_screen_model.h"
#include "tasks/board/task_board_view_model.h"
#include "tasks/create/task_creation_view_model.h"
#include "tasks/detail/task_detail_notifier.h"
#include "tasks/feed/task_feed_view_model.h"
#include "tasks/list/task_list_screen_model.h"
#include "tasks/reminders/timed_task_reminder_notifications.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_toasts.h"
#include "ui_kit/theme/theme_palette.h"
#include "workspaces/data/dio_shell_repository.h"
#include "workspaces/data/shell_repository_provider.h"
#include "workspaces/people_directory.h"
#include "workspaces/workspace_screens.h"

#include <QPointer>
#include <QQmlEngine>
#include <QThread>

namespace vesk::app {

WindowScope::WindowScope(QQuickView *window, SessionServices &services,
                         std::vector<ProviderOverride> overrides,
                         std::vector<std::shared_ptr<ProviderObserver>> observers, bool signedIn)
    : QObject(window),
      container(withWindow(this, window, services, std::move(overrides)), std::move(observers)),
      repository(services.api, services.storage, services.cache, services.connectivity,
                 processBasics().translations),
      auth(repository, services.storage, container.read(appLoggerProvider), signedIn, shellHooks()),
      watcher(&services.storage, container.readShared(appLoggerProvider),
              {[this] { return auth.state().isAuthenticated; }, [this] { auth.signOut(true); }}),
      settings([notifications =
                    services.notifications.get()] { return notifications->ensureInitialized(); },
               container.readShared(appLoggerProvider), platformLaunchAtStartup()),
      theme(ThemePalette::forEngine(window->engine()), &processBasics().colorScheme)
{
    // Every window follows the settings file, so a theme chosen in one window (or process)
    // switches all of them.
    settings.followFile();
    followThemeSetting(settings, theme);
    // A blocked gate (maintenance, a required or running update) stops this window's
    // heartbeat; it starts again with the shell once the gate lets traffic through.
    QObject::connect(&services.gate, &ReleaseGate::statusChanged, this, [this, &services] {
        if (services.gate.status() == ReleaseGateStatus::blocked)
            container.read(workspaceHeartbeatProvider).stop();
    });
    // A refused token refresh ends this window's session locally; the client outlives an
    // extra window, so the action checks that this scope is still there.
    configureAuth(services, [self = QPointer<WindowScope>(this)] {
        if (self)
            self->auth.signOut(true);
    });
    watcher.start(window);
    // The backend reachable again: the signed-in user is read afresh (the newest window's
    // scope answers; one that has gone does nothing).
    services.connectivity.setOnRecoveredOnline(
        [self = QPointer<WindowScope>(this)] { return resyncProfileIn(self); });
    media = &MediaWiring::attachWindow(window, services.api, services.cache,
                                       processBasics().networkImages);
    // The router follows the sign-in flow: a finished sign-in starts it over at "/ai",
    // a sign-out (here or in another process) at "/login".
    router = &container.read(appRouterProvider);
    router->setSignedIn(auth.isAuthenticated());
    releaseMemoryAfterNavigation(router, window, this);
    // Queued: the sign-in page finishes its own success step (history reset, toast) while
    // it is still shown, before the router's turn takes it away.
    QObject::connect(
        &auth, &AuthViewModel::stateChanged, this,
        [this] { router->setSignedIn(auth.isAuthenticated()); }, Qt::QueuedConnection);
    // The shell starts from the caches now and, when signed in, loads on the next turn.
    lifecycle.followWindow(window);
    shell = &container.read(shellViewModelProvider);
    chrome = &container.read(shellChromeProvider);
    // The mail gate: a current workspace whose mail plan is recorded inactive, or whose
    // permissions forbid mail, keeps the router out of mail. "/board" goes to a project's
    // board.
    router->setGuards(
        {[this, &services] {
             const std::optional<WorkspaceModel> current = shell->state().currentWorkspace;
             return isMailBlocked(current ? std::optional(current->id) : std::nullopt,
                                  current && current->permissions.canMail, services.cache);
         },
         [this] { return TaskWiring::boardTarget(container); }});
    // A new signed-in user starts every mailbox and letter over.
    MailWiring::followShell(*shell, container.read(mailNotifiersProvider));
    makeWorkspaceScreens(window);
    makeProfileScreens(window, services);
    makeMailScreens(window, services);
}

// A start decided by the session flag: protected storage has the last word. A session
// whose token cannot be read ends locally, as a sign-out in another process would.
QCoro::Task<> WindowScope::confirmSessionIn(QPointer<WindowScope> scope)
{
    if (!scope)
        co_return;
    const bool confirmed = co_await sessionServices().storage.confirmRecordedSession();
    if (!confirmed && scope && scope->auth.isAuthenticated())
        co_await scope->auth.signOut(true);
}

// A start without a recorded session came up on the sign-in page; protected storage may
// still hold one (a state file lost, or written before the flag existed). Found, the window
// takes it up with the cached user, as a start that knew of it would have, unless the
// person has begun signing in meanwhile.
QCoro::Task<> WindowScope::adoptStoredSessionIn(QPointer<WindowScope> scope)
{
    if (!scope || !scope->auth.canAdoptSession())
        co_return;
    SessionServices &services = sessionServices();
    const bool found = co_await services.storage.hasAuthenticatedSession();
    if (!found || !scope)
        co_return;
    const std::optional<QJsonObject> cached = co_await services.storage.loadCachedUser();
    if (!scope || !scope->auth.canAdoptSession())
        co_return;
    const std::optional<UserProfile> user = profileOf(toPreloadedUser(cached));
    if (user)
        services.cache.claimForUser(user->id);
    scope->shell->startOverFromCache();
    scope->auth.adoptSession(user);
}

QCoro::Task<> WindowScope::signOutIn(QPointer<WindowScope> scope)
{
    if (scope)
        co_await scope->auth.signOut(false);
}

QCoro::Task<> WindowScope::resyncProfileIn(QPointer<WindowScope> scope)
{
    if (scope)
        co_await scope->auth.resyncProfile();
}

// What the root view needs of this scope, beside the window's own settings.
QVariantMap WindowScope::rootProperties(bool isSecondaryWindow, const QString &appName) const
{
    return {
        {QStringLiteral("isSecondaryWindow"), isSecondaryWindow},
        {QStringLiteral("release"), QVariant::fromValue<QObject *>(release)},
        {QStringLiteral("updates"), QVariant::fromValue<QObject *>(updates)},
        {QStringLiteral("appName"), appName},
        {QStringLiteral("testMode"), isTestMode()},
        {QStringLiteral("router"), QVariant::fromValue<QObject *>(router)},
        {QStringLiteral("shell"), QVariant::fromValue<QObject *>(shell)},
        {QStringLiteral("chrome"), QVariant::fromValue<QObject *>(chrome)},
        {QStringLiteral("workspaceScreens"),
         QVariant::fromValue<QObject *>(workspaceScreens.get())},
        {QStringLiteral("profileScreens"), QVariant::fromValue<QObject *>(profileScreens.get())},
        {QStringLiteral("projectScreens"), QVariant::fromValue<QObject *>(projectScreens.get())},
        {QStringLiteral("mailScreens"), QVariant::fromValue<QObject *>(mailScreens.get())},
        {QStringLiteral("chatScreens"), QVariant::fromValue<QObject *>(chatScreens.get())},
        {QStringLiteral("aiScreens"), QVariant::fromValue<QObject *>(aiScreens.get())},
        {QStringLiteral("layout"), QVariant::fromValue<QObject *>(layout.get())},
        {QStringLiteral("desktop"),
         QVariant::fromValue<QObject *>(const_cast<DesktopRequests *>(&desktopRequests))},
        {QStringLiteral("auth"),
         QVariant::fromValue<QObject *>(const_cast<AuthViewModel *>(&auth))}};
}

// What the sign-in flow asks of the shell; called only once the scope is built.
AuthFlowHooks WindowScope::shellHooks()
{
    return {[this](const UserProfile &user) { shell->updateCurrentUser(user); },
            [this] {
                shell->loadInitialData();
                // The worker a sign-out ended is started again, hidden, for this user.
                if (quickPrompt)
                    quickPrompt->prewarmSubWindow();
            },
            [this] { container.read(workspaceHeartbeatProvider).stop(); }, [this] { endSession(); },
            []() -> QCoro::Task<> { return removeUserFiles(); }};
}

// The sign-out's first step in this window (and for the process's shared services): every
// socket of the session closes, every request still under way is cancelled, and every
// per-user state in memory starts from nothing. Runs before the session store is cleared,
// so that nothing later can use the signed-out user's token or store what it brings.
void WindowScope::endSession()
{
    SessionServices &services = sessionServices();
    services.api.cancelSessionRequests();
    if (notificationsSocket)
        notificationsSocket->connectUser(std::nullopt);
    followedUser.reset();
    if (container.exists(chatRoomViewModelProvider))
        container.read(chatRoomViewModelProvider).reset(false);
    if (container.exists(chatInboxViewModelProvider))
        container.read(chatInboxViewModelProvider).endSession();
    if (container.exists(aiChatViewModelProvider))
        container.read(aiChatViewModelProvider).endSession();
    if (container.exists(projectAiChatViewModelProvider))
        container.read(projectAiChatViewModelProvider).endSession();
    if (container.exists(taskFeedViewModelProvider))
        container.read(taskFeedViewModelProvider).endSession();
    if (container.exists(taskDetailProvider))
        container.read(taskDetailProvider).endSession();
    if (container.exists(taskCreationViewModelProvider))
        container.read(taskCreationViewModelProvider).endSession();
    if (profileScreens)
        profileScreens->sessions()->endSession();
    // The quick prompt's worker holds what this user typed there and the files they added:
    // it ends, so that the next user's hotkey shows none of it.
    if (quickPrompt)
        quickPrompt->endSession();
    // The window's downloads and the pictures held in memory: the next user sees none of them.
    if (media) {
        media->downloads().endSession();
        media->bytes().clearMemory();
    }
    // The shell's reset reaches everything that follows it: mail drops its mailboxes and
    // letters (and their sockets), the projects and the badges their workspace.
    shell->resetForSignOut();
    // Reminders armed for the user who leaves never show to the next one. Cancelled once the
    // shell holds no user, so that no change of its state on the way re-arms them.
    if (services.taskReminderTimers)
        services.taskReminderTimers->cancelAll();
    rearmedFor.clear();
    container.read(navigationHistoryProvider).reset();
    // The process's in-memory copies; the chat's and the AI's caches follow the signal.
    services.cache.clear();
}

// The user's files, after the session store is cleared: the cache folder (records,
// attachment bytes) and the picture cache, off the GUI thread.
QCoro::Task<> WindowScope::removeUserFiles()
{
    QThread *pictures = FolderRemoval::prepare(imageCacheFolder());
    if (processBasics().networkImages)
        processBasics().networkImages->forgetAll();
    co_await sessionServices().cache.removeUserData();
    co_await FolderRemoval::run(pictures);
    // Attachments a quick prompt handed over and the main window never took in.
    co_await FolderRemoval::removeInBackground(QuickPromptHandOver::folder());
}

std::vector<ProviderOverride> WindowScope::withWindow(WindowScope *scope, QQuickView *window,
                                                      SessionServices &services,
                                                      std::vector<ProviderOverride> overrides)
{
    overrides.push_back(bindWindowPlugins(plugins::PluginRegistrar::forEngine(window->engine())));
    overrides.push_back(overrideWith<ShellRepository>(
        shellRepositoryProvider,
        [&services, scope = QPointer<WindowScope>(scope)](
            ProviderContainer &c) -> std::shared_ptr<ShellRepository> {
            auto repository = std::make_shared<DioShellRepository>(
                services.api, services.storage, services.cache, services.connectivity,
                processBasics().translations, c.readShared(appLoggerProvider));
            // The window's profile fetch and the shell's user read share one request.
            repository->setRunningProfileFetch([scope]() -> DioShellRepository::ProfileFlight {
                return scope ? scope->repository.profileFetchInFlight() : nullptr;
            });
            return repository;
        }));
    // The chat's sockets and inbox: the session's token, this window's shell and lifecycle.
    for (ProviderOverride &chat : ChatWiring::overrides(
             []() -> ChatSessionServices & { return chatSessionServices(); },
             {window, &scope->lifecycle, [] { return backendBaseUrl(); }, AppClock::system()}))
        overrides.push_back(std::move(chat));
    // The AI view models: the session's repositories, this window's shell, the device's
    // connectivity and the process's start-up release check.
    for (ProviderOverride &ai :
         AiWiring::overrides([]() -> AiSessionServices & { return aiSessionServices(); },
                             {&services.connectivity, &services.release}))
        overrides.push_back(std::move(ai));
    // Mail's view models over the session's repository, counters and plan flags.
    for (ProviderOverride &mail : MailWiring::overrides(
             []() -> MailSessionServices & { return mailSessionServices(); }, AppClock::system()))
        overrides.push_back(std::move(mail));
    // The task repository, the current workspace and the board's way to the shell.
    for (ProviderOverride &tasks :
         TaskWiring::overrides([]() -> TaskSessionServices & { return taskSessionServices(); }))
        overrides.push_back(std::move(tasks));
    // The projects view model's way to the window's shell (made on first read).
    overrides.push_back(overrideWith<ProjectShellAccess>(
        projectShellAccessProvider,
        [](ProviderContainer &c) -> std::shared_ptr<ProjectShellAccess> {
            return std::make_shared<ShellProjectAccess>(c.read(shellViewModelProvider),
                                                        &c.read(appRefreshProgressProvider));
        }));
    // Read first at the end of the scope's constructor, when everything named is built.
    overrides.push_back(overrideWith<ShellServices>(
        shellServicesProvider, [scope, window, &services](ProviderContainer &) {
            auto shell = std::make_shared<ShellServices>(
                ShellServices{services.api, services.gate, services.connectivity, services.storage,
                              services.cache, processBasics().translations});
            shell->isSignedIn = [scope] { return scope->auth.isAuthenticated(); };
            shell->promptProfileCompletion = [scope](const UserProfile &user) {
                scope->auth.promptProfileCompletion(user);
            };
            shell->lifecycle = &scope->lifecycle;
            // A picture replaced by another address (a new avatar) leaves the picture cache.
            shell->evictImage = [](const QString &address) {
                if (const auto &images = processBasics().networkImages)
                    images->remove(QUrl(address));
            };
            // The mail step of the full refresh, after every other reload: the current
            // workspace's mailbox, or its counters when no mailbox was opened.
            shell->mailReload = [scope]() -> QCoro::Task<> {
                if (scope->shell)
                    co_await MailWiring::refresh(scope->shell,
                                                 &scope->container.read(mailNotifiersProvider));
            };
            // The full refresh reloads the chat's room list and the room that is open, where
            // the window has shown the chat.
            shell->moduleReloads.push_back([scope]() -> QCoro::Task<> {
                if (scope->container.exists(chatInboxViewModelProvider))
                    co_await scope->container.read(chatInboxViewModelProvider)
                        .loadRooms(true, true, true);
            });
            shell->moduleReloads.push_back([scope]() -> QCoro::Task<> {
                if (!scope->container.exists(chatRoomViewModelProvider))
                    co_return;
                ChatRoomViewModel &room = scope->container.read(chatRoomViewModelProvider);
                if (!room.roomId().isEmpty())
                    co_await room.loadMessages(true);
            });
            // The full refresh reloads the task boards of the selected project, where the window
            // has shown a board.
            shell->moduleReloads.push_back([scope]() -> QCoro::Task<> {
                if (!scope->shell || !scope->container.exists(taskBoardViewModelProvider))
                    co_return;
                const std::optional<ProjectModel> &project = scope->shell->state().selectedProject;
                std::optional<QString> projectId;
                if (project)
                    projectId = project->id;
                co_await scope->container.read(taskBoardViewModelProvider)
                    .loadBoards(std::move(projectId), true);
            });
            shell->isMailPlanInactive = [&services](const QString &workspaceId) {
                return services.cache.mailPlanStatus(workspaceId);
            };
            // The full refresh loads the task list of the current workspace (silently).
            shell->moduleReloads.push_back([scope]() -> QCoro::Task<> {
                if (scope->shell)
                    co_await scope->container.read(taskFeedViewModelProvider)
                        .ensureFeedLoaded(true);
            });
            // The full refresh reads the AI history and the open conversation again.
            shell->moduleReloads.push_back(
                [scope]() { return AiWiring::refresh(scope->container); });
            // The full refresh reloads the sessions list once it has been shown.
            shell->moduleReloads.push_back(
                [scope = QPointer<WindowScope>(scope)] { return reloadSessionsIn(scope); });
            // The window's own toast slot: the engine's toasts singleton.
            shell->showToast = [window](const QString &key, int colorRole) {
                static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
                if (auto *toasts = window->engine()->singletonInstance<AppToasts *>(toastsType))
                    toasts->showTranslated(key, colorRole);
            };
            return shell;
        }));
    return overrides;
}

WindowScope::~WindowScope()
{
    if (notificationsHere)
        notificationsHere->clearTapHandler(tapHandlerKey);
}

// Binds the shared HTTP client to the session store; onSessionExpired runs when the
// server refuses a token refresh.
void WindowScope::configureAuth(SessionServices &services, std::function<void()> onSessionExpired)
{
    SecureStorageService *storage = &services.storage;
    services.api.configureAuth({[storage] { return storage->getAccessToken(); },
                                [storage] { return storage->getRefreshToken(); },
                                [storage](QString access, std::optional<QString> refresh) {
                                    return storage->saveTokens(access, refresh);
                                },
                                std::move(onSessionExpired)});
}

} // namespace vesk::app
