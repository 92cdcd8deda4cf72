#include "core/app_paths.h"
#include "core/app_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace vesk {

bool isTestMode()
{
    return qEnvironmentVariableIsSet("VESK_TEST_MODE");
}

namespace AppPaths {

QString homeFolder()
{
    // "HOME" wins whenever it is set, even empty: an empty one means the temporary folder, not
    // a fall-through to "USERPROFILE".
    const QString chosen = qEnvironmentVariableIsSet("HOME") ? qEnvironmentVariable("HOME")
                                                             : qEnvironmentVariable("USERPROFILE");
    return chosen.isEmpty() ? QDir::tempPath() : chosen;
}

QString programFolder()
{
    return QDir(homeFolder()).filePath(QStringLiteral(".vesk"));
}

bool ensurePrivateFolder(const QString &path)
{
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

QString assetsFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets"));
}

} // namespace AppPaths

} // namespace vesk
