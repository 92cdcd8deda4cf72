#pragma once

#include "core/network/release_gate.h"
#include "desktop/release/app_release_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QWindow;

namespace vesk::plugins {
class HotkeysPlugin;
} // namespace vesk::plugins

namespace vesk {

class AppLogger;
class WindowService;

// The program's one system-wide hotkey, Ctrl+Shift+Space, which opens the quick prompt from
// anywhere on the desktop; the same keys are also caught inside the main window, where a grab
// of the whole desktop is not there (Wayland) or the window has the keyboard. Signed out it
// brings the main window forward instead; while maintenance or a required update holds the
// program it does nothing.
class DesktopGlobalHotkeyService : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kKeySequence = "Ctrl+Shift+Space";

    struct Hooks
    {
        // Signed in, or the session flag says so.
        std::function<bool()> isSignedIn{};
        // The release check's state and the gate's status.
        std::function<AppReleaseState()> releaseState{};
        std::function<ReleaseGateStatus()> gateStatus{};
        std::function<QCoro::Task<>()> showQuickPrompt{};
        // Starts the quick prompt's worker ahead of the first press.
        std::function<void()> prewarm{};
    };

    DesktopGlobalHotkeyService(plugins::HotkeysPlugin *hotkeys, WindowService &window,
                               std::shared_ptr<AppLogger> logger, Hooks hooks,
                               QObject *parent = nullptr);
    ~DesktopGlobalHotkeyService() override;

    // The window's key handler, and once granted, the system-wide grab. A grab that is refused
    // is logged as a failure and leaves the service unregistered (no pre-warm), so that a later
    // call tries again.
    void registerQuickPromptHotkey(QWindow *window);
    bool isRegistered() const { return registered_; }
    bool hasSystemHotkey() const { return systemHotkey_; }

    // The in-window handler: true (and the hotkey runs) for a key press of Space, by its key,
    // its typed zero-width non-joiner (Shift+Space on the Persian layout) or the Space key's
    // scan code, with Control and Shift held.
    bool handleKeyEvent(const QKeyEvent &event);
    static bool isQuickPromptKey(const QKeyEvent &event);
    // Whether the release check holds the program (maintenance, a required update, a blocked
    // gate), in which case the quick prompt stays shut.
    static bool releaseBlocks(const AppReleaseState &state, ReleaseGateStatus gate);

    QCoro::Task<> onHotkey();
    void dispose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<plugins::HotkeysPlugin> hotkeys_;
    WindowService &window_;
    std::shared_ptr<AppLogger> logger_;
    Hooks hooks_;
    QPointer<QWindow> keyWindow_;
    QString hotkeyId_;
    bool registered_ = false;
    bool systemHotkey_ = false;
    QMetaObject::Connection pressConnection_;
};

} // namespace vesk
