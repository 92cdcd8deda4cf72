#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class AppLogger;

// Whole-file JSON reads and writes shared by the local state file, the settings file and the
// cache. Every process of the user reads and writes these files at the same time, so a write
// replaces the file atomically (a reader never sees half of it) and a read-modify-write holds
// a lock file beside it (no process loses another's change). Files are readable only by the
// user. Every file of the client goes through writeBytes, so that none is written through a
// planted symbolic link; the lock file is created exclusively and never follows one either.
namespace JsonFile {

// The file's bytes; none when it does not exist or cannot be read.
std::optional<QByteArray> readBytes(const QString &path);
// The file as a JSON document; none when missing, unreadable or not JSON.
std::optional<QJsonDocument> readDocument(const QString &path);
// The file as a JSON object; none when missing, empty, unreadable, not JSON or not an object.
std::optional<QJsonObject> readObject(const QString &path);

// Replaces the file's content with the bytes, atomically, readable only by the user; false on
// any failure, and when the path is a symbolic link (logged, never written through).
bool writeBytes(const QString &path, const QByteArray &bytes, AppLogger &logger);

// Under the file's lock: reads the object (an unusable file reads as empty), lets `change`
// edit it and writes it back whole. False when the lock could not be taken or the write failed.
bool update(const QString &path, const std::function<void(QJsonObject &)> &change,
            AppLogger &logger);

// How long a writer waits for another process's lock before giving up.
inline constexpr int kLockTimeoutMs = 2000;

} // namespace JsonFile

} // namespace vesk
