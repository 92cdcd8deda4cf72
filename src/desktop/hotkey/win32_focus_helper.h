#pragma once

#include <QtGlobal>

namespace vesk {

class AppLogger;

// Windows lets only the foreground process hand the foreground on: the main instance allows
// its quick prompt worker to take it, and the worker takes it when it shows its window (the
// system-wide hotkey leaves the foreground with whichever program the user was in). Elsewhere
// the window manager decides, nothing is done and both give false.
namespace Win32FocusHelper {

// AllowSetForegroundWindow for the process; true when Windows agreed.
bool allowSetForegroundWindow(quint32 processId, AppLogger &logger);
// Lets this process take the foreground: an Alt press and release (the foreground lock gives
// way to the process that last had input), then this thread's input briefly attached to that
// of the foreground window's thread. False when user32 or kernel32 lack a function it needs.
bool stealFocus(AppLogger &logger);

} // namespace Win32FocusHelper

} // namespace vesk
