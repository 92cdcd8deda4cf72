#pragma once

#include "ai/quick_prompt/quick_prompt_protocol.h"
#include "core/auth/auth_repository.h"
#include "core/auth/auth_view_model.h"
#include "core/providers/provider_container.h"
#include "core/storage/cross_process_session_watcher.h"
#include "desktop/desktop_requests.h"
#include "profile/app_settings_notifier.h"
#include "shell/app_lifecycle.h"
#include "ui_kit/theme/theme_mode_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickView>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vesk {

class AiScreens;
class AppAutoUpdateService;
class AppMenuActions;
class AppReleaseViewModel;
class AppRouter;
class ChatAiAttachmentLoader;
class ChatScreens;
class DesktopGlobalHotkeyService;
class DesktopTrayService;
class MailScreens;
class MediaSession;
class MainWindowCloseHandler;
class NativeMenuChannel;
class NotificationService;
class NotificationsSocketService;
class PeopleDirectory;
class ProfileScreens;
class ProjectScreens;
class QuickAiPromptCoordinator;
class ShellChrome;
class ShellLayout;
class ShellViewModel;
class ShellWorkspaceAccess;
class TaskBoardScreenModel;
class TaskDialogOpeners;
class TaskListScreenModel;
class WindowChatAiLink;
class WindowService;
class WorkspaceScreens;

namespace app {

struct SessionServices;

// What one full-app window owns for as long as it lives: its provider container, its sign-in
// flow with the shell state it loads, its watch of the other processes' sign-outs, and its
// settings with the theme they choose. Its parts are wired by the modules' wiring files
// (named beside each group below); the start sequence calls them in order.
class WindowScope : public QObject
{
public:
    // What a start calls, in the order it calls them.
    // window_scope.cpp: the scope with its container (its constructor wires the workspace,
    // profile and mail screens, and through them the project, chat and AI ones), the sign-in
    // flow's hooks and the sign-out.
    WindowScope(QQuickView *window, SessionServices &services,
                std::vector<ProviderOverride> overrides,
                std::vector<std::shared_ptr<ProviderObserver>> observers, bool signedIn);
    ~WindowScope() override;
    // shell_wiring.cpp: the app menu (and the native menu) lent to the engine.
    void attachAppMenu(QQuickView *window, WindowService *service, MainWindowCloseHandler *closing);
    // shell_wiring.cpp: the primary window's native menu follows the notifications setting.
    void followNotificationsInNativeMenu();
    // release_wiring.cpp: the release check's views (the main window only).
    void showReleaseCheck(SessionServices &services, QQuickView *window);
    // shell_wiring.cpp: the main layout and what starts with it.
    void attachLayout(WindowService *service);
    // desktop_wiring.cpp: the main window's notifications, tray, hotkey and quick prompt.
    void attachDesktop(QQuickView *window, WindowService *service, MainWindowCloseHandler *closing);
    // window_scope.cpp: what the root view is given.
    QVariantMap rootProperties(bool isSecondaryWindow, const QString &appName) const;
    // task_screens_wiring.cpp: the board's and the task list's screen models.
    void attachTaskBoard(QQuickView *window);
    void attachTaskList(QQuickView *window);
    // window_scope.cpp: protected storage's word on a start decided by the session flag, and
    // the shared HTTP client's binding to the session store.
    static QCoro::Task<> confirmSessionIn(QPointer<WindowScope> scope);
    static QCoro::Task<> adoptStoredSessionIn(QPointer<WindowScope> scope);
    static void configureAuth(SessionServices &services, std::function<void()> onSessionExpired);

private:
    // window_scope.cpp
    static QCoro::Task<> signOutIn(QPointer<WindowScope> scope);
    static QCoro::Task<> resyncProfileIn(QPointer<WindowScope> scope);
    AuthFlowHooks shellHooks();
    void endSession();
    static QCoro::Task<> removeUserFiles();
    static std::vector<ProviderOverride> withWindow(WindowScope *scope, QQuickView *window,
                                                    SessionServices &services,
                                                    std::vector<ProviderOverride> overrides);

    // workspace_wiring.cpp, project_wiring.cpp, chat_screens_wiring.cpp, ai_screens_wiring.cpp,
    // profile_wiring.cpp, mail_screens_wiring.cpp: the pages' screens.
    void makeWorkspaceScreens(QQuickView *window);
    void makeProjectScreens(std::function<void(const QString &, int)> toast);
    void makeChatScreens(QQuickView *window);
    void followForAi(AiScreens &screens);
    void makeProfileScreens(QQuickView *window, SessionServices &services);
    static QCoro::Task<> reloadSessionsIn(QPointer<WindowScope> scope);
    void makeMailScreens(QQuickView *window, SessionServices &services);

    // task_screens_wiring.cpp
    TaskDialogOpeners *taskOpenersFor(QQuickView *window);
    void openCreateTask(const QString &projectId, const QString &boardId, const QString &columnId,
                        std::function<void()> onCreated = {});
    void rearmTaskReminders();

    // shell_wiring.cpp
    void makeNativeMenu(WindowService *service);
    void layoutStarted(WindowService *service);
    void flushCacheOnSwitches();
    // shell_wiring.cpp: the sidebar's counts and the header's chat pill on their live sources;
    // the chat inbox joins once the window has made it (the chat page makes it, and loads it).
    void linkModuleCounts();

    // notifications_wiring.cpp: the notifications socket.
    void startNotificationsSocket();

    // desktop_wiring.cpp
    void attachQuickPrompt(QQuickView *window, WindowService *service);
    QuickPromptProtocol::Metadata quickPromptMetadata(SessionServices &services);
    void openSubmittedPrompt(WindowService *service, QuickPromptProtocol::Submission submission);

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
    // The window's media session (its downloads; the process's attachment bytes).
    QPointer<MediaSession> media;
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
    bool chatCountsLinked = false;
    std::unique_ptr<DesktopTrayService> tray;
    std::unique_ptr<DesktopGlobalHotkeyService> hotkey;
    // Whether a settings message the quick prompt's worker did not take was logged already.
    std::shared_ptr<bool> syncFailureSaid_ = std::make_shared<bool>(false);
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
    std::unique_ptr<ProjectScreens> projectScreens;
    std::unique_ptr<MailScreens> mailScreens;
    std::unique_ptr<WindowChatAiLink> chatAiLink;
    std::unique_ptr<ChatAiAttachmentLoader> chatAttachmentsForAi;
    std::unique_ptr<ChatScreens> chatScreens;
    std::unique_ptr<AiScreens> aiScreens;
};

} // namespace app
} // namespace vesk
