#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

namespace vesk::plugins {
class WindowManagerPlugin;
} // namespace vesk::plugins

namespace vesk {

class WindowService;

// What closing a full-app window and the quit shortcut do. The main window intercepts its
// close requests (caption button, Alt+F4, the window manager's close); with a tray icon to come
// back through, such a close only hides the window. Without one a hidden window could never be
// reached again, so the close ends the process the way the quit shortcut does (the writes still
// on their way are finished, then quitApplication runs).
class MainWindowCloseHandler : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Whether a tray icon can bring a hidden window back. Empty: there is none.
        std::function<bool()> hasTray;
        // Finishes the writes still under way (drafts, settings, the local state, protected
        // storage, cache work) before the end, within its own bound; a failure still quits.
        std::function<QCoro::Task<>()> flushPendingWrites;
        // The last step; quitApplication on the window service when empty.
        std::function<void()> quit;
        // Hides the quick prompt when it is shown and says whether it was: a close while it is
        // shown hides it and leaves the main window as it is. Empty: there is no quick prompt.
        std::function<bool()> hideQuickPrompt{};
    };

    MainWindowCloseHandler(WindowService *window, Hooks hooks, QObject *parent = nullptr);

    // The main window's desktop, once it is set up: whether its tray is there.
    void setDesktop(std::function<bool()> hasTray) { hooks_.hasTray = std::move(hasTray); }

    // The main instance's quick prompt, once it is set up (see Hooks::hideQuickPrompt).
    void setQuickPrompt(std::function<bool()> hideQuickPrompt)
    {
        hooks_.hideQuickPrompt = std::move(hideQuickPrompt);
    }

    // Follows the plug-in's intercepted closes.
    void attach(plugins::WindowManagerPlugin *plugin);

    // An intercepted close: hides a shown quick prompt; else hides into the tray, or quits
    // where there is none.
    void onCloseRequested();
    // The quit sequence (Ctrl+Q, the app menu's Exit, a close without a tray): flush, then
    // quit with exit code 0. A request while one is under way adds nothing.
    QCoro::Task<> quit();
    bool isQuitting() const { return quitting_; }

public Q_SLOTS:
    // The quit shortcut of the root view (Ctrl+Q); starts quit() without waiting for it.
    void requestQuit();

private:
    WindowService *window_;
    Hooks hooks_;
    bool quitting_ = false;
};

} // namespace vesk
