/*
 * Chooses the start-at-login implementation at compile time, so callers hold the common interface
 * and a build contains one platform's code.
 */
#include "desktop/startup/platform_launch_at_startup.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include "desktop/startup/windows_startup_service.h"
#else
#include "desktop/startup/xdg_autostart_service.h"
#endif

namespace vesk {

std::shared_ptr<LaunchAtStartupService> platformLaunchAtStartup()
{
    // Qt can tell this path only once the QCoreApplication object exists.
    const QString program = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    return std::make_shared<WindowsStartupService>(program);
#else
    return std::make_shared<XdgAutostartService>(program);
#endif
}

} // namespace vesk
