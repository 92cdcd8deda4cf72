#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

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

// Replaces the file's content atomically like writeBytes, but without syncing it to the disk:
// for cache files written often, which CacheWriter syncs in groups at quiet moments. A crash
// leaves the old content or the new one; a power cut may lose the last moments of it.
bool replaceBytes(const QString &path, const QByteArray &bytes, AppLogger &logger);

// Syncs the files (and the folders that hold them) to the disk; the number synced.
int syncFiles(const QStringList &paths);

// What an update does with a file that holds something it cannot read as an object.
enum class Unreadable
{
    // Start from an empty object: for files the client can always rebuild.
    Replace,
    // Leave the file alone and write nothing: for files that hold what only the user chose,
    // which a write of a few keys would otherwise wipe out.
    Keep
};

// Under the file's lock: reads the object (a missing or blank file reads as empty; an unusable
// one as empty or not at all, as `unreadable` says), lets `change` edit it and writes it back
// whole. False when the lock could not be taken, the file was kept or the write failed.
bool update(const QString &path, const std::function<void(QJsonObject &)> &change,
            AppLogger &logger, Unreadable unreadable = Unreadable::Replace);

// The same update, made on the small files' writer thread instead of the caller's, in the
// order queued: for the shared files written on a user's action or a sign-in (the local
// state), which must never hold the event loop while another process holds their lock.
// readObjectWithPending sees the change at once; failures are logged there.
void updateBehind(const QString &path, std::function<void(QJsonObject &)> change,
                  Unreadable unreadable = Unreadable::Replace);
// readObject with the updates still queued for the file applied on top, in order.
std::optional<QJsonObject> readObjectWithPending(const QString &path);
// Waits until every queued update is written; false when the deadline passed first.
bool flushBehind(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

// How long a writer waits for another process's lock before giving up.
inline constexpr int kLockTimeoutMs = 2000;
// The longest one queued update can take: a lock held past the time-out is waited for twice.
inline constexpr int kLockedTries = 2;
inline constexpr int kLongestQueuedUpdateMs = kLockedTries * kLockTimeoutMs;

} // namespace JsonFile

} // namespace vesk
