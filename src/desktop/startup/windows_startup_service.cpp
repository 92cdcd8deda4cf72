#include "desktop/startup/windows_startup_service.h"

#include "core/logging/app_logger.h"
#include "core/storage/json_file.h"
#include "core/storage/off_thread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vesk {

WindowsStartupService::WindowsStartupService(QString programPath)
    : programPath_(std::move(programPath))
{}

QString WindowsStartupService::batchPath()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (appData.isEmpty())
        return {};
    return QDir(appData).filePath(
        QStringLiteral("Microsoft/Windows/Start Menu/Programs/Startup/vesk.bat"));
}

QByteArray WindowsStartupService::batchLine(const QString &programPath, bool startInBackground)
{
    // Inside quotes the command interpreter still expands "%NAME%": a percent sign of the path
    // is written twice to stay itself.
    QString path = QDir::toNativeSeparators(programPath);
    path.replace(QLatin1Char('%'), QStringLiteral("%%"));
    QString line = QStringLiteral("start \"\" \"%1\"").arg(path);
    if (startInBackground)
        line += QStringLiteral(" --background");
    return line.toUtf8();
}

bool WindowsStartupService::write(bool startInBackground)
{
    const QString path = batchPath();
    // A quote or a line break in the path would change what the command interpreter runs.
    if (path.isEmpty() || programPath_.isEmpty() || programPath_.contains(QLatin1Char('"')) ||
        programPath_.contains(QLatin1Char('\n')) || programPath_.contains(QLatin1Char('\r')))
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return JsonFile::writeBytes(path, batchLine(programPath_, startInBackground),
                                *AppLogger::instance());
}

bool WindowsStartupService::remove()
{
    const QString path = batchPath();
    if (path.isEmpty())
        return false;
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

QCoro::Task<bool> WindowsStartupService::enable(bool inBackground)
{
    // Written on the file pool from its own copy of the program path, which outlives this
    // service.
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    auto writing = runOffThread([programPath = programPath_, inBackground] {
        return WindowsStartupService(programPath).write(inBackground);
    });
    co_return co_await std::move(writing);
}

QCoro::Task<bool> WindowsStartupService::disable()
{
    auto removing = runOffThread(
        [programPath = programPath_] { return WindowsStartupService(programPath).remove(); });
    co_return co_await std::move(removing);
}

QCoro::Task<bool> WindowsStartupService::isEnabled()
{
    const QString path = batchPath();
    co_return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace vesk
