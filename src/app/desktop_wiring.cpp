#include "ai/quick_prompt/quick_ai_prompt_coordinator.h"
#include "ai/quick_prompt/quick_prompt_sub_window.h"
#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/project_ai_chat_view_model.h"
#include "app/ai_wiring.h"
#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "core/app/app_environment.h"
#include "core/logging/app_logger.h"
#include "core/navigation/app_router.h"
#include "core/providers/core_providers.h"
#include "desktop/hotkey/desktop_global_hotkey_service.h"
#include "desktop/hotkey/win32_focus_helper.h"
#include "desktop/main_window_close_handler.h"
#include "desktop/menu/native_menu_channel.h"
#include "desktop/notifications/notification_service.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/single_instance_service.h"
#include "desktop/tray/desktop_tray_service.h"
#include "desktop/window_service_provider.h"
#include "plugins/hotkeys_plugin.h"
#include "plugins/plugin_registrar.h"
#include "plugins/window_channel.h"
#include "shell/shell_view_model.h"
#include "ui_kit/theme/theme_mode_controller.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

namespace vesk::app {

// The main window's desktop: the close button hides into the tray (or quits where no tray
// is hosted), the tray icon and its menu, the system-wide hotkey, and the settings'
// notification check each time the window gains the focus.
void WindowScope::attachDesktop(QQuickView *window, WindowService *service,
                                MainWindowCloseHandler *closing)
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
        if (!window->isActive())
            return;
        settings.syncNotificationPermission();
        // A grab refused at the start (another program held the keys) is tried again.
        if (hotkey && !hotkey->isRegistered())
            hotkey->registerQuickPromptHotkey(window);
    });
}

namespace {

// Each change of language or settings is sent; a worker that is not there (or not yet) is
// said once per window, not at every change.
QCoro::Task<> sendSettingsToWorker(QJsonObject command, std::shared_ptr<bool> said,
                                   std::shared_ptr<AppLogger> logger)
{
    const SingleInstanceService::CommandOutcome outcome =
        co_await SingleInstanceService::tryJsonCommand(std::move(command),
                                                       QuickPromptProtocol::kSyncTimeout,
                                                       QuickPromptProtocol::kWorkerPort);
    if (outcome.failure.isEmpty() || std::exchange(*said, true))
        co_return;
    logger->warning(QStringLiteral("QuickAiPromptCoordinator: SYNC_DATA not delivered (said "
                                   "once): ") +
                    outcome.failure);
}

} // namespace

// The quick prompt of the main instance: its worker process is started in the background,
// the hotkey shows it, and a prompt submitted there becomes a new conversation here. The
// worker is ended with the program; language and theme changes are sent to it.
void WindowScope::attachQuickPrompt(QQuickView *window, WindowService *service)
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
    hooks.offline = [&services] { return services.connectivity.isOffline(); };
    hooks.allowForeground = [logger = services.logger](qint64 pid) {
        Win32FocusHelper::allowSetForegroundWindow(quint32(pid), *logger);
    };
    // The single-instance service this start made; the secret it answers to must be where
    // the worker reads it.
    hooks.secretShared =
        [instance = QPointer<SingleInstanceService>(
             window->findChild<SingleInstanceService *>(QString(), Qt::FindDirectChildrenOnly))] {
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
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, prompt, [prompt] { prompt->dispose(); });
    const auto sync = [this] {
        if (!quickPrompt || isTestMode())
            return;
        const QuickPromptProtocol::Metadata metadata = quickPromptMetadata(sessionServices());
        QJsonObject command = metadata.toJson();
        command.remove(QStringLiteral("projects"));
        command.remove(QStringLiteral("models"));
        command.remove(QStringLiteral("selectedModel"));
        command.insert(QStringLiteral("action"), QStringLiteral("SYNC_DATA"));
        sendSettingsToWorker(command, syncFailureSaid_, sessionServices().logger);
    };
    QObject::connect(&processBasics().translations, &TranslationService::languageChanged, prompt,
                     sync);
    QObject::connect(&settings, &AppSettingsNotifier::stateChanged, prompt, sync);
}

QuickPromptProtocol::Metadata WindowScope::quickPromptMetadata(SessionServices &services)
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
void WindowScope::openSubmittedPrompt(WindowService *service,
                                      QuickPromptProtocol::Submission submission)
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
        if (!shell->state().selectedProject || shell->state().selectedProject->id != project->id)
            shell->selectProject(*project);
        router->go(QStringLiteral("/projects/") + project->id +
                   QStringLiteral("/ai/conversation/new"));
    } else {
        if (shell->state().selectedProject)
            shell->clearSelectedProject();
        router->go(QStringLiteral("/ai/conversation/new"));
    }
}

} // namespace vesk::app
