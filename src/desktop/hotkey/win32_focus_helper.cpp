#include "desktop/hotkey/win32_focus_helper.h"

#include "core/logging/app_logger.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vesk::Win32FocusHelper {

#ifdef Q_OS_WIN

namespace {

// Looked up by name, so that a system without one of them is a logged failure rather than a
// program that does not start.
template <typename Function> Function resolve(HMODULE module, const char *name)
{
    if (!module)
        return nullptr;
    // Through void (*)(), which every function pointer type converts to and from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

QString missing(const char *library, const char *function)
{
    return QString::fromLatin1(library) + QStringLiteral(": ") + QString::fromLatin1(function) +
           QStringLiteral(" is not available (") + qt_error_string(int(GetLastError())) +
           QStringLiteral(")");
}

} // namespace

bool allowSetForegroundWindow(quint32 processId, AppLogger &logger)
{
    using Allow = BOOL(WINAPI *)(DWORD);
    const auto allow = resolve<Allow>(LoadLibraryW(L"user32.dll"), "AllowSetForegroundWindow");
    if (!allow) {
        logger.warning(QStringLiteral("Win32FocusHelper.allowSetForegroundWindow failed: ") +
                       missing("user32.dll", "AllowSetForegroundWindow"));
        return false;
    }
    const BOOL result = allow(DWORD(processId));
    logger.info(QStringLiteral("Win32FocusHelper.allowSetForegroundWindow(pid=%1) => %2")
                    .arg(processId)
                    .arg(int(result)));
    return result != 0;
}

bool stealFocus(AppLogger &logger)
{
    using KeyEvent = void(WINAPI *)(BYTE, BYTE, DWORD, ULONG_PTR);
    using ForegroundWindow = HWND(WINAPI *)();
    using WindowThread = DWORD(WINAPI *)(HWND, LPDWORD);
    using AttachInput = BOOL(WINAPI *)(DWORD, DWORD, BOOL);
    using CurrentThread = DWORD(WINAPI *)();
    const HMODULE user32 = LoadLibraryW(L"user32.dll");
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const auto keyEvent = resolve<KeyEvent>(user32, "keybd_event");
    const auto foregroundWindow = resolve<ForegroundWindow>(user32, "GetForegroundWindow");
    const auto windowThread = resolve<WindowThread>(user32, "GetWindowThreadProcessId");
    const auto attachInput = resolve<AttachInput>(user32, "AttachThreadInput");
    const auto currentThread = resolve<CurrentThread>(kernel32, "GetCurrentThreadId");
    QString error;
    if (!keyEvent)
        error = missing("user32.dll", "keybd_event");
    else if (!foregroundWindow)
        error = missing("user32.dll", "GetForegroundWindow");
    else if (!windowThread)
        error = missing("user32.dll", "GetWindowThreadProcessId");
    else if (!attachInput)
        error = missing("user32.dll", "AttachThreadInput");
    else if (!currentThread)
        error = missing("kernel32.dll", "GetCurrentThreadId");
    if (!error.isEmpty()) {
        logger.warning(QStringLiteral("Win32FocusHelper.stealFocus failed: ") + error);
        return false;
    }
    keyEvent(VK_MENU, 0, 0, 0);
    keyEvent(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    // Attached for a moment, this thread counts as the one that had the last input, which
    // lets it take the foreground; with the program's own window in front nothing is needed.
    if (HWND foreground = foregroundWindow()) {
        const DWORD foregroundThread = windowThread(foreground, nullptr);
        const DWORD thisThread = currentThread();
        if (foregroundThread != 0 && foregroundThread != thisThread) {
            attachInput(thisThread, foregroundThread, TRUE);
            attachInput(thisThread, foregroundThread, FALSE);
        }
    }
    logger.info(
        QStringLiteral("Win32FocusHelper.stealFocus: Alt key simulated + thread input attached."));
    return true;
}

#else

bool allowSetForegroundWindow(quint32 processId, AppLogger &logger)
{
    Q_UNUSED(processId);
    Q_UNUSED(logger);
    return false;
}

bool stealFocus(AppLogger &logger)
{
    Q_UNUSED(logger);
    return false;
}

#endif

} // namespace vesk::Win32FocusHelper
