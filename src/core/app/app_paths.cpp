#include "core/app/app_paths.h"
#include "core/app/app_environment.h"
#include "core/logging/app_logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vesk {

bool isTestMode()
{
    return qEnvironmentVariableIsSet("VESK_TEST_MODE");
}

namespace AppPaths {

namespace {
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// The owner, group and other bits; the "user" bits only repeat the owner's for our own folder.
constexpr QFileDevice::Permissions kModeBits = QFileDevice::Permissions(0x7077);
} // namespace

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

bool isSymbolicLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

bool ensurePrivateFolder(const QString &path, AppLogger &logger)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        logger.warning(QStringLiteral("Refusing a symbolic link in place of the folder ") + path);
        return false;
    }
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        // Created private, so its permissions never need a change afterwards; another
        // process may have won the race to create it.
        return QDir().mkdir(path, kPrivateFolder) || QFileInfo(path).isDir();
    }
    if (!info.isDir())
        return false;
    if ((info.permissions() & kModeBits) == kPrivateFolder)
        return true;
    return QFile::setPermissions(path, kPrivateFolder);
}

QString assetsFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets"));
}

} // namespace AppPaths

} // namespace vesk
