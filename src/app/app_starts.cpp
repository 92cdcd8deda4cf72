#include "app/app_starts.h"
#include "ai/quick_prompt/quick_ai_prompt_coordinator.h"
#include "ai/quick_prompt/quick_prompt_hand_over.h"
#include "ai/quick_prompt/quick_prompt_sub_window.h"
#include "ai/screens/ai_screens.h"
#include "app/ai_wiring.h"
#include "app/chat_wiring.h"
#include "app/media_wiring.h"
#include "app/quick_prompt_wiring.h"
#include "app/record_read_wiring.h"
#include "app/task_wiring.h"
#include "app/theme_setting_wiring.h"
#include "app/window_chat_ai_link.h"
#include "app/window_theme.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_selected_room.h"
#include "chat/screens/page/chat_ai_attachment_loader.h"
#include "chat/screens/page/chat_screens.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "chat/screens/sidebar/chat_sidebar_state.h"

#include "app/mail_wiring.h"
#include "core/app/app_environment.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/app/bootstrap.h"
#include "core/app/process_mode.h"
#include "core/auth/auth_records.h"
#include "core/auth/auth_repository.h"
#include "core/auth/auth_view_model.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/logging/crash_report_client.h"
#include "core/logging/crash_report_log_bridge.h"
#include "core/logging/crash_report_provider_observer.h"
#include "core/logging/crash_reporting.h"
#include "core/navigation/app_router.h"
#include "core/navigation/navigation_history_view_model.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/providers/core_providers.h"
#include "core/providers/engine_services.h"
#include "core/providers/provider_container.h"
#include "core/storage/app_settings_file.h"
#include "core/storage/cross_process_session_watcher.h"
#include "core/storage/folder_removal.h"
#include "core/storage/json_file.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/off_thread.h"
#include "core/storage/pending_writes_flush.h"
#include "core/storage/secure_storage_service.h"
#include "desktop/desktop_requests.h"
#include "desktop/desktop_window_service.h"
#include "desktop/hotkey/desktop_global_hotkey_service.h"
#include "desktop/hotkey/win32_focus_helper.h"
#include "desktop/main_window_close_handler.h"
#include "desktop/menu/native_menu_channel.h"
#include "desktop/notifications/notification_opener.h"
#include "desktop/notifications/notification_service.h"
#include "desktop/notifications/notifications_socket_service.h"
#include "desktop/release/app_auto_update_service.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/release/release_address.h"
#include "desktop/release/zendaril_release_repository.h"
#include "desktop/single_instance_service.h"
#include "desktop/startup/platform_launch_at_startup.h"
#include "desktop/tray/desktop_tray_service.h"
#include "desktop/window_service_provider.h"
#include "mail/mail_gate.h"
#include "mail/mail_notifiers.h"
#include "mail/screens/letter_print_spool.h"
#include "mail/screens/mail_screens.h"
#include "media/ambient_video_manager.h"
#include "media/data/desktop_file_opener.h"
#include "media/data/downloads_view_model.h"
#include "media/media_session.h"
#include "plugins/extra_windows_plugin.h"
#include "plugins/hotkeys_plugin.h"
#include "plugins/plugin_registrar.h"
#include "plugins/screens_plugin.h"
#include "plugins/url_opener_plugin.h"
#include "plugins/window_channel.h"
#include "plugins/window_manager_plugin.h"
#include "profile/app_settings_notifier.h"
#include "profile/profile_screens.h"
#include "projects/project_screens.h"
#include "projects/projects_view_model.h"
#include "shell/app_lifecycle.h"
#include "shell/app_refresh_progress.h"
#include "shell/app_refresh_service.h"
#include "shell/layout/shell_layout.h"
#include "shell/menus/app_menu_actions.h"
#include "shell/shell_chrome.h"
#include "shell/shell_guards.h"
#include "shell/shell_project_access.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "shell/shell_workspace_access.h"
#include "shell/workspace_heartbeat_service.h"
#include "tasks/board/task_board_screen_model.h"
#include "tasks/board/task_board_view_model.h"
#include "tasks/create/create_task_dialog_state.h"
#include "tasks/create/task_creation_view_model.h"
#include "tasks/data/task_repository_provider.h"
#include "tasks/data/task_workspace.h"
#include "tasks/detail/task_detail_dialog_model.h"
#include "tasks/detail/task_detail_notifier.h"
#include "tasks/feed/task_badge_count.h"
#include "tasks/feed/task_feed_view_model.h"
#include "tasks/list/task_list_screen_model.h"
#include "tasks/reminders/task_reminder_scheduler.h"
#include "tasks/reminders/timed_task_reminder_notifications.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/images/data_image_cache.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/input/clipboard_copy.h"
#include "ui_kit/overlays/app_dialogs.h"
#include "ui_kit/overlays/app_overlay_registry.h"
#include "ui_kit/overlays/app_toasts.h"
#include "ui_kit/theme/app_colors.h"
#include "ui_kit/theme/system_color_scheme.h"
#include "ui_kit/theme/theme_mode_controller.h"
#include "ui_kit/theme/theme_palette.h"
#include "ui_kit/window/window_controls.h"
#include "workspaces/data/dio_shell_repository.h"
#include "workspaces/data/shell_repository_provider.h"
#include "workspaces/people_directory.h"
#include "workspaces/workspace_screens.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QUrl>

#ifdef __GLIBC__
#include <malloc.h>
#endif

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_Desktop();
extern void qml_register_types_Vesk_Shell();
extern void qml_register_types_Vesk_Workspaces();
extern void qml_register_types_Vesk_Tasks();
extern void qml_register_types_Vesk_TaskDetail();
extern void qml_register_types_Vesk_Profile();
extern void qml_register_types_Vesk_Projects();
extern void qml_register_types_Vesk_Mail();
extern void qml_register_types_Vesk_Ai();
extern void qml_register_types_Vesk_Ai_QuickPrompt();

namespace vesk {

namespace {

// What every start of the process uses, windows and quick prompts alike: the translations, the
// holiday store and the one pop-up set, lent to each window's QML engine, and the platform's
// light or dark choice, watched once for every window.
struct ProcessBasics
{
    TranslationService translations;
    ShamsiHolidayStore holidays{ShamsiHolidayStore::shippedFolder()};
    AppOverlayRegistry overlays{nullptr};
    SystemColorScheme colorScheme;
    // The file cache of network pictures, which the media module's eviction also clears.
    std::shared_ptr<NetworkImageCache> networkImages;
};

// The session's services, shared by every full-app window of the process (extra windows run in
// the same process, and one token refresh serves them all). Made on first use: for the main
// window that is inside the start sequence, once crash reporting runs, so that the HTTP client
// finds the crash-report client to attach to.
struct SessionServices
{
    SessionServices(std::shared_ptr<AppLogger> processLogger, TranslationService &translations)
        : logger(std::move(processLogger)),
          storage(std::make_shared<KeychainProtectedStore>(), logger), cache(logger, &storage),
          connectivity(QUrl(backendBaseUrl()), logger),
          api(apiBaseUrl(), gate, connectivity, translations, logger), pendingWrites(logger),
          releases(logger, releaseBaseUrl()),
          release({releases, gate, translations, logger, &connectivity}), updates(api, {})
    {
        // Settings are written whole as they change; what can still be under way at exit is a
        // keychain write, the local state's and the cache's writes held back and the cache's
        // clean-up walk.
        pendingWrites.add(QStringLiteral("protected storage"), [this]() -> QCoro::Task<> {
            co_await storage.settleWrites(PendingWritesFlush::kExitBound);
        });
        pendingWrites.add(QStringLiteral("local state"), []() -> QCoro::Task<> {
            const QDeadlineTimer deadline(PendingWritesFlush::kExitBound);
            auto wait = [deadline] { return JsonFile::flushBehind(deadline); };
            auto waiting = runOffThread(std::move(wait));
            co_await std::move(waiting);
        });
        pendingWrites.add(QStringLiteral("cache"), [this]() -> QCoro::Task<> {
            const QDeadlineTimer deadline(PendingWritesFlush::kExitBound);
            co_await cache.flush(PendingWritesFlush::kExitBound);
            cache.waitForPendingWork(deadline);
        });
        notifications = std::make_unique<NotificationService>(
            ToastFacility::platform(logger), logger,
            [log = logger] { return NotificationService::isEnabledIn(readAppSettingsFile(*log)); });
        NotificationService *shown = notifications.get();
        taskReminderTimers =
            std::make_unique<TimedTaskReminderNotifications>(TimedTaskReminderNotifications::Hooks{
                .ensureReady = [shown] { return shown->ensureInitialized(); },
                .show =
                    [shown](const QString &key, const QString &title, const QString &body,
                            const QString &payload) {
                        shown->showNotification(key, title, body, payload);
                    },
                .close = [shown](const QString &key) { shown->closeNotification(key); }});
        taskReminders = std::make_unique<TaskReminderScheduler>(cache, *taskReminderTimers);
    }

    std::shared_ptr<AppLogger> logger;
    SecureStorageService storage;
    LocalCacheService cache;
    ReleaseGate gate;
    ConnectivityService connectivity;
    ApiClient api;
    // What Exit finishes before the process ends; modules that hold writes back add theirs.
    PendingWritesFlush pendingWrites;
    // The release check decides the gate for the whole process; the in-app update it starts
    // is the process's too.
    ZendarilReleaseRepository releases;
    AppReleaseViewModel release;
    AppAutoUpdateService updates;
    // The process's desktop notifications: one initialisation, each notification shown once.
    std::unique_ptr<NotificationService> notifications;
    // Task reminders: shown by this process's timers while it runs, armed again at each start.
    std::unique_ptr<TimedTaskReminderNotifications> taskReminderTimers;
    std::unique_ptr<TaskReminderScheduler> taskReminders;
};

// The file cache of network pictures, which a sign-out removes with the user's other files.
QString imageCacheFolder()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("image_cache"));
}

// The composition root is the one place that holds the process's services; everything else
// is handed what it uses. Neither set is ever disposed: both live as long as the process.
ProcessBasics &processBasics()
{
    static auto *basics = new ProcessBasics;
    return *basics;
}

SessionServices &sessionServices()
{
    static auto *services =
        new SessionServices(AppLogger::instance(), processBasics().translations);
    return *services;
}

// Mail's services of the session, made when a window first uses mail.
MailSessionServices &mailSessionServices()
{
    SessionServices &session = sessionServices();
    static auto *mail = new MailSessionServices(session.api, session.storage, session.cache,
                                                processBasics().translations);
    return *mail;
}

// The chat's services of the session, made when a window first uses the chat.
ChatSessionServices &chatSessionServices()
{
    SessionServices &session = sessionServices();
    static auto *chat = new ChatSessionServices(
        session.api, session.storage, session.cache, session.connectivity,
        processBasics().translations,
        MediaWiring::chatLocalFiles(session.cache, processBasics().networkImages), session.logger);
    return *chat;
}

// The AI's services of the session, made when a window first uses the AI.
AiSessionServices &aiSessionServices()
{
    SessionServices &session = sessionServices();
    static auto *ai = new AiSessionServices(session.api, session.storage, session.cache,
                                            processBasics().translations, session.logger);
    return *ai;
}

// The tasks' services of the session, made when a window first uses the tasks.
TaskSessionServices &taskSessionServices()
{
    SessionServices &session = sessionServices();
    static auto *tasks = new TaskSessionServices(session.api, session.cache,
                                                 processBasics().translations, session.logger);
    return *tasks;
}

// What one full-app window owns for as long as it lives: its provider container, its sign-in
// flow with the shell state it loads, its watch of the other processes' sign-outs, and its
// settings with the theme they choose.
class WindowScope : public QObject
{
public:
    WindowScope(QQuickView *window, SessionServices &services,
                std::vector<ProviderOverride> overrides,
                std::vector<std::shared_ptr<ProviderObserver>> observers, bool signedIn)
        : QObject(window),
          container(withWindow(this, window, services, std::move(overrides)), std::move(observers)),
          repository(services.api, services.storage, services.cache, services.connectivity,
                     processBasics().translations),
          auth(repository, services.storage, container.read(appLoggerProvider), signedIn,
               shellHooks()),
          watcher(
              &services.storage, container.readShared(appLoggerProvider),
              {[this] { return auth.state().isAuthenticated; }, [this] { auth.signOut(true); }}),
          settings(
              [notifications = services.notifications.get()] {
                  return notifications->ensureInitialized();
              },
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
        MediaWiring::attachWindow(window, services.api, services.cache,
                                  processBasics().networkImages);
        // The router follows the sign-in flow: a finished sign-in starts it over at "/ai",
        // a sign-out (here or in another process) at "/login".
        router = &container.read(appRouterProvider);
        router->setSignedIn(auth.isAuthenticated());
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

    // The mail page, its letters and dialogs over this window's shell, mail view models and
    // sockets. A printed letter is written to a file of its own and handed to the system's
    // viewer, which prints it.
    void makeMailScreens(QQuickView *window, SessionServices &services)
    {
        MailScreenServices mail;
        mail.notifiers = &container.read(mailNotifiersProvider);
        mail.planStatus = &container.read(mailPlanStatusProvider);
        mail.cache = &services.cache;
        mail.sockets = container.read(chatSocketSettingsProvider);
        mail.navigate = [this](const QString &location) { router->go(location); };
        mail.currentWorkspace = [this]() -> std::optional<MailWorkspaceAccess> {
            const std::optional<WorkspaceModel> &current = shell->state().currentWorkspace;
            if (!current)
                return std::nullopt;
            return MailWorkspaceAccess{current->id, current->permissions.canMail};
        };
        mail.currentUser = [this]() -> std::optional<MailCurrentUser> {
            const std::optional<UserProfile> &user = shell->state().currentUser;
            if (!user)
                return std::nullopt;
            return MailCurrentUser{user->id, user->displayName, user->avatarUrl};
        };
        const TranslationService &translations = processBasics().translations;
        mail.translate = [&translations](const QString &key) {
            return translations.translate(key);
        };
        mail.toast = [window, &translations](const QString &text, int colorRole) {
            static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
            auto *toasts = window->engine()->singletonInstance<AppToasts *>(toastsType);
            if (!toasts)
                return;
            // Keys are translated; a server's message is shown as it came.
            const bool isKey = text.startsWith(QLatin1String("mail.")) ||
                               text.startsWith(QLatin1String("sidebar."));
            toasts->show(isKey ? translations.translate(text) : text, colorRole);
        };
        mail.dateFormat = [this, &translations] {
            AppDateFormat format;
            format.language = translations.language();
            format.calendar = settings.state().calendarSystem;
            return format;
        };
        mail.rightToLeft = [&translations] { return translations.isRightToLeft(); };
        mail.backendAddress = [] { return backendBaseUrl(); };
        auto *opener = plugins::PluginRegistrar::forEngine(window->engine())
                           ->plugin<plugins::UrlOpenerPlugin>();
        mail.openUrl = [opener = QPointer<plugins::UrlOpenerPlugin>(opener)](const QUrl &url) {
            // The letter's links are checked before they get here: web pages go through the
            // window's browser plug-in, mail addresses to the mail program.
            if (url.scheme() == QLatin1String("mailto"))
                return QDesktopServices::openUrl(url);
            return opener && opener->openUrl(url);
        };
        mail.printPdf = [](const QString &jobName, const QByteArray &pdf) {
            // One spool for the program: its folder goes with the application at quit.
            static auto *spool = new LetterPrintSpool(LetterPrintSpool::kKeep, qApp);
            const QString path = spool->write(jobName, pdf);
            DesktopFileOpener files;
            return !path.isEmpty() && files.open(path);
        };
        mailScreens = std::make_unique<MailScreens>(std::move(mail));
        MailScreens *screens = mailScreens.get();
        QObject::connect(shell, &ShellViewModel::stateChanged, screens,
                         [screens] { screens->shellChanged(); });
    }

    static QCoro::Task<> reloadSessionsIn(QPointer<WindowScope> scope)
    {
        if (!scope || !scope->profileScreens)
            co_return;
        SessionsViewModel *sessions = scope->profileScreens->sessions();
        if (sessions->hasLoaded())
            co_await sessions->loadSessions(true);
    }

    // A start decided by the session flag: protected storage has the last word. A session
    // whose token cannot be read ends locally, as a sign-out in another process would.
    static QCoro::Task<> confirmSessionIn(QPointer<WindowScope> scope)
    {
        if (!scope)
            co_return;
        const bool confirmed = co_await sessionServices().storage.confirmRecordedSession();
        if (!confirmed && scope && scope->auth.isAuthenticated())
            co_await scope->auth.signOut(true);
    }

    static QCoro::Task<> signOutIn(QPointer<WindowScope> scope)
    {
        if (scope)
            co_await scope->auth.signOut(false);
    }

    // The profile screens over this window's shell and the account repository: the sessions
    // list, the profile and logout dialogs; they follow the shell's user, the settings'
    // calendar and the connection.
    void makeProfileScreens(QQuickView *window, SessionServices &services)
    {
        ProfileShellAccess access;
        access.currentUser = [this] { return shell->state().currentUser; };
        access.updateCurrentUser = [this](const UserProfile &user) {
            shell->updateCurrentUser(user);
        };
        access.evictImage = container.read(shellServicesProvider).evictImage;
        access.fetchUserProfile = [this] {
            return container.read(shellRepositoryProvider).getCurrentUser();
        };
        access.signOut = [self = QPointer<WindowScope>(this)] { return signOutIn(self); };
        access.resetHistory = [this] { container.read(navigationHistoryProvider).reset(); };
        access.showSignIn = [this] { router->go(QStringLiteral("/login")); };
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

    // The workspace screens over this window's shell; the router follows the sign-out to the
    // sign-in page.
    void makeWorkspaceScreens(QQuickView *window)
    {
        workspaceAccess = std::make_unique<ShellWorkspaceAccess>(
            *shell, container.read(shellServicesProvider).connectivity,
            container.read(appRefreshProvider),
            [self = QPointer<WindowScope>(this)]() -> QCoro::Task<> {
                if (self)
                    co_await self->auth.signOut();
            });
        ShellRepository &repository = container.read(shellRepositoryProvider);
        peopleDirectory = std::make_unique<PeopleDirectory>(repository);
        auto toast = [window](const QString &text, int colorRole) {
            static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
            if (auto *toasts = window->engine()->singletonInstance<AppToasts *>(toastsType))
                toasts->show(text, colorRole);
        };
        WorkspaceScreenServices services{*workspaceAccess, repository, processBasics().translations,
                                         container.read(appLoggerProvider), toast};
        // Payment pages open in the browser through the window's own opener plug-in.
        auto *opener = plugins::PluginRegistrar::forEngine(window->engine())
                           ->plugin<plugins::UrlOpenerPlugin>();
        services.openUrl = [opener = QPointer<plugins::UrlOpenerPlugin>(opener)](const QUrl &url) {
            return opener && opener->openUrl(url);
        };
        workspaceScreens =
            std::make_unique<WorkspaceScreens>(std::move(services), peopleDirectory.get(),
                                               QUrl(AppMenuActions::buildWebsite()).host());
        makeProjectScreens(toast);
        makeChatScreens(window);
        aiScreens = std::make_unique<AiScreens>(AiScreens::Services{
            [this]() -> AiChatViewModel & { return container.read(aiChatViewModelProvider); },
            [this]() -> ProjectAiChatViewModel & {
                return container.read(projectAiChatViewModelProvider);
            }});
        followForAi(*aiScreens);
    }

    // What the AI pages show of the window: the signed-in user, the web address of copied
    // links, the connection and the calendar of dates.
    void followForAi(AiScreens &screens)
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
        QObject::connect(
            &connectivity, &ConnectivityService::isOfflineChanged, &screens,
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

    // The chat page's way into the window's inbox, open room and workspace members; its
    // message actions reach the window's AI chat, downloads, clipboard and task dialogs.
    void makeChatScreens(QQuickView *window)
    {
        ChatScreensServices services;
        services.inbox = [this]() -> ChatInboxViewModel & {
            return container.read(chatInboxViewModelProvider);
        };
        services.inboxServices = [this]() -> ChatInboxServices & {
            return container.read(chatInboxServicesProvider);
        };
        services.room = [this]() -> ChatRoomViewModel & {
            return container.read(chatRoomViewModelProvider);
        };
        services.selectedRoom = [this]() -> ChatSelectedRoom & {
            return container.read(chatSelectedRoomProvider);
        };
        services.category = [this]() -> ChatFilterCategoryHolder & {
            return container.read(chatFilterCategoryProvider);
        };
        services.loadMembers = [this](QString workspaceId) {
            return container.read(shellRepositoryProvider).getWorkspaceMembers(workspaceId);
        };
        services.webAppBaseUrl = AppMenuActions::buildWebsite();
        chatAiLink = std::make_unique<WindowChatAiLink>(
            [this]() -> AiChatViewModel & { return container.read(aiChatViewModelProvider); },
            [this]() -> ProjectAiChatViewModel & {
                return container.read(projectAiChatViewModelProvider);
            },
            [this](const QString &location) { router->go(location); });
        chatAttachmentsForAi =
            std::make_unique<ChatAiAttachmentLoader>(sessionServices().api, backendBaseUrl());
        QPointer<QQuickView> view(window);
        services.completeMessageActions = [this, view](ChatMessageListServices &actions) {
            actions.ai = chatAiLink.get();
            const auto downloads = [view]() -> DownloadsViewModel * {
                return view ? &MediaSession::of(view->engine()).downloads() : nullptr;
            };
            actions.downloadedFile = [downloads](const QString &id) -> std::optional<QString> {
                DownloadsViewModel *files = downloads();
                if (!files)
                    return std::nullopt;
                const DownloadItem item = files->item(id);
                if (item.status != DownloadStatus::completed || !item.filePath)
                    return std::nullopt;
                return item.filePath;
            };
            actions.revealInFolder = [downloads](const QString &path) {
                DownloadsViewModel *files = downloads();
                return files && files->revealInFolder(path);
            };
            std::shared_ptr<AppLogger> logger = container.readShared(appLoggerProvider);
            actions.copyText = [logger](const QString &text) {
                return copyTextToClipboard(QGuiApplication::clipboard(), text, *logger);
            };
            actions.copyFiles = [](const QStringList &paths) {
                ChatMessageListState::putFilesOnClipboard(QGuiApplication::clipboard(), paths);
            };
            ChatAiAttachmentLoader *loader = chatAttachmentsForAi.get();
            actions.loadAiAttachments = [loader](QList<ChatAttachmentModel> attachments) {
                return loader->loadForPrompt(std::move(attachments));
            };
            actions.getTask = [this](QString taskId, QString workspaceId) {
                return container.read(taskRepositoryProvider).getTask(taskId, workspaceId);
            };
            actions.showTaskDetail = [this, view](const QString &taskId, const TaskItem &task,
                                                  std::function<void()> closed) {
                TaskDialogOpeners *openers = view ? taskOpenersFor(view) : nullptr;
                if (!openers) {
                    closed();
                    return;
                }
                openers->showTaskDetailDialog(
                    view->contentItem(), taskId, task,
                    [closed](const std::optional<TaskItem> &) { closed(); });
            };
        };
        chatScreens = std::make_unique<ChatScreens>(std::move(services));
    }

    // The projects page and its dialogs over this window's shell.
    void makeProjectScreens(std::function<void(const QString &, int)> toast)
    {
        ProjectPageServices services{container.read(projectsViewModelProvider),
                                     container.read(shellRepositoryProvider),
                                     container.read(shellServicesProvider).connectivity,
                                     processBasics().translations,
                                     container.read(appLoggerProvider),
                                     std::move(toast)};
        ProjectScreenHooks hooks;
        hooks.navigate = [this](const QString &location) { router->go(location); };
        hooks.ensureCanManageProjects = [this] {
            return container.read(shellGuardsProvider).ensureCanManageProjects();
        };
        hooks.mayManageProjects = [this] {
            return container.read(shellGuardsProvider).ensureCanManageProjects(false);
        };
        hooks.refreshAll = [this] { container.read(appRefreshProvider).refreshAllAppData(); };
        projectScreens =
            std::make_unique<ProjectScreens>(std::move(services), std::move(hooks),
                                             peopleDirectory.get(), AppMenuActions::buildWebsite());
    }

    // The release check's views in this window: release dates in the settings' calendar,
    // downloads opened through the window's browser plug-in.
    void showReleaseCheck(SessionServices &services, QQuickView *window)
    {
        release = &services.release;
        updates = &services.updates;
        release->setCalendar(settings.state().calendarSystem);
        QObject::connect(&settings, &AppSettingsNotifier::stateChanged, this,
                         [this] { release->setCalendar(settings.state().calendarSystem); });
        auto *opener = plugins::PluginRegistrar::forEngine(window->engine())
                           ->plugin<plugins::UrlOpenerPlugin>();
        release->setUrlOpener([opener = QPointer<plugins::UrlOpenerPlugin>(opener)](
                                  const QUrl &url) { return opener && opener->openUrl(url); });
    }

    // The create-task dialog ("create_task", one at a time) over the window's creation form,
    // with the given project, board and list preset. Its own state lives until the dialog
    // closes; the steps after a create keep what they need. `onCreated` runs after a create.
    void openCreateTask(const QString &projectId, const QString &boardId, const QString &columnId,
                        std::function<void()> onCreated = {})
    {
        QQuickView *window = createTaskWindow.data();
        if (!window)
            return;
        static const int dialogsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppDialogs");
        static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
        auto *dialogs = window->engine()->singletonInstance<AppDialogs *>(dialogsType);
        if (!dialogs || dialogs->isOpen(QStringLiteral("create_task")))
            return;
        if (!createTaskDialog)
            createTaskDialog = std::make_unique<QQmlComponent>(
                window->engine(), QUrl(QStringLiteral("qrc:/Vesk/Tasks/CreateTaskDialog.qml")));
        const auto optional = [](const QString &id) {
            return id.isEmpty() ? std::nullopt : std::optional(id);
        };
        TaskCreationServices &creation = container.read(taskCreationServicesProvider);
        QPointer<AppToasts> toasts(window->engine()->singletonInstance<AppToasts *>(toastsType));
        QPointer<WindowScope> self(this);
        auto *state = new CreateTaskDialogState(CreateTaskDialogServices{
            .form = container.read(taskCreationViewModelProvider),
            .repository = creation.repository,
            .shell = creation.shell,
            .translations = creation.translations,
            .reminders = sessionServices().taskReminders.get(),
            .reloadFeed =
                [self] {
                    if (self)
                        self->container.read(taskFeedViewModelProvider).loadFeed(true);
                },
            .reloadBoards =
                [self](const QString &project) {
                    if (self)
                        self->container.read(taskBoardViewModelProvider).loadBoards(project);
                },
            .feedMembers =
                [self] {
                    return self ? self->container.read(taskFeedViewModelProvider).state().members
                                : QList<TaskUser>{};
                },
            .showToast =
                [toasts](const QString &text, int role) {
                    if (toasts)
                        toasts->show(text, role);
                }});
        state->open(optional(boardId), optional(columnId), optional(projectId));
        QPointer<CreateTaskDialogState> held(state);
        QObject *dialog = dialogs->open(
            createTaskDialog.get(), window->contentItem(), QStringLiteral("create_task"), true,
            {{QStringLiteral("dialogState"), QVariant::fromValue<QObject *>(state)}},
            [held, onCreated](const QVariant &result) {
                if (held) {
                    held->markClosed();
                    held->deleteLater();
                }
                if (!result.isNull() && result.isValid() && onCreated)
                    onCreated();
            });
        if (!dialog)
            delete state;
    }

    // The board screen's model, made when the window first shows a board (its view model then
    // starts following the shell and loads) and handed to the root view.
    void attachTaskBoard(QQuickView *window)
    {
        createTaskWindow = window;
        const auto follow = [this, window = QPointer<QQuickView>(window)] {
            if (taskBoard || !window || router->pageKind() != RoutePage::TaskBoardScreen)
                return;
            TaskBoardServices &services = container.read(taskBoardServicesProvider);
            taskBoard = std::make_unique<TaskBoardScreenModel>(
                container.read(taskBoardViewModelProvider), services.shell);
            taskBoard->setDialogOpeners(taskOpenersFor(window));
            taskBoard->setCreateTaskOpener(
                [this](const QString &projectId, const QString &boardId, const QString &columnId) {
                    openCreateTask(projectId, boardId, columnId);
                });
            if (QQuickItem *root = window->rootObject())
                root->setProperty("taskBoard", QVariant::fromValue<QObject *>(taskBoard.get()));
        };
        QObject::connect(router, &AppRouter::currentChanged, this, follow);
        follow();
    }

    // The task dialogs of this window, over the engine's unique dialogs: the task detail with a
    // model of its own per dialog over the window's detail notifier, and the assignees' list.
    TaskDialogOpeners *taskOpenersFor(QQuickView *window)
    {
        if (taskOpeners)
            return taskOpeners.get();
        static const int dialogsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppDialogs");
        static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
        auto *dialogs = window->engine()->singletonInstance<AppDialogs *>(dialogsType);
        if (!dialogs)
            return nullptr;
        // Qt 6.4 cannot create a component by module and type name; the module's resource
        // path stands in for it.
        assigneesDialog = std::make_unique<QQmlComponent>(
            window->engine(), QUrl(QStringLiteral("qrc:/Vesk/Tasks/TaskAssigneesDialog.qml")));
        taskDetailDialog = std::make_unique<QQmlComponent>(
            window->engine(), QUrl(QStringLiteral("qrc:/Vesk/TaskDetail/TaskDetailDialog.qml")));
        taskOpeners = std::make_unique<TaskDialogOpeners>(*dialogs, taskDetailDialog.get(),
                                                          assigneesDialog.get());
        QPointer<AppToasts> toasts(window->engine()->singletonInstance<AppToasts *>(toastsType));
        taskOpeners->setDetailModelFactory(
            [this, toasts, window = QPointer<QQuickView>(window)](
                const QString &taskId, const std::optional<TaskItem> &initial) {
                TaskDetailServices &detail = container.read(taskDetailServicesProvider);
                TaskDetailScreenServices screens{
                    .notifier = container.read(taskDetailProvider),
                    .shell = detail.shell,
                    .localCache = detail.localCache,
                    .repository = detail.repository,
                    .translations = detail.translations,
                    .reminders = sessionServices().taskReminders.get(),
                    .showToast =
                        [toasts](const QString &text, int role) {
                            if (toasts)
                                toasts->show(text, role);
                        },
                    .copyText =
                        [](const QString &text) { QGuiApplication::clipboard()->setText(text); },
                    .navigate = [this](const QString &location) { router->go(location); },
                    .showAssignees =
                        [this, window](const QList<TaskUser> &people) {
                            if (window && taskOpeners)
                                taskOpeners->showTaskAssigneesDialog(window->contentItem(), people);
                        },
                    .webHost = AppMenuActions::buildWebsite(),
                    .temporaryFolder = QDir::tempPath()};
                return static_cast<QObject *>(
                    new TaskDetailDialogModel(std::move(screens), taskId, initial));
            });
        return taskOpeners.get();
    }

    // The task list page's model, made when the window first shows "/tasks" or a project's
    // tasks; its view model then follows the shell and loads the current workspace's list.
    void attachTaskList(QQuickView *window)
    {
        const auto follow = [this, window = QPointer<QQuickView>(window)] {
            if (taskList || !window || router->pageKind() != RoutePage::TasksPage)
                return;
            TaskFeedServices &services = container.read(taskFeedServicesProvider);
            TaskFeedViewModel &feed = container.read(taskFeedViewModelProvider);
            taskList = std::make_unique<TaskListScreenModel>(TaskListScreenModel::Services{
                feed, services.shell, services.translations,
                &container.read(taskBadgeCountProvider), QUrl(AppMenuActions::buildWebsite())});
            taskList->setDialogOpeners(taskOpenersFor(window));
            taskList->setCreateTaskOpener(
                [this](const QString &projectId) { openCreateTask(projectId, {}, {}); });
            feed.ensureFeedLoaded(true);
            if (QQuickItem *root = window->rootObject())
                root->setProperty("taskList", QVariant::fromValue<QObject *>(taskList.get()));
        };
        QObject::connect(router, &AppRouter::currentChanged, this, follow);
        follow();
    }

    // What the root view needs of this scope, beside the window's own settings.
    QVariantMap rootProperties(bool isSecondaryWindow, const QString &appName) const
    {
        return {{QStringLiteral("isSecondaryWindow"), isSecondaryWindow},
                {QStringLiteral("release"), QVariant::fromValue<QObject *>(release)},
                {QStringLiteral("updates"), QVariant::fromValue<QObject *>(updates)},
                {QStringLiteral("appName"), appName},
                {QStringLiteral("testMode"), isTestMode()},
                {QStringLiteral("router"), QVariant::fromValue<QObject *>(router)},
                {QStringLiteral("shell"), QVariant::fromValue<QObject *>(shell)},
                {QStringLiteral("chrome"), QVariant::fromValue<QObject *>(chrome)},
                {QStringLiteral("workspaceScreens"),
                 QVariant::fromValue<QObject *>(workspaceScreens.get())},
                {QStringLiteral("profileScreens"),
                 QVariant::fromValue<QObject *>(profileScreens.get())},
                {QStringLiteral("projectScreens"),
                 QVariant::fromValue<QObject *>(projectScreens.get())},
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
    AuthFlowHooks shellHooks()
    {
        return {[this](const UserProfile &user) { shell->updateCurrentUser(user); },
                [this] { shell->loadInitialData(); },
                [this] { container.read(workspaceHeartbeatProvider).stop(); },
                [this] { endSession(); }, []() -> QCoro::Task<> { return removeUserFiles(); }};
    }

    // The sign-out's first step in this window (and for the process's shared services): every
    // socket of the session closes, every request still under way is cancelled, and every
    // per-user state in memory starts from nothing. Runs before the session store is cleared,
    // so that nothing later can use the signed-out user's token or store what it brings.
    void endSession()
    {
        SessionServices &services = sessionServices();
        services.api.cancelSessionRequests();
        // Reminders armed for the user who leaves never show to the next one.
        if (services.taskReminderTimers)
            services.taskReminderTimers->cancelAll();
        if (notificationsSocket)
            notificationsSocket->connectUser(std::nullopt);
        followedUser.reset();
        rearmedFor.clear();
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
        if (profileScreens)
            profileScreens->sessions()->endSession();
        // The shell's reset reaches everything that follows it: mail drops its mailboxes and
        // letters (and their sockets), the projects and the badges their workspace.
        shell->resetForSignOut();
        container.read(navigationHistoryProvider).reset();
        // The process's in-memory copies; the chat's and the AI's caches follow the signal.
        services.cache.clear();
    }

    // The user's files, after the session store is cleared: the cache folder (records,
    // attachment bytes) and the picture cache, off the GUI thread.
    static QCoro::Task<> removeUserFiles()
    {
        QThread *pictures = FolderRemoval::prepare(imageCacheFolder());
        if (processBasics().networkImages)
            processBasics().networkImages->forgetAll();
        co_await sessionServices().cache.removeUserData();
        co_await FolderRemoval::run(pictures);
        // Attachments a quick prompt handed over and the main window never took in.
        co_await FolderRemoval::removeInBackground(QuickPromptHandOver::folder());
    }

    static std::vector<ProviderOverride> withWindow(WindowScope *scope, QQuickView *window,
                                                    SessionServices &services,
                                                    std::vector<ProviderOverride> overrides)
    {
        overrides.push_back(
            bindWindowPlugins(plugins::PluginRegistrar::forEngine(window->engine())));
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
                 {window, &scope->lifecycle, [] { return backendBaseUrl(); }, ChatClock::system()}))
            overrides.push_back(std::move(chat));
        // The AI view models: the session's repositories, this window's shell, the device's
        // connectivity and the process's start-up release check.
        for (ProviderOverride &ai :
             AiWiring::overrides([]() -> AiSessionServices & { return aiSessionServices(); },
                                 {&services.connectivity, &services.release}))
            overrides.push_back(std::move(ai));
        // Mail's view models over the session's repository, counters and plan flags.
        for (ProviderOverride &mail :
             MailWiring::overrides([]() -> MailSessionServices & { return mailSessionServices(); },
                                   ChatClock::system()))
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
                    ShellServices{services.api, services.gate, services.connectivity,
                                  services.storage, services.cache, processBasics().translations});
                shell->isSignedIn = [scope] { return scope->auth.isAuthenticated(); };
                shell->promptProfileCompletion = [scope](const UserProfile &user) {
                    scope->auth.promptProfileCompletion(user);
                };
                shell->lifecycle = &scope->lifecycle;
                // The mail step of the full refresh: the current workspace's mailbox, or its
                // counters when no mailbox was opened.
                shell->moduleReloads.push_back([scope]() -> QCoro::Task<> {
                    if (scope->shell)
                        co_await MailWiring::refresh(scope->shell,
                                                     &scope->container.read(mailNotifiersProvider));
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

    // The app menu's and the settings sheet's actions for this window, lent to its engine
    // before the root view loads. Exit runs the window's quit sequence (flush, then quit).
    void attachAppMenu(QQuickView *window, WindowService *service, MainWindowCloseHandler *closing)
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
        appMenu = std::make_unique<AppMenuActions>(settings, processBasics().translations,
                                                   std::move(hooks));
        EngineServices::of(window->engine()).lend(*appMenu);
    }

    // The main layout's models, over this window's router, shell state and window service.
    // The settings' start-up steps run once the layout first shows.
    void attachLayout(WindowService *service)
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
        hooks.startupServices = [this, service] {
            settings.runStartupPermissionSteps();
            layoutStarted(service);
        };
        layout = std::make_unique<ShellLayout>(container, std::move(hooks));
    }

    // The native application menu's channel. No native side exists on the platforms this
    // program ships for: the state it sends finds no receiver.
    void makeNativeMenu(WindowService *service)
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
            *service, settings, processBasics().translations,
            container.readShared(appLoggerProvider), std::move(hooks));
    }

    // The main layout is on screen: clicked notifications open their target from now on, and
    // one that came before (or started the program) is opened after this frame.
    void layoutStarted(WindowService *service)
    {
        // The shell's start: the current workspace's task list loads silently and the tasks
        // badge counts, so that the module's count is known before the list is opened. Without
        // a workspace yet, the list loads when the shell gets one.
        TaskFeedViewModel &feed = container.read(taskFeedViewModelProvider);
        if (currentWorkspaceId(container))
            feed.ensureFeedLoaded(true);
        container.read(taskBadgeCountProvider);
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
        tapHandlerKey = notifications.setTapHandler(
            [opener](const QString &payload) { opener->open(payload); });
        notifications.takePendingLaunchPayload([this, opener](const QString &payload) {
            QTimer::singleShot(0, this, [opener, payload] { opener->open(payload); });
        });
        startNotificationsSocket();
        rearmTaskReminders();
        flushCacheOnSwitches();
    }

    // The cache writes behind the event loop; when the workspace or the signed-in user changes,
    // what the previous one left pending is written and synced at once (not awaited), so that a
    // switch never leaves it to the next quiet moment.
    void flushCacheOnSwitches()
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

    // The stored task reminders of the signed-in user in the current workspace are armed again
    // once both are known, and again for another user or workspace.
    void rearmTaskReminders()
    {
        const auto rearm = [this] {
            const std::optional<UserProfile> &user = shell->state().currentUser;
            const std::optional<QString> workspace = currentWorkspaceId(container);
            if (!user || user->id.isEmpty() || !workspace || !auth.isAuthenticated())
                return;
            const QString pair = user->id + QLatin1Char('\n') + *workspace;
            if (pair == rearmedFor)
                return;
            rearmedFor = pair;
            SessionServices &services = sessionServices();
            services.taskReminders->rearm(processBasics().translations.translate(
                                              QStringLiteral("tasks.reminder_notification_title")),
                                          user->id, *workspace);
        };
        rearm();
        QObject::connect(shell, &ShellViewModel::stateChanged, this, rearm);
        QObject::connect(&auth, &AuthViewModel::stateChanged, this, rearm);
    }

    // The main instance's notifications socket follows the signed-in user of this window.
    void startNotificationsSocket()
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

    // The main window's desktop: the close button hides into the tray (or quits where no tray
    // is hosted), the tray icon and its menu, the system-wide hotkey, and the settings'
    // notification check each time the window gains the focus.
    void attachDesktop(QQuickView *window, WindowService *service, MainWindowCloseHandler *closing)
    {
        SessionServices &services = sessionServices();
        notificationsHere = services.notifications.get();
        // Started early: a click on a toast that started the program arrives through it.
        notificationsHere->initialize();
        auto *registrar = plugins::PluginRegistrar::forEngine(window->engine());
        DesktopTrayService::Hooks trayHooks;
        trayHooks.showAbout = [this] { desktopRequests.requestAbout(); };
        trayHooks.checkForUpdates = [this] {
            if (release)
                release->checkForUpdates();
        };
        trayHooks.showShortcuts = [this] { desktopRequests.requestShortcuts(); };
        trayHooks.quit = [closing = QPointer<MainWindowCloseHandler>(closing)] {
            if (closing)
                closing->requestQuit();
        };
        trayHooks.syncNativeMenu = [this](const DesktopMenuState &state) {
            if (nativeMenu)
                nativeMenu->syncMenuState(state);
        };
        tray = std::make_unique<DesktopTrayService>(
            TrayFacility::system(), *service, settings, processBasics().translations,
            container.readShared(appLoggerProvider), std::move(trayHooks));
        tray->init(DesktopTrayService::findTrayIcon());
        closing->setDesktop([tray = tray.get()] { return tray->isInitialized(); });
        // The tray's check marks follow settings changed anywhere (another window, the file).
        QObject::connect(&settings, &AppSettingsNotifier::stateChanged, this, [this] {
            if (tray)
                tray->updateContextMenu();
        });
        QObject::connect(&processBasics().translations, &TranslationService::languageChanged, this,
                         [this] {
                             if (tray)
                                 tray->updateContextMenu();
                         });

        DesktopGlobalHotkeyService::Hooks hotkeyHooks;
        hotkeyHooks.isSignedIn = [this, storage = &services.storage] {
            return auth.isAuthenticated() || storage->hasSessionFlag();
        };
        hotkeyHooks.releaseState = [&services] { return services.release.state(); };
        hotkeyHooks.gateStatus = [&services] { return services.gate.status(); };
        attachQuickPrompt(window, service);
        QuickAiPromptCoordinator *prompt = quickPrompt.get();
        closing->setQuickPrompt([prompt = QPointer<QuickAiPromptCoordinator>(prompt)] {
            if (!prompt || !prompt->state().isVisible)
                return false;
            prompt->hideQuickPrompt();
            return true;
        });
        hotkeyHooks.showQuickPrompt = [prompt]() { return prompt->showQuickPrompt(); };
        hotkeyHooks.prewarm = [prompt] { prompt->prewarmSubWindow(); };
        hotkey = std::make_unique<DesktopGlobalHotkeyService>(
            registrar->plugin<plugins::HotkeysPlugin>(), *service,
            container.readShared(appLoggerProvider), std::move(hotkeyHooks));
        hotkey->registerQuickPromptHotkey(window);

        QObject::connect(window, &QWindow::activeChanged, this, [this, window] {
            if (window->isActive())
                settings.syncNotificationPermission();
        });
    }

    // The quick prompt of the main instance: its worker process is started in the background,
    // the hotkey shows it, and a prompt submitted there becomes a new conversation here. The
    // worker is ended with the program; language and theme changes are sent to it.
    void attachQuickPrompt(QQuickView *window, WindowService *service)
    {
        SessionServices &services = sessionServices();
        QuickAiPromptCoordinator::Hooks hooks;
        hooks.signedIn = [this, storage = &services.storage] {
            return auth.isAuthenticated() || storage->hasSessionFlag();
        };
        hooks.releaseBlocked = [&services] {
            return DesktopGlobalHotkeyService::releaseBlocks(services.release.state(),
                                                             services.gate.status());
        };
        hooks.metadata = [this, &services] { return quickPromptMetadata(services); };
        hooks.submit = [self = QPointer<WindowScope>(this),
                        service](QuickPromptProtocol::Submission submission) -> QCoro::Task<> {
            if (self)
                self->openSubmittedPrompt(service, std::move(submission));
            co_return;
        };
        hooks.allowForeground = [logger = services.logger](qint64 pid) {
            Win32FocusHelper::allowSetForegroundWindow(quint32(pid), *logger);
        };
        // The single-instance service this start made; the secret it answers to must be where
        // the worker reads it.
        hooks.secretShared =
            [instance = QPointer<SingleInstanceService>(window->findChild<SingleInstanceService *>(
                 QString(), Qt::FindDirectChildrenOnly))] {
                return instance && instance->shareSecret();
            };
        // This window puts no handler on the quick prompt's window channel; one left there by
        // anything else of this window goes with it.
        hooks.removeChannelHandler = [window = QPointer<QQuickView>(window)] {
            plugins::WindowChannel::removeHandler(QuickPromptSubWindow::channelName(), window);
        };
        QuickAiPromptCoordinator::Settings options;
        options.testMode = isTestMode();
        quickPrompt = std::make_unique<QuickAiPromptCoordinator>(
            std::move(hooks), std::move(options), container.readShared(appLoggerProvider));
        quickPrompt->registerIpcHandler();
        QuickAiPromptCoordinator *prompt = quickPrompt.get();
        QTimer::singleShot(0, prompt, [prompt] { prompt->prewarmSubWindow(); });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, prompt,
                         [prompt] { prompt->dispose(); });
        const auto sync = [this] {
            if (!quickPrompt || isTestMode())
                return;
            const QuickPromptProtocol::Metadata metadata = quickPromptMetadata(sessionServices());
            QJsonObject command = metadata.toJson();
            command.remove(QStringLiteral("projects"));
            command.remove(QStringLiteral("models"));
            command.remove(QStringLiteral("selectedModel"));
            command.insert(QStringLiteral("action"), QStringLiteral("SYNC_DATA"));
            SingleInstanceService::sendJsonCommand(command, QuickPromptProtocol::kSyncTimeout,
                                                   *sessionServices().logger,
                                                   QuickPromptProtocol::kWorkerPort);
        };
        QObject::connect(&processBasics().translations, &TranslationService::languageChanged,
                         prompt, sync);
        QObject::connect(&settings, &AppSettingsNotifier::stateChanged, prompt, sync);
    }

    QuickPromptProtocol::Metadata quickPromptMetadata(SessionServices &services)
    {
        QuickPromptMetadataSources sources;
        const ShellState &state = shell->state();
        std::optional<QString> workspace =
            state.currentWorkspace ? std::optional(state.currentWorkspace->id) : std::nullopt;
        if (!workspace)
            workspace = services.storage.lastActiveWorkspaceId();
        if (workspace)
            sources.cachedModels =
                aiSessionServices().cache.getCachedModels(*workspace).value_or(QList<AiModel>());
        // The AI pages' view models are read where they exist, never made for this: made, they
        // would load the conversations and models, signed out too. Not made yet, they would
        // hold the cached models and select as below.
        if (container.exists(projectAiChatViewModelProvider)) {
            const ProjectAiChatState &list = container.read(projectAiChatViewModelProvider).state();
            sources.listModels = list.models;
            sources.listSelectedModelId = list.selectedModel.id;
        }
        if (container.exists(aiChatViewModelProvider)) {
            const AiChatState &chat = container.read(aiChatViewModelProvider).state();
            sources.chatModels = chat.models;
            sources.chatSelectedModelId = chat.selectedModel.id;
        } else {
            sources.chatSelectedModelId =
                AiChatViewModel::initialSelection(
                    AiChatViewModel::initialModels(sources.cachedModels, sources.listModels))
                    .id;
        }
        for (const ProjectModel &project : state.projects)
            sources.shellProjects.append(project.toJson());
        QStringList workspaceIds;
        for (const WorkspaceModel &known : state.workspaces)
            workspaceIds.append(known.id);
        if (workspaceIds.isEmpty())
            for (const QJsonObject &cached :
                 services.cache.cachedWorkspaces().value_or(QList<QJsonObject>()))
                workspaceIds.append(cached.value(QLatin1String("id")).toString());
        for (const QString &id : std::as_const(workspaceIds))
            sources.cachedProjectsByWorkspace.append(
                services.cache.getCachedProjects(id).value_or(QList<QJsonObject>()));
        sources.languageCode = processBasics().translations.language();
        sources.themeMode = appThemeModeName(settings.state().themeMode);
        return chooseMetadata(sources);
    }

    // A prompt from the quick prompt: the main window comes forward with a new conversation
    // of the prompt's project (or the workspace-wide space), whose answer streams in.
    void openSubmittedPrompt(WindowService *service, QuickPromptProtocol::Submission submission)
    {
        service->restore();
        service->show();
        service->focus();
        std::optional<ProjectModel> project;
        if (submission.projectId)
            for (const ProjectModel &known : shell->state().projects)
                if (known.id == *submission.projectId)
                    project = known;
        AiChatViewModel &chat = container.read(aiChatViewModelProvider);
        if (submission.modelId)
            for (const AiModel &model : chat.state().models)
                if (model.id == *submission.modelId)
                    chat.selectModel(model);
        AiNewConversation draft;
        if (project) {
            draft.scope = project->id;
            draft.projectName = project->name;
            draft.projectColor = project->color;
            draft.projectIcon = project->icon;
        }
        draft.stagedAttachments = submission.attachments;
        chat.startNewConversation(draft);
        // The answer streams into the new conversation; nothing waits for it.
        chat.sendPrompt(submission.prompt);
        if (project) {
            if (!shell->state().selectedProject ||
                shell->state().selectedProject->id != project->id)
                shell->selectProject(*project);
            router->go(QStringLiteral("/projects/") + project->id +
                       QStringLiteral("/ai/conversation/new"));
        } else {
            if (shell->state().selectedProject)
                shell->clearSelectedProject();
            router->go(QStringLiteral("/ai/conversation/new"));
        }
    }

    ~WindowScope() override
    {
        if (notificationsHere)
            notificationsHere->clearTapHandler(tapHandlerKey);
    }

    // Declared first: the container's services point at it.
    AppLifecycle lifecycle;
    ProviderContainer container;
    DioAuthRepository repository;
    AuthViewModel auth;
    CrossProcessSessionWatcher watcher;
    AppSettingsNotifier settings;
    ThemeModeController theme;
    std::unique_ptr<AppMenuActions> appMenu;
    std::unique_ptr<ShellLayout> layout;
    DesktopRequests desktopRequests;
    std::unique_ptr<NativeMenuChannel> nativeMenu;
    // The main window's desktop (none in other windows and under the test-mode variable).
    NotificationService *notificationsHere = nullptr;
    int tapHandlerKey = 0;
    std::unique_ptr<NotificationsSocketService> notificationsSocket;
    std::optional<QString> followedUser;
    // The user and workspace whose stored task reminders were armed last.
    QString rearmedFor;
    // What the cache was last flushed for (flushCacheOnSwitches).
    std::optional<QString> flushedWorkspace;
    bool flushedSignedIn = false;
    std::unique_ptr<DesktopTrayService> tray;
    std::unique_ptr<DesktopGlobalHotkeyService> hotkey;
    std::unique_ptr<QuickAiPromptCoordinator> quickPrompt;
    AppRouter *router = nullptr;
    ShellViewModel *shell = nullptr;
    ShellChrome *chrome = nullptr;
    AppReleaseViewModel *release = nullptr;
    AppAutoUpdateService *updates = nullptr;
    std::unique_ptr<ShellWorkspaceAccess> workspaceAccess;
    std::unique_ptr<PeopleDirectory> peopleDirectory;
    std::unique_ptr<WorkspaceScreens> workspaceScreens;
    std::unique_ptr<TaskBoardScreenModel> taskBoard;
    std::unique_ptr<QQmlComponent> assigneesDialog;
    std::unique_ptr<TaskDialogOpeners> taskOpeners;
    std::unique_ptr<QQmlComponent> taskDetailDialog;
    QPointer<QQuickView> createTaskWindow;
    std::unique_ptr<QQmlComponent> createTaskDialog;
    std::unique_ptr<TaskListScreenModel> taskList;
    std::unique_ptr<ProfileScreens> profileScreens;

    static QCoro::Task<> resyncProfileIn(QPointer<WindowScope> scope)
    {
        if (scope)
            co_await scope->auth.resyncProfile();
    }
    std::unique_ptr<ProjectScreens> projectScreens;
    std::unique_ptr<MailScreens> mailScreens;
    std::unique_ptr<WindowChatAiLink> chatAiLink;
    std::unique_ptr<ChatAiAttachmentLoader> chatAttachmentsForAi;
    std::unique_ptr<ChatScreens> chatScreens;
    std::unique_ptr<AiScreens> aiScreens;

    // Binds the shared HTTP client to the session store; onSessionExpired runs when the
    // server refuses a token refresh.
    static void configureAuth(SessionServices &services, std::function<void()> onSessionExpired)
    {
        SecureStorageService *storage = &services.storage;
        services.api.configureAuth({[storage] { return storage->getAccessToken(); },
                                    [storage] { return storage->getRefreshToken(); },
                                    [storage](QString access, std::optional<QString> refresh) {
                                        return storage->saveTokens(access, refresh);
                                    },
                                    std::move(onSessionExpired)});
    }
};

// The cached user as a profile; throws when the cached record cannot be read.
std::optional<PreloadedUser> toPreloadedUser(const std::optional<QJsonObject> &cached)
{
    if (!cached)
        return std::nullopt;
    const UserProfile profile =
        AuthUser::fromJson(*cached).toUserProfile(processBasics().translations);
    return PreloadedUser{QVariant::fromValue(profile), profile.displayName};
}

std::optional<UserProfile> profileOf(const std::optional<PreloadedUser> &user)
{
    if (!user || !user->profile.canConvert<UserProfile>())
        return std::nullopt;
    return user->profile.value<UserProfile>();
}

const QUrl kAppRootUrl(QStringLiteral("qrc:/Vesk/Shell/AppRoot.qml"));
const QUrl kPendingViewUrl(QStringLiteral("qrc:/Vesk/UiKit/PendingView.qml"));

void prepareEngine(QQuickView *window, const MediaServices &media)
{
    ProcessBasics &basics = processBasics();
    static bool registered = false;
    if (!registered) {
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Workspaces();
        qml_register_types_Vesk_Tasks();
        qml_register_types_Vesk_TaskDetail();
        qml_register_types_Vesk_Profile();
        qml_register_types_Vesk_Projects();
        qml_register_types_Vesk_Mail();
        qml_register_types_Vesk_Ai();
        qml_register_types_Vesk_Ai_QuickPrompt();
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_Desktop();
        qml_register_types_Vesk_Shell();
        AmbientVideoManager::instance().setLogger(AppLogger::instance());
        AppFonts::loadBundled();
        // Texts that name no family (and glyphs a face lacks) take the bundled faces, never
        // whatever the system offers.
        AppFonts::applyDefaultFont(basics.translations.language());
        QObject::connect(&basics.translations, &TranslationService::languageChanged,
                         [&basics] { AppFonts::applyDefaultFont(basics.translations.language()); });
        registered = true;
    }
    window->engine()->addImportPath(QStringLiteral("qrc:/"));
    wireAvatarImages(window->engine(), media);
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    basics.translations.attachEngine(window->engine());
    // What the window's QML singletons wrap, in place before any of its QML loads.
    EngineServices::attach(window->engine(), AppLogger::instance())
        .lend(basics.translations)
        .lend(basics.holidays)
        .lend(basics.overlays);
    // Errors the engine reports while building or painting a view, logged once: through the
    // crash reporting's record rather than also as the engine's own warning line.
    window->engine()->setOutputWarningsToStandardError(false);
    QObject::connect(window->engine(), &QQmlEngine::warnings, window,
                     [](const QList<QQmlError> &warnings) {
                         for (const QQmlError &warning : warnings)
                             reportUncaughtError(warning.toString(), {}, {});
                     });
}

// A window service over this window's plug-ins, living as long as the window.
DesktopWindowService *windowServiceFor(QQuickView *window)
{
    auto *registrar = plugins::PluginRegistrar::forEngine(window->engine());
    return new DesktopWindowService(registrar->plugin<plugins::WindowManagerPlugin>(),
                                    registrar->plugin<plugins::ScreensPlugin>(),
                                    AppLogger::instance(), true, window);
}

// Calls `action` once the view's root items exist and have been laid out: a hidden window
// draws no frame, so this is the moment its first frame is ready to be shown.
void whenViewReady(QQuickView *window, std::function<void()> action)
{
    auto fire = [window, action] { QTimer::singleShot(0, window, action); };
    if (window->status() == QQuickView::Ready) {
        fire();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickView::statusChanged, window,
                                   [connection, fire](QQuickView::Status status) {
                                       if (status != QQuickView::Ready)
                                           return;
                                       QObject::disconnect(*connection);
                                       fire();
                                   });
}

void showView(QQuickView *window, const QUrl &url, const QVariantMap &properties)
{
    window->setInitialProperties(properties);
    window->setSource(url);
}

// Runs `action` on the window's thread once its first frame has been painted.
void afterFirstFrame(QQuickView *window, std::function<void()> action)
{
    // frameSwapped comes from the render thread: several may be queued before the first
    // one is handled here, so a flag rather than the disconnect makes the action run once.
    auto done = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                   [connection, done, action = std::move(action)] {
                                       QObject::disconnect(*connection);
                                       if (!std::exchange(*done, true))
                                           action();
                                   });
}

// The start-up benchmark and anyone reading the log see when the window first reached the
// screen and when its first frame was painted.
void logFirstFrame(QQuickView *window)
{
    auto shown = std::make_shared<QMetaObject::Connection>();
    *shown = QObject::connect(window, &QWindow::visibleChanged, window, [shown](bool visible) {
        if (!visible)
            return;
        QObject::disconnect(*shown);
        AppLogger::instance()->debug(QStringLiteral("Main window shown"));
    });
    afterFirstFrame(window, [] {
        AppLogger::instance()->debug(QStringLiteral("Main window first frame"));
#ifdef __GLIBC__
        QTimer::singleShot(0, [] { malloc_trim(0); });
#endif
    });
}

// Closing and quitting for a full-app window: Ctrl+Q everywhere, and in the main window the
// intercepted close, which hides into the tray once the main window's desktop has one and
// quits (after the pending writes) where the desktop hosts no tray.
MainWindowCloseHandler *handleClosing(QQuickView *window, DesktopWindowService *service)
{
    MainWindowCloseHandler::Hooks hooks;
    hooks.flushPendingWrites = []() -> QCoro::Task<> {
        const bool finished = co_await sessionServices().pendingWrites.flushAll();
        Q_UNUSED(finished);
    };
    auto *handler = new MainWindowCloseHandler(service, std::move(hooks), window);
    handler->attach(plugins::PluginRegistrar::forEngine(window->engine())
                        ->plugin<plugins::WindowManagerPlugin>());
    return handler;
}

// The root view's quit shortcut goes to the window's quit sequence; its caption buttons reach
// the window through the window's service.
void showRootView(QQuickView *window, QVariantMap properties, MainWindowCloseHandler *closing,
                  WindowService *service)
{
    properties.insert(QStringLiteral("windowControls"),
                      QVariant::fromValue<QObject *>(new WindowControls(*service, window)));
    showView(window, kAppRootUrl, properties);
    if (QQuickItem *root = window->rootObject())
        QObject::connect(root, SIGNAL(quitRequested()), closing, SLOT(requestQuit()));
}

// The main instance was asked to come forward by another start.
void focusExistingWindow(QQuickView *window)
{
    DesktopWindowService *service = windowServiceFor(window);
    service->show();
    service->focus();
    service->restore();
    service->deleteLater();
}

QCoro::Task<> startPrimaryInstance(QQuickView *window, QStringList arguments)
{
    auto *instance =
        new SingleInstanceService(AppLogger::instance(), SingleInstanceService::kMainPort, window);
    const bool primary =
        co_await instance->ensureSingleInstance([window] { focusExistingWindow(window); });
    if (!primary) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        co_return;
    }

    const AppEnvironment environment;
    auto windowService = windowServiceFor(window);
    MainWindowCloseHandler *closing = handleClosing(window, windowService);
    BootstrapServices services;
    services.window = windowService;
    // Qt Quick's own pixmap cache has no public limits (it keeps only a small, fixed amount
    // of unreferenced pixmaps); the image cache that is ours to bound is the kit's.
    services.setImageCacheLimits = [](int maxEntries, qint64 maxBytes) {
        DataImageCache::shared().setLimits(maxEntries, maxBytes);
    };
    services.translations = &processBasics().translations;
    // The holiday tables are read once the first frame is painted: no page before it shows a
    // calendar, and a calendar drawn earlier loads its year itself.
    services.preloadHolidays = [window](const QList<int> &years) {
        afterFirstFrame(window,
                        [years] { preloadShamsiHolidays(processBasics().holidays, years); });
    };
    services.isCrashReportingConfigured = [] { return isCrashReportingConfigured(); };
    services.createCrashReportBridge = []() -> std::shared_ptr<LogSink> {
        return std::make_shared<CrashReportLogBridge>(CrashReportClient::current());
    };
    services.captureException = [](const QString &error, const QString &stack) {
        captureCrashReportException(error, stack);
    };
    // The first page follows the session flag of the local state; protected storage confirms
    // it once the first frame is painted (a start that must not wait for it). Without a
    // recorded flag protected storage decides at once.
    auto decidedByFlag = std::make_shared<bool>(false);
    services.hasAuthenticatedSession = [decidedByFlag]() -> QCoro::Task<bool> {
        SecureStorageService &storage = sessionServices().storage;
        if (const std::optional<bool> recorded = storage.recordedSession()) {
            *decidedByFlag = true;
            co_return *recorded;
        }
        const bool found = co_await storage.hasAuthenticatedSession();
        co_return found;
    };
    services.loadCachedUser = []() -> QCoro::Task<std::optional<PreloadedUser>> {
        SecureStorageService &storage = sessionServices().storage;
        std::optional<QJsonObject> cached = storage.cachedUser();
        if (!cached)
            cached = co_await storage.loadCachedUser();
        co_return toPreloadedUser(cached);
    };
    services.configureAuth = [] {
        SessionServices &session = sessionServices();
        // The gate stays pending: the root view's release gate starts the check that decides it.
        WindowScope::configureAuth(session, [] {});
    };
    services.runRootView = [window, environment, closing, windowService,
                            decidedByFlag](const StartupState &state) {
        std::vector<std::shared_ptr<ProviderObserver>> observers;
        if (isCrashReportingConfigured())
            observers.push_back(std::make_shared<CrashReportProviderObserver>(state.logger));
        const std::optional<UserProfile> user = profileOf(state.user);
        SessionServices &session = sessionServices();
        if (user)
            session.cache.claimForUser(user->id);
        auto *scope =
            new WindowScope(window, session, startupOverrides(state.logger, state.signedIn, user),
                            std::move(observers), state.signedIn);
        scope->attachAppMenu(window, windowService, closing);
        scope->showReleaseCheck(session, window);
        scope->attachLayout(windowService);
        if (!environment.isTest)
            scope->attachDesktop(window, windowService, closing);
        showRootView(window, scope->rootProperties(false, environment.appName), closing,
                     windowService);
        scope->attachTaskBoard(window);
        scope->attachTaskList(window);
        if (*decidedByFlag)
            afterFirstFrame(window, [self = QPointer<WindowScope>(scope)] {
                WindowScope::confirmSessionIn(self);
            });
    };
    services.onFirstFrame = [window](std::function<void()> reveal) {
        whenViewReady(window, std::move(reveal));
    };
    processBasics().translations.initialize(QStringLiteral("fa"));
    logFirstFrame(window);
    auto runBootstrap = [environment, services, arguments]() -> QCoro::Task<> {
        co_await Bootstrap::run(environment, services, arguments);
    };
    if (!environment.isTest && isCrashReportingConfigured())
        co_await runWithCrashReporting(applySystemCrashReportOptions, runBootstrap);
    else
        co_await runBootstrap();
}

QCoro::Task<> startSecondaryWindow(QQuickView *window, QString windowArgument)
{
    processBasics().translations.initialize(QStringLiteral("fa"));
    auto logger = AppLogger::create();
    auto windowService = windowServiceFor(window);
    windowService->initialize(QStringLiteral("Vesk"));
    MainWindowCloseHandler *closing = handleClosing(window, windowService);
    if (windowArgument.contains(QLatin1String("\"isRTL\":false")))
        windowService->setRtl(false);
    else if (windowArgument.contains(QLatin1String("\"isRTL\":true")))
        windowService->setRtl(true);

    // The session as the local-state mirror has it; a flag without a token that can be read
    // is no session, or the window would start signed in and fail every call.
    SessionServices &session = sessionServices();
    SecureStorageService *storage = &session.storage;
    std::optional<UserProfile> user;
    bool signedIn = storage->hasSessionFlag();
    if (signedIn) {
        const std::optional<QString> token = co_await storage->getAccessToken();
        signedIn = token && !token->isEmpty();
    }
    if (signedIn) {
        try {
            user = profileOf(toPreloadedUser(storage->cachedUser()));
        } catch (...) {
            user.reset();
        }
    }
    // The main instance's release check has decided for the program already.
    WindowScope::configureAuth(session, [] {});
    session.gate.approve();
    std::vector<ProviderOverride> overrides = startupOverrides(logger, signedIn, user);
    // The container borrows the window service that this start set up (the window owns it).
    overrides.push_back(
        overrideWithValue(windowServiceProvider,
                          std::shared_ptr<WindowService>(windowService, [](WindowService *) {})));
    auto *scope = new WindowScope(window, session, std::move(overrides), {}, signedIn);
    scope->attachAppMenu(window, windowService, closing);
    scope->attachLayout(windowService);
    showRootView(window, scope->rootProperties(true, QStringLiteral("Vesk")), closing,
                 windowService);
    scope->attachTaskBoard(window);
    scope->attachTaskList(window);

    // Revealed once: after the first frame plus 150 ms, or 400 ms after the start.
    auto reveal = std::make_shared<RevealOnce>([windowService] { windowService->revealWindow(); });
    whenViewReady(window, [window, reveal] {
        QTimer::singleShot(150, window, [reveal] { reveal->trigger(); });
    });
    QTimer::singleShot(400, window, [reveal] { reveal->trigger(); });
}

} // namespace

int startProcess(QQuickView *window, const QStringList &arguments)
{
    if (!window)
        return 1;
    // One resolver for the records and the views: both complete "/media/a.png" alike.
    const MediaServices media = makeMediaServices(backendBaseUrl(), imageCacheFolder());
    wireRecordReadHooks(media.resolveMediaUrl);
    processBasics().networkImages = media.networkImages;
    prepareEngine(window, media);
    const ProcessStart start = selectProcessMode(arguments);
    switch (start.mode) {
    case ProcessMode::QuickPromptWorker:
        QuickPromptWiring::startWorker(window, processBasics().translations,
                                       &processBasics().colorScheme, start);
        break;
    case ProcessMode::SecondaryWindow:
        startSecondaryWindow(window, start.windowArgument);
        break;
    case ProcessMode::QuickPromptSubWindow:
        QuickPromptWiring::startSubWindow(window, processBasics().translations,
                                          &processBasics().colorScheme);
        break;
    case ProcessMode::Primary:
        startPrimaryInstance(window, arguments);
        break;
    }
    return 0;
}

} // namespace vesk
