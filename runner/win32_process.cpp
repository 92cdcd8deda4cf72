#include "runner/win32_process.h"
#include "runner/command_line.h"

#include <cstdio>
#include <dwmapi.h>
#include <io.h>
#include <ios>
#include <windows.h>

#ifndef DWMWA_USE_IMMERSIVE_DARK_MODE
#define DWMWA_USE_IMMERSIVE_DARK_MODE 20
#endif

namespace vesk::runner {

void CreateAndAttachConsole()
{
    if (!::AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

void AttachToConsole()
{
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        CreateAndAttachConsole();
}

void SetWorkingFolderToExecutable()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    std::wstring folder(path, length);
    const auto cut = folder.find_last_of(L"\\/");
    if (cut == std::wstring::npos)
        return;
    folder.resize(cut);
    ::SetCurrentDirectoryW(folder.c_str());
}

std::vector<std::string> GetCommandLineArguments()
{
    int count = 0;
    wchar_t **parts = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!parts)
        return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromUtf16(reinterpret_cast<const char16_t *>(parts[i])));
    ::LocalFree(parts);
    return arguments;
}

void UpdateTheme(std::uintptr_t window)
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    const LSTATUS status = ::RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (status != ERROR_SUCCESS)
        return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(window), DWMWA_USE_IMMERSIVE_DARK_MODE, &dark,
                            sizeof(dark));
}

} // namespace vesk::runner
