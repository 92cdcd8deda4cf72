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
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const QString profile = qEnvironmentVariable("USERPROFILE");
    if (!profile.isEmpty())
        return profile;
    return QDir::tempPath();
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
