#include "json_file.h"

#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "gui_thread_disk_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vesk::JsonFile {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

std::optional<QByteArray> readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    GuiThreadDiskGuard::noteRead(path, file.size());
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
    GuiThreadDiskGuard::noteWrite(path);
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

bool replaceBytes(const QString &path, const QByteArray &bytes, AppLogger &logger)
{
    if (AppPaths::isSymbolicLink(path)) {
        logger.warning(QStringLiteral("Refusing to write through a symbolic link: ") + path);
        return false;
    }
    GuiThreadDiskGuard::noteWrite(path);
    // Beside the file, so that the rename stays on one file system; created exclusively and
    // readable only by the user (QTemporaryFile's own mode).
    QTemporaryFile file(path + QStringLiteral(".XXXXXX.tmp"));
    if (!file.open())
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    // Replaces the file (not a link's target) in one step on every platform.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error)
        return false;
    file.setAutoRemove(false);
    return true;
}

namespace {

bool syncPath(const QString &path, bool folder)
{
#ifdef Q_OS_WIN
    if (folder)
        return true; // Windows has no folder sync; the rename is journalled with the file.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    return _commit(file.handle()) == 0;
#else
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool done = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0;
    ::close(fd);
    return done;
#endif
}

} // namespace

int syncFiles(const QStringList &paths)
{
    int synced = 0;
    QSet<QString> folders;
    for (const QString &path : paths) {
        if (syncPath(path, false))
            ++synced;
        folders.insert(QFileInfo(path).absolutePath());
    }
    // The renames themselves live in the folders' entries.
    for (const QString &folder : std::as_const(folders))
        syncPath(folder, true);
    return synced;
}

namespace {

enum class Updated
{
    Done,
    // Another process held the file's lock past the time-out (a lock that cannot be made at
    // all is a failure).
    Locked,
    Failed,
};

Updated tryUpdate(const QString &path, const std::function<void(QJsonObject &)> &change,
                  AppLogger &logger, Unreadable unreadable)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs))
        return lock.error() == QLockFile::LockFailedError ? Updated::Locked : Updated::Failed;
    std::optional<QJsonObject> read = readObject(path);
    if (!read && unreadable == Unreadable::Keep && QFileInfo::exists(path)) {
        const std::optional<QByteArray> bytes = readBytes(path);
        const bool blank = bytes && std::all_of(bytes->cbegin(), bytes->cend(),
                                                [](char c) { return QChar::isSpace(uchar(c)); });
        if (!blank) {
            logger.warning(QStringLiteral("Not rewriting a file that could not be read: ") + path);
            return Updated::Failed;
        }
    }
    QJsonObject object = read.value_or(QJsonObject{});
    change(object);
    return writeBytes(path, QJsonDocument(object).toJson(QJsonDocument::Compact), logger)
               ? Updated::Done
               : Updated::Failed;
}

} // namespace

bool update(const QString &path, const std::function<void(QJsonObject &)> &change,
            AppLogger &logger, Unreadable unreadable)
{
    return tryUpdate(path, change, logger, unreadable) == Updated::Done;
}

namespace {

// The writer thread of updateBehind: one for the process, never ended (the quit sequence waits
// for it through flushBehind), so it is made on first use and left to the process's end.
struct BehindWriter
{
    struct Job
    {
        QString path;
        std::function<void(QJsonObject &)> change;
        Unreadable unreadable;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // A job stays at the front while it is written, so that reads still apply it meanwhile.
    std::deque<Job> jobs;
    std::shared_ptr<AppLogger> logger = AppLogger::create();

    BehindWriter()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return !jobs.empty(); });
            const Job job = jobs.front();
            lock.unlock();
            // Another process may hold the file's lock through a slow write: the change waits
            // for it (still applied by reads meanwhile) rather than being dropped.
            Updated updated = Updated::Locked;
            for (int tries = 0; tries < kLockedTries && updated == Updated::Locked; ++tries)
                updated = tryUpdate(job.path, job.change, *logger, job.unreadable);
            if (updated == Updated::Locked)
                logger->warning(
                    QStringLiteral("A change was not written, the file stayed locked: ") +
                    job.path);
            lock.lock();
            jobs.pop_front();
            idle.notify_all();
        }
    }
};

BehindWriter &behindWriter()
{
    static BehindWriter *const writer = [] {
        auto *made = new BehindWriter;
        // A process that ends without the quit sequence (a helper, a worker) still writes what
        // it queued; the bound keeps a stuck lock from holding the end.
        std::atexit([] { flushBehind(QDeadlineTimer(kLongestQueuedUpdateMs + 1000)); });
        return made;
    }();
    return *writer;
}

} // namespace

void updateBehind(const QString &path, std::function<void(QJsonObject &)> change,
                  Unreadable unreadable)
{
    BehindWriter &writer = behindWriter();
    {
        std::lock_guard lock(writer.mutex);
        writer.jobs.push_back({path, std::move(change), unreadable});
    }
    writer.wake.notify_all();
}

std::optional<QJsonObject> readObjectWithPending(const QString &path)
{
    std::vector<std::function<void(QJsonObject &)>> pending;
    {
        BehindWriter &writer = behindWriter();
        std::lock_guard lock(writer.mutex);
        for (const BehindWriter::Job &job : writer.jobs)
            if (job.path == path)
                pending.push_back(job.change);
    }
    std::optional<QJsonObject> object = readObject(path);
    if (pending.empty())
        return object;
    // A change applied once more on top of a file that already holds it changes nothing.
    QJsonObject changed = object.value_or(QJsonObject{});
    for (const auto &change : pending)
        change(changed);
    return changed;
}

bool flushBehind(QDeadlineTimer deadline)
{
    BehindWriter &writer = behindWriter();
    std::unique_lock lock(writer.mutex);
    while (!writer.jobs.empty()) {
        if (deadline.isForever()) {
            writer.idle.wait(lock);
            continue;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        writer.idle.wait_for(lock, std::chrono::milliseconds(left));
    }
    return true;
}

} // namespace vesk::JsonFile
