/*
 * Finds the settings file and passes reads and writes of it on to JsonFile. Each function asks
 * appSettingsFile for the path anew, which also checks the folder, and a missing path ends the
 * call early with an empty or false result.
 */
#include "app_settings_file.h"

#include "core/app/app_environment.h"
#include "core/app/app_paths.h"
#include "json_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

namespace vesk {

std::optional<QString> appSettingsFile(AppLogger &logger)
{
    if (isTestMode())
        return std::nullopt;
    QString base;
    // An APPDATA that is set but empty leaves base empty and ends in no file; the config folder is
    // not tried then.
    if (qEnvironmentVariableIsSet("APPDATA")) {
        base = qEnvironmentVariable("APPDATA");
    } else {
#ifndef Q_OS_WIN
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
    }
    if (base.isEmpty())
        return std::nullopt;
    const QString folder = QDir(base).filePath(QStringLiteral("vesk"));
    // Best effort on permissions: a file system without owner-only permissions still keeps
    // the settings. A folder that is a symbolic link is never used.
    if (!AppPaths::ensurePrivateFolder(folder, logger) &&
        (AppPaths::isSymbolicLink(folder) || !QFileInfo(folder).isDir()))
        return std::nullopt;
    return folder + QStringLiteral("/settings.json");
}

QJsonObject readAppSettingsFile(AppLogger &logger)
{
    const auto path = appSettingsFile(logger);
    if (!path)
        return {};
    return JsonFile::readObjectWithPending(*path).value_or(QJsonObject{});
}

bool appSettingsFileUnreadable(AppLogger &logger)
{
    const auto path = appSettingsFile(logger);
    // A missing file gives false here, so a first start is not mistaken for a damaged file.
    return path && QFileInfo::exists(*path) && !JsonFile::readObjectWithPending(*path);
}

void writeAppSettingsFile(const QJsonObject &settings, AppLogger &logger)
{
    const auto path = appSettingsFile(logger);
    if (!path)
        return;
    // The settings are captured by value because the change may run after this call has returned.
    JsonFile::updateBehind(*path, [settings](QJsonObject &object) { object = settings; });
}

bool updateAppSettingsFile(std::function<void(QJsonObject &)> change, AppLogger &logger,
                           JsonFile::Unreadable unreadable)
{
    const auto path = appSettingsFile(logger);
    if (!path)
        return false;
    JsonFile::updateBehind(*path, std::move(change), unreadable);
    // True means the change was handed over, not that it has reached the disk.
    return true;
}

} // namespace vesk
