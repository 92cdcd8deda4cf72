#include "desktop/startup/xdg_autostart_service.h"

#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/storage/json_file.h"
#include "core/storage/off_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vesk {

XdgAutostartService::XdgAutostartService(QString programPath) : programPath_(std::move(programPath))
{}

QString XdgAutostartService::entryPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return {};
    return QDir(config).filePath(QStringLiteral("autostart/vesk.desktop"));
}

QString XdgAutostartService::quoteExecArgument(const QString &argument)
{
    // Inside the quotes the Exec rules escape ", `, $ and \ with a backslash; the value is a
    // string of the file format as well, so every backslash is then doubled again, and a
    // literal % is written %% (field codes start with %).
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString XdgAutostartService::entryText(const QString &programPath, bool startInBackground)
{
    QString exec = quoteExecArgument(programPath);
    if (startInBackground)
        exec += QStringLiteral(" --background");
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vesk\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec);
}

bool XdgAutostartService::write(bool startInBackground)
{
    const QString path = entryPath();
    // A line break in the path would end the Exec line and start a key of its own.
    if (path.isEmpty() || programPath_.isEmpty() || programPath_.contains(QLatin1Char('\n')) ||
        programPath_.contains(QLatin1Char('\r')))
        return false;
    AppLogger &logger = *AppLogger::instance();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) || AppPaths::isSymbolicLink(folder))
        return false;
    return JsonFile::writeBytes(path, entryText(programPath_, startInBackground).toUtf8(), logger);
}

bool XdgAutostartService::remove()
{
    const QString path = entryPath();
    if (path.isEmpty())
        return false;
    if (!QFileInfo::exists(path) && !AppPaths::isSymbolicLink(path))
        return true;
    return QFile::remove(path);
}

QCoro::Task<bool> XdgAutostartService::enable(bool inBackground)
{
    // Written on the file pool from its own copy of the program path, which outlives this
    // service.
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    auto writing = runOffThread([programPath = programPath_, inBackground] {
        return XdgAutostartService(programPath).write(inBackground);
    });
    co_return co_await std::move(writing);
}

QCoro::Task<bool> XdgAutostartService::disable()
{
    auto removing = runOffThread(
        [programPath = programPath_] { return XdgAutostartService(programPath).remove(); });
    co_return co_await std::move(removing);
}

QCoro::Task<bool> XdgAutostartService::isEnabled()
{
    const QString path = entryPath();
    co_return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace vesk
