// The start-up sequence of the code image: each start (the main instance, an extra window, the
// quick prompt's worker and its sub-window) in the order its steps run. What each step wires
// lives in the modules' wiring files beside this one.
#include "app/app_starts.h"
#include "app/quick_prompt_wiring.h"
#include "app/record_read_wiring.h"
#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "app/window_wiring.h"
#include "core/app/app_environment.h"
#include "core/app/bootstrap.h"
#include "core/app/process_mode.h"
#include "core/logging/app_logger.h"
#include "core/logging/crash_report_client.h"
#include "core/logging/crash_report_log_bridge.h"
#include "core/logging/crash_report_provider_observer.h"
#include "core/logging/crash_reporting.h"
#include "core/providers/core_providers.h"
#include "desktop/desktop_window_service.h"
#include "desktop/main_window_close_handler.h"
#include "desktop/single_instance_service.h"
#include "desktop/window_service_provider.h"
#include "ui_kit/images/data_image_cache.h"

#include <QCoreApplication>
#include <QQuickView>
#include <QTimer>

namespace vesk::app {

namespace {

// The main instance: the single-instance check, then the bootstrap (crash reporting, the
// translations, the session check), and the root view with the window's scope.
QCoro::Task<> startPrimaryInstance(QQuickView *window, QStringList arguments);
// An extra window of the main instance's process, signed in as the local state has it.
QCoro::Task<> startSecondaryWindow(QQuickView *window, QString windowArgument);

} // namespace

} // namespace vesk::app

namespace vesk {

namespace {

// The starts whose window shows the root view (the quick prompt's windows show their own).
bool showsRootView(ProcessMode mode)
{
    return mode == ProcessMode::Primary || mode == ProcessMode::SecondaryWindow;
}

} // namespace

void prepareProcess(QQuickView *window, const QStringList &arguments)
{
    if (window && showsRootView(selectProcessMode(arguments).mode))
        app::preloadRootView(window);
}

int startProcess(QQuickView *window, const QStringList &arguments)
{
    if (!window)
        return 1;
    using namespace app;
    preferSmallTextureAtlas();
    // One resolver for the records and the views: both complete "/media/a.png" alike.
    const MediaServices media = makeMediaServices(backendBaseUrl(), imageCacheFolder());
    wireRecordReadHooks(media.resolveMediaUrl);
    processBasics().networkImages = media.networkImages;
    const ProcessStart start = selectProcessMode(arguments);
    prepareEngine(window, media,
                  start.mode == ProcessMode::QuickPromptWorker ? EngineModules::QuickPromptOnly
                                                               : EngineModules::All);
    if (showsRootView(start.mode))
        preloadRootView(window);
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

namespace vesk::app {

namespace {

QCoro::Task<> startPrimaryInstance(QQuickView *window, QStringList arguments)
{
    auto *instance =
        new SingleInstanceService(AppLogger::instance(), SingleInstanceService::kMainPort, window);
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    auto ensuring = instance->ensureSingleInstance([window] { focusExistingWindow(window); });
    const bool primary = co_await std::move(ensuring);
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
    // The first page follows the session flag of the local state, and no start waits on
    // protected storage for it: a recorded session is confirmed once the first frame is
    // painted. Without a recorded flag (a first start, a lost file) the window starts on the
    // sign-in page and looks in protected storage after that frame, taking up a session it
    // finds; a signed-out start thus never opens the keyring before its first page.
    auto decidedByFlag = std::make_shared<bool>(false);
    services.hasAuthenticatedSession = [decidedByFlag]() -> QCoro::Task<bool> {
        SecureStorageService &storage = sessionServices().storage;
        const std::optional<bool> recorded = co_await storage.recordedSession();
        *decidedByFlag = recorded.has_value();
        co_return recorded.value_or(false);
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
        preloadFirstPage(window, state.signedIn);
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
        scope->followNotificationsInNativeMenu();
        scope->showReleaseCheck(session, window);
        scope->attachLayout(windowService);
        if (!environment.isTest)
            scope->attachDesktop(window, windowService, closing);
        showRootView(window, scope->rootProperties(false, environment.appName), closing,
                     windowService);
        scope->attachTaskBoard(window);
        scope->attachTaskList(window);
        const bool confirm = *decidedByFlag;
        afterFirstFrame(window, [self = QPointer<WindowScope>(scope), confirm] {
            if (confirm)
                WindowScope::confirmSessionIn(self);
            else
                WindowScope::adoptStoredSessionIn(self);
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
    // This process has not asked the release service yet: its gate stays pending until the root
    // view's release gate has run the check, so that a window opened during maintenance or a
    // forced update shows the gate page like the main window does.
    WindowScope::configureAuth(session, [] {});
    std::vector<ProviderOverride> overrides = startupOverrides(logger, signedIn, user);
    // The container borrows the window service that this start set up (the window owns it).
    overrides.push_back(
        overrideWithValue(windowServiceProvider,
                          std::shared_ptr<WindowService>(windowService, [](WindowService *) {})));
    preloadFirstPage(window, signedIn);
    auto *scope = new WindowScope(window, session, std::move(overrides), {}, signedIn);
    scope->attachAppMenu(window, windowService, closing);
    scope->showReleaseCheck(session, window);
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

} // namespace vesk::app
