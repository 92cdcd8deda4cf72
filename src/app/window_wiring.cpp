#include "app/window_wiring.h"
#include "app/page_memory.h"
#include "app/record_read_wiring.h"
#include "app/session_wiring.h"
#include "core/app/app_fonts.h"
#include "core/app/bootstrap.h"
#include "core/logging/app_logger.h"
#include "core/logging/crash_reporting.h"
#include "core/navigation/app_router.h"
#include "core/providers/engine_services.h"
#include "core/storage/off_thread.h"
#include "desktop/desktop_window_service.h"
#include "desktop/main_window_close_handler.h"
#include "media/ambient_video_manager.h"
#include "plugins/plugin_registrar.h"
#include "plugins/screens_plugin.h"
#include "plugins/window_manager_plugin.h"
#include "ui_kit/window/window_controls.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <atomic>
#include <memory>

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

namespace vesk::app {

namespace {

const QUrl kAppRootUrl(QStringLiteral("qrc:/Vesk/Shell/AppRoot.qml"));
// The first page the root view's router shows, made by a loader as the root view completes.
const QUrl kSignInScreenUrl(QStringLiteral("qrc:/Vesk/Shell/SignInScreen.qml"));
const QUrl kMainLayoutUrl(QStringLiteral("qrc:/Vesk/Shell/MainLayout.qml"));
const char kPreloadName[] = "vesk_view_preload";

// An asynchronous component holds a file's load (on the engine's loader thread) until the view
// that needs it has loaded it too; one per file.
void preloadView(QQuickView *window, const QUrl &url)
{
    const auto preloads = window->findChildren<QQmlComponent *>(QLatin1String(kPreloadName),
                                                                Qt::FindDirectChildrenOnly);
    for (const QQmlComponent *preload : preloads)
        if (preload->url() == url)
            return;
    auto *preload = new QQmlComponent(window->engine(), url, QQmlComponent::Asynchronous, window);
    preload->setObjectName(QLatin1String(kPreloadName));
}

void showView(QQuickView *window, const QUrl &url, const QVariantMap &properties)
{
    window->setInitialProperties(properties);
    window->setSource(url);
}

// What a window's engine needs before any of its QML loads: the modules' QML types (once per
// process; the first call decides which) and where their files are.
void prepareImports(QQuickView *window, EngineModules modules)
{
    window->engine()->addImportPath(QStringLiteral("qrc:/"));
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    // What the quick prompt's window is made of.
    qml_register_types_Vesk_Core();
    qml_register_types_Vesk_UiKit();
    qml_register_types_Vesk_Media();
    qml_register_types_Vesk_Chat();
    qml_register_types_Vesk_Ai();
    qml_register_types_Vesk_Ai_QuickPrompt();
    // The main window's other modules: the worker, which never shows them, keeps none of
    // their types.
    if (modules == EngineModules::All) {
        qml_register_types_Vesk_Workspaces();
        qml_register_types_Vesk_Tasks();
        qml_register_types_Vesk_TaskDetail();
        qml_register_types_Vesk_Profile();
        qml_register_types_Vesk_Projects();
        qml_register_types_Vesk_Mail();
        qml_register_types_Vesk_Desktop();
        qml_register_types_Vesk_Shell();
    }
}

} // namespace

void preferSmallTextureAtlas()
{
    for (const char *side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
        if (!qEnvironmentVariableIsSet(side))
            qputenv(side, "512");
}

void prepareEngine(QQuickView *window, const MediaServices &media, EngineModules modules)
{
    ProcessBasics &basics = processBasics();
    prepareImports(window, modules);
    static bool registered = false;
    if (!registered) {
        AmbientVideoManager::instance().setLogger(AppLogger::instance());
        AppFonts::loadBundled();
        // Texts that name no family (and glyphs a face lacks) take the bundled faces, never
        // whatever the system offers.
        AppFonts::applyDefaultFont(basics.translations.language());
        QObject::connect(&basics.translations, &TranslationService::languageChanged,
                         [&basics] { AppFonts::applyDefaultFont(basics.translations.language()); });
        registered = true;
    }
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

DesktopWindowService *windowServiceFor(QQuickView *window)
{
    auto *registrar = plugins::PluginRegistrar::forEngine(window->engine());
    return new DesktopWindowService(registrar->plugin<plugins::WindowManagerPlugin>(),
                                    registrar->plugin<plugins::ScreensPlugin>(),
                                    AppLogger::instance(), true, window);
}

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

void logFirstFrame(QQuickView *window)
{
    auto shown = std::make_shared<QMetaObject::Connection>();
    *shown = QObject::connect(window, &QWindow::visibleChanged, window, [shown](bool visible) {
        if (!visible)
            return;
        QObject::disconnect(*shown);
        AppLogger::instance()->debug(QStringLiteral("Main window shown"));
    });
    // The first frame is on the screen once the render thread has swapped it, so its line is
    // written there: the GUI thread hears of the swap only after the frame it may be preparing
    // by then (the sign-in card's entrance keeps it drawing).
    auto framed = std::make_shared<std::atomic_bool>(false);
    const QMetaObject::Connection swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [framed] {
            if (!framed->exchange(true))
                AppLogger::instance()->debug(QStringLiteral("Main window first frame"));
        },
        Qt::DirectConnection);
    afterFirstFrame(window, [swapped] {
        QObject::disconnect(swapped);
        trimFreedHeapOffThread();
    });
}

void releaseMemoryAfterNavigation(AppRouter *router, QQuickView *window, QObject *context)
{
    releaseAfterPagesSettle(router, context, [window = QPointer<QQuickView>(window)] {
        if (!window)
            return;
        // The scene graph keeps what the pages that are gone drew with (batches, vertex
        // buffers, pipelines) for pages that might come back; the next page makes what it
        // needs. The engine's garbage (the pages' script objects) goes in one collection
        // rather than whenever the next page's scripts happen to allocate.
        window->releaseResources();
        window->engine()->collectGarbage();
        // What all of that freed goes back to the system, where the C library would keep it.
        trimFreedHeapOffThread();
    });
}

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

void preloadRootView(QQuickView *window)
{
    prepareImports(window, EngineModules::All);
    preloadView(window, kAppRootUrl);
}

void preloadFirstPage(QQuickView *window, bool signedIn)
{
    preloadView(window, signedIn ? kMainLayoutUrl : kSignInScreenUrl);
}

void showRootView(QQuickView *window, QVariantMap properties, MainWindowCloseHandler *closing,
                  WindowService *service)
{
    properties.insert(QStringLiteral("windowControls"),
                      QVariant::fromValue<QObject *>(new WindowControls(*service, window)));
    showView(window, kAppRootUrl, properties);
    qDeleteAll(window->findChildren<QQmlComponent *>(QLatin1String(kPreloadName),
                                                     Qt::FindDirectChildrenOnly));
    if (QQuickItem *root = window->rootObject())
        QObject::connect(root, SIGNAL(quitRequested()), closing, SLOT(requestQuit()));
}

void focusExistingWindow(QQuickView *window)
{
    DesktopWindowService *service = windowServiceFor(window);
    service->show();
    service->focus();
    service->restore();
    service->deleteLater();
}

} // namespace vesk::app
