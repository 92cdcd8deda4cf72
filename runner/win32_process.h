#pragma once

// Windows-only process set-up of the runner: console, working folder, command line and the
// title bar that follows the user's light or dark app mode. Plain C++ over the Windows API, so
// that it builds and runs without Qt (scripts/check-windows runs it under Wine).

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::runner {

// Attaches to the parent's console; without one, and under a debugger, opens a new console.
void AttachToConsole();
// Allocates a console and routes standard output and standard error to it.
void CreateAndAttachConsole();
// Makes the executable's folder the working folder; unchanged when the path is unreadable.
void SetWorkingFolderToExecutable();
// The process's command line after the program name, each argument as UTF-8.
std::vector<std::string> GetCommandLineArguments();
// Dark title bar when "AppsUseLightTheme" is 0; unchanged when the value cannot be read.
// The window is its native handle (QWindow::winId()).
void UpdateTheme(std::uintptr_t window);

} // namespace vesk::runner
