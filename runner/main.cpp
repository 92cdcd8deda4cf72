// vesk: prepares the process, loads the code image from data/, makes the hidden main window
// with its engine (letting the code image begin its first view's load before the native window
// is created), hands the code image the command line, then runs the event loop.

#include "runner/command_line.h"
#include "runner/heap_arenas.h"
#include "runner/runner_window.h"

#include "plugins/extra_windows_plugin.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>

#include <string>
#include <vector>

#ifdef Q_OS_WIN
#include "runner/win32_process.h"
#include <windows.h>
#endif

namespace {

using AppEntry = int (*)(QQuickView *, int, const char *const *);
using AppPrepare = void (*)(QQuickView *, int, const char *const *);

template <typename Entry>
auto callEntry(Entry entry, QQuickView *window, const std::vector<std::string> &arguments)
{
    std::vector<const char *> argv;
    argv.reserve(arguments.size());
    for (const std::string &argument : arguments)
        argv.push_back(argument.c_str());
    return entry(window, int(argv.size()), argv.data());
}

void setDefault(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

bool isQuickPromptWorker(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments)
        if (argument.rfind("--mode=quick_prompt", 0) == 0)
            return true;
    return false;
}

// Settings of Qt's graphics stack, read once before the application object exists; what the
// environment sets already wins.
void prepareGraphics(const std::vector<std::string> &arguments)
{
    if (isQuickPromptWorker(arguments)) {
        // The quick prompt's worker waits hidden for most of its life and then shows one small
        // window with a text field: Qt Quick's software renderer draws it at once, and the
        // process keeps no GPU device or GL driver (tens of megabytes) while it waits. The kit
        // draws every control under that renderer too.
        setDefault("QT_QUICK_BACKEND", "software");
#ifdef Q_OS_LINUX
        // Without it the X platform opens the GL driver as it connects, drawn with or not.
        setDefault("QT_XCB_GL_INTEGRATION", "none");
#endif
    }
#ifdef Q_OS_LINUX
    // Qt's check whether GL may be used from a render thread builds a throwaway context on the
    // main thread before the first window exists; the drivers it screens out are long gone.
    setDefault("QT_OPENGL_NO_SANITY_CHECK", "1");
#endif
}

int runRunner(int argc, char **argv, const std::vector<std::string> &arguments)
{
    vesk::runner::shareHeapArenas();
    prepareGraphics(arguments);
    QApplication application(argc, argv);
    // Only the main window's close ends the process; extra windows never do.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Vesk"));
    QApplication::setApplicationVersion(QStringLiteral(VESK_RUNNER_VERSION));
    // Relative paths ("data", and what the code image resolves against the working folder)
    // must not depend on where the program was started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    QLibrary codeImage(QDir(QStringLiteral("data")).absoluteFilePath(QStringLiteral("app")));
    const auto entry = reinterpret_cast<AppEntry>(codeImage.resolve("vesk_app_main"));
    if (!entry) {
        qCritical("vesk: cannot load the code image: %s", qPrintable(codeImage.errorString()));
        return 1;
    }
    // The code image may begin work that needs only the window's engine (the first view's
    // loading runs on the engine's own thread) before the window itself is created.
    const auto prepare = reinterpret_cast<AppPrepare>(codeImage.resolve("vesk_app_prepare"));

    vesk::runner::RunnerWindow window;
    if (prepare)
        callEntry(prepare, &window, arguments);
    if (!window.Create(QStringLiteral("Vesk"), QPoint(10, 10), QSize(1366, 768)))
        return 1;

    vesk::plugins::ExtraWindowsPlugin::setEntryPoint(
        [entry](QQuickView *extra, const QStringList &extraArguments) {
            std::vector<std::string> utf8;
            for (const QString &argument : extraArguments)
                utf8.push_back(argument.toStdString());
            return callEntry(entry, extra, utf8);
        });

    if (callEntry(entry, &window, arguments) != 0)
        return 1;
    window.SetQuitOnClose(true);
    return application.exec();
}

} // namespace

#ifdef Q_OS_WIN
int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    vesk::runner::AttachToConsole();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    vesk::runner::SetWorkingFolderToExecutable();
    const auto arguments = vesk::runner::GetCommandLineArguments();
    const int rc = runRunner(__argc, __argv, arguments);
    if (rc == 0)
        ::CoUninitialize();
    return rc;
}
#else
int main(int argc, char **argv)
{
    return runRunner(argc, argv, vesk::runner::argumentsFromArgv(argc, argv));
}
#endif
