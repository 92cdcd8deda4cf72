#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QQuickView;

namespace vesk {

class DesktopWindowService;
class MainWindowCloseHandler;
class AppRouter;
class WindowService;
struct MediaServices;

namespace app {

// The scene graph's texture atlas holds the few small pictures the pages draw; its default
// 2048x1024 page costs 8 MB at once (twice where the GL driver keeps its own copy). A smaller
// page unless the environment asks otherwise; read when a window first draws, so set before.
void preferSmallTextureAtlas();

// A window's engine before its first view loads: the modules' QML types (once per process),
// the bundled fonts, the avatar images, the translations and the services its singletons wrap.
// Which QML modules a process registers: every one, or only those of the quick prompt's window.
enum class EngineModules
{
    All,
    QuickPromptOnly
};
void prepareEngine(QQuickView *window, const MediaServices &media,
                   EngineModules modules = EngineModules::All);

// A window service over this window's plug-ins, living as long as the window.
DesktopWindowService *windowServiceFor(QQuickView *window);

// Calls `action` once the view's root items exist and have been laid out: a hidden window
// draws no frame, so this is the moment its first frame is ready to be shown.
void whenViewReady(QQuickView *window, std::function<void()> action);

// Runs `action` on the window's thread once its first frame has been painted.
void afterFirstFrame(QQuickView *window, std::function<void()> action);

// The start-up benchmark and anyone reading the log see when the window first reached the
// screen and when its first frame was painted.
void logFirstFrame(QQuickView *window);

// A few seconds after the user last moved to another page, what the pages left behind is let
// go: the window's cached graphics resources, the engine's garbage and the freed heap (which
// the C library keeps otherwise).
void releaseMemoryAfterNavigation(AppRouter *router, QQuickView *window, QObject *context);

// Closing and quitting for a full-app window: Ctrl+Q everywhere, and in the main window the
// intercepted close, which hides into the tray once the main window's desktop has one and
// quits (after the pending writes) where the desktop hosts no tray.
MainWindowCloseHandler *handleClosing(QQuickView *window, DesktopWindowService *service);

// Starts loading the root view's types (its imports, their plug-ins and the files it names) on
// the engine's loader thread, so that the rest of the start runs beside that load and the view's
// own load later finds them ready rather than waiting for them. `showRootView` lets go of what
// the preloads held.
void preloadRootView(QQuickView *window);
// The same for the first page the root view shows: the sign-in page or the main layout.
void preloadFirstPage(QQuickView *window, bool signedIn);

// The root view's quit shortcut goes to the window's quit sequence; its caption buttons reach
// the window through the window's service.
void showRootView(QQuickView *window, QVariantMap properties, MainWindowCloseHandler *closing,
                  WindowService *service);

// The main instance was asked to come forward by another start.
void focusExistingWindow(QQuickView *window);

} // namespace app
} // namespace vesk
