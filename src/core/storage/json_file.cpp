#include "json_file.h"

#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>

namespace vesk::JsonFile {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

std::optional<QByteArray> readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QJsonDocument> readDocument(const QString &path)
{
    const auto bytes = readBytes(path);
    // A blank file is "nothing", not a parse error; checked without copying the whole file.
    if (!bytes || std::all_of(bytes->cbegin(), bytes->cend(),
                              [](char c) { return QChar::isSpace(uchar(c)); }))
        return std::nullopt;
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

std::optional<QJsonObject> readObject(const QString &path)
{
    const auto doc = readDocument(path);
    if (!doc || !doc->isObject())
        return std::nullopt;
    return doc->object();
}

bool writeBytes(const QString &path, const QByteArray &bytes, AppLogger &logger)
{
    // QSaveFile writes a link's target; a link where our file belongs was planted, and
    // neither it nor what it points at is ever written.
    if (AppPaths::isSymbolicLink(path)) {
        logger.warning(QStringLiteral("Refusing to write through a symbolic link: ") + path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the rename, so the file is never visible with wider permissions.
    file.setPermissions(kOwnerOnly);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool update(const QString &path, const std::function<void(QJsonObject &)> &change,
            AppLogger &logger, Unreadable unreadable)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs))
        return false;
    std::optional<QJsonObject> read = readObject(path);
    if (!read && unreadable == Unreadable::Keep && QFileInfo::exists(path)) {
        const std::optional<QByteArray> bytes = readBytes(path);
        const bool blank = bytes && std::all_of(bytes->cbegin(), bytes->cend(),
                                                [](char c) { return QChar::isSpace(uchar(c)); });
        if (!blank) {
            logger.warning(QStringLiteral("Not rewriting a file that could not be read: ") + path);
            return false;
        }
    }
    QJsonObject object = read.value_or(QJsonObject{});
    change(object);
    return writeBytes(path, QJsonDocument(object).toJson(QJsonDocument::Compact), logger);
}

} // namespace vesk::JsonFile
