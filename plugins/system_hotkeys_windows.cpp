// The Windows layer of the system-wide hotkeys: RegisterHotKey for the GUI thread, whose
// WM_HOTKEY messages arrive through Qt's event dispatcher.

#include "plugins/hotkeys_plugin.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace vesk::plugins {

namespace {

// Qt's codes for A to Z and 0 to 9 equal the Windows virtual keys, so Key_C (0x43) passes
// unchanged. Function keys are shifted: F5 becomes VK_F1 + 4. Zero means unsupported, and grab
// refuses it.
UINT virtualKeyOf(Qt::Key key)
{
    if (key == Qt::Key_Space)
        return VK_SPACE;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return UINT(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + UINT(key - Qt::Key_F1);
    return 0;
}

class WindowsHotkeys : public SystemHotkeys, public QAbstractNativeEventFilter
{
public:
    // Needs an existing application object, since the filter is installed on it.
    WindowsHotkeys() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~WindowsHotkeys() override
    {
        // The application may already be gone when a plug-in is destroyed late.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool grab(int id, QKeyCombination combination) override
    {
        const UINT key = virtualKeyOf(combination.key());
        if (!key)
            return false;
        const Qt::KeyboardModifiers held = combination.keyboardModifiers();
        // MOD_NOREPEAT makes a held combination report once. Ctrl+Shift+Space adds MOD_CONTROL and
        // MOD_SHIFT to it.
        UINT modifiers = MOD_NOREPEAT;
        if (held & Qt::ControlModifier)
            modifiers |= MOD_CONTROL;
        if (held & Qt::ShiftModifier)
            modifiers |= MOD_SHIFT;
        if (held & Qt::AltModifier)
            modifiers |= MOD_ALT;
        if (held & Qt::MetaModifier)
            modifiers |= MOD_WIN;
        // With no window given, WM_HOTKEY goes to the calling thread's queue, so grab and release
        // must run on the same thread.
        return RegisterHotKey(nullptr, id, modifiers, key) != 0;
    }

    void release(int id) override { UnregisterHotKey(nullptr, id); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // The pointer is a MSG only under these event types, so they are checked before the cast.
        if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_HOTKEY)
            return false;
        // wParam carries the id that was passed to grab.
        if (onPressed)
            onPressed(int(msg->wParam));
        return true;
    }
};

} // namespace

std::unique_ptr<SystemHotkeys> SystemHotkeys::create()
{
    return std::make_unique<WindowsHotkeys>();
}

} // namespace vesk::plugins
