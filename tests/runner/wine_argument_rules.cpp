// The runner's argument rules on Windows, built with the MinGW-w64 cross compiler and run under
// Wine by scripts/check-windows (no Qt, no test framework: the program stands alone).
//
// For every command line of the table:
// - the portable splitter gives what the system's CommandLineToArgvW gives;
// - Utf8FromUtf16 gives, for each argument, what the system's UTF-8 conversion gives (nothing
//   for an argument that is not valid UTF-16);
// - a child process started with that exact command line reads, through the runner's own
//   GetCommandLineArguments, the arguments the splitter gives, and SetWorkingFolderToExecutable
//   moves it into the program's folder.
// Prints every disagreement and exits with 1 when there is one.

#include "runner/command_line.h"
#include "runner/win32_process.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vesk::runner;

namespace {

// An empty line is left out: CommandLineToArgvW gives the program's own path for it.
const std::u16string kLines[] = {
    u"vesk.exe",
    uR"("C:\Program Files\Vesk\vesk.exe" --background)",
    uR"("C:\Program Files\Vesk\vesk.exe"--mode=quick_prompt x)",
    uR"(C:\Vesk\vesk.exe "--mode=quick_prompt" "--hidden")",
    u" vesk.exe leading-blank",
    uR"(vesk"x y" z)",
    // Quotes.
    uR"(vesk.exe "a b" c)",
    uR"(vesk.exe a"b c"d e)",
    uR"(vesk.exe "unterminated quote)",
    uR"(vesk.exe a""b)",
    uR"(vesk.exe "a""b c" d)",
    uR"(vesk.exe """a b""")",
    uR"(vesk.exe """" """""" """"""")",
    uR"(vesk.exe "a"""b c)",
    // Backslashes before a quote and elsewhere.
    uR"(vesk.exe a\"b)",
    uR"(vesk.exe a\\"b c" d)",
    uR"(vesk.exe a\\\"b c)",
    uR"(vesk.exe a\\\\"b c")",
    uR"(vesk.exe "a\\\\\"b c" d)",
    uR"(vesk.exe \\server\share\ x)",
    uR"(vesk.exe "C:\dir\" x)",
    uR"(vesk.exe "C:\dir\\" x)",
    uR"(vesk.exe C:\dir\)",
    uR"(vesk.exe "C:\dir\\)",
    uR"(vesk.exe \\\)",
    uR"(vesk.exe multi_window 1 "{\"businessId\":\"quick_prompt\"}")",
    // Empty arguments and blanks.
    uR"(vesk.exe "")",
    uR"(vesk.exe "" x "")",
    u"vesk.exe \t a   b \t",
    u"vesk.exe a\nb\vc\rd",
    // Persian and Arabic text, with the marks and joiners they carry.
    u"vesk.exe سلام \"دنیا خوش\"",
    u"vesk.exe مرحبا \"عالم جميل\" --name=\u200Fعلی",
    u"vesk.exe \"C:\\Users\\نیما\\Desktop\\گزارش ۱۴۰۳.pdf\"",
    u"vesk.exe \u200C\u200Dمی\u200Cخواهم",
    // Surrogate pairs, and units that pair with nothing.
    u"vesk.exe 😀 \"👍🏽 ok\" 𝄞",
    u"vesk.exe a\xD83D"
    u"b \"\xDE00\"",
};

std::string show(const std::u16string &text)
{
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += char(unit);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(unit));
            out += escape;
        }
    }
    return out;
}

std::string show(const std::string &utf8)
{
    std::string out;
    for (const unsigned char byte : utf8) {
        if (byte >= 0x20 && byte < 0x7F) {
            out += char(byte);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(byte));
            out += escape;
        }
    }
    return out;
}

template <typename Text> std::string show(const std::vector<Text> &list)
{
    std::string out;
    for (const Text &item : list)
        out += " [" + show(item) + "]";
    return out;
}

const wchar_t *wide(const std::u16string &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

std::vector<std::u16string> systemSplit(const std::u16string &line)
{
    int count = 0;
    wchar_t **parts = ::CommandLineToArgvW(wide(line), &count);
    std::vector<std::u16string> result;
    if (!parts)
        return result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(reinterpret_cast<const char16_t *>(parts[i]));
    ::LocalFree(parts);
    return result;
}

// The system's strict conversion; nothing when the text is not valid UTF-16.
std::string systemUtf8(const std::u16string &text)
{
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide(text),
                                           int(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string out(std::size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide(text), int(text.size()), out.data(),
                          size, nullptr, nullptr);
    return out;
}

std::wstring programPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

std::string utf8(const std::wstring &text)
{
    return Utf8FromUtf16(reinterpret_cast<const char16_t *>(text.c_str()));
}

// The child's side: the working folder once the runner has set it, then every argument, each
// record ended by a zero byte.
int reportAsChild()
{
    SetWorkingFolderToExecutable();
    wchar_t folder[MAX_PATH];
    const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder);
    std::string records = utf8(std::wstring(folder, length));
    records += '\0';
    for (const std::string &argument : GetCommandLineArguments()) {
        records += argument;
        records += '\0';
    }
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(records.data(), 1, records.size(), stdout);
    return 0;
}

// Starts this program with the given command line verbatim, from another working folder, and
// reads what it reports; nothing when it could not be started.
bool runChild(const std::u16string &line, std::vector<std::string> &records)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    wchar_t elsewhere[MAX_PATH];
    ::GetSystemDirectoryW(elsewhere, MAX_PATH);
    std::wstring commandLine(wide(line));
    const std::wstring program = programPath();
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                          TRUE, 0, nullptr, elsewhere, &startup, &process);
    ::CloseHandle(writeEnd);
    if (!started) {
        ::CloseHandle(readEnd);
        return false;
    }
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    ::CloseHandle(readEnd);

    records.clear();
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\0', start)) != std::string::npos; start = end + 1)
        records.push_back(output.substr(start, end - start));
    return true;
}

} // namespace

int main()
{
    if (std::getenv("VESK_ARGUMENT_RULES_CHILD"))
        return reportAsChild();
    ::SetEnvironmentVariableW(L"VESK_ARGUMENT_RULES_CHILD", L"1");

    std::wstring programFolder = programPath();
    programFolder.resize(programFolder.find_last_of(L"\\/"));

    int mismatches = 0;
    // The system's side first (what the process helpers read is the system's split too).
    const auto mismatch = [&mismatches](const std::u16string &line, const char *what,
                                        const std::string &system, const std::string &ours) {
        ++mismatches;
        std::printf("MISMATCH (%s) in: %s\n  system:%s\n  ours:  %s\n", what, show(line).c_str(),
                    system.c_str(), ours.c_str());
    };

    for (const std::u16string &line : kLines) {
        const std::vector<std::u16string> system = systemSplit(line);
        const std::vector<std::u16string> ours = splitCommandLine(line);
        if (system != ours)
            mismatch(line, "CommandLineToArgvW", show(system), show(ours));
        for (const std::u16string &argument : system) {
            const std::string expected = systemUtf8(argument);
            const std::string converted = Utf8FromUtf16(argument.c_str());
            if (expected != converted)
                mismatch(line, "Utf8FromUtf16", " " + show(expected), " " + show(converted));
        }

        std::vector<std::string> records;
        if (!runChild(line, records)) {
            mismatch(line, "child process", " (could not be started)", "");
            continue;
        }
        const std::vector<std::string> expected = argumentsFromCommandLine(line);
        if (records.empty() || records.front() != utf8(programFolder)) {
            mismatch(line, "working folder, then the program's folder",
                     records.empty() ? " (nothing)" : " " + show(records.front()),
                     " " + show(utf8(programFolder)));
            continue;
        }
        records.erase(records.begin());
        if (records != expected)
            mismatch(line, "GetCommandLineArguments", show(records), show(expected));
    }

    if (mismatches) {
        std::printf("wine_argument_rules: %d mismatches\n", mismatches);
        return 1;
    }
    std::printf("wine_argument_rules: %zu command lines agree with the system's\n",
                std::size(kLines));
    return 0;
}
