#include "cache_writer.h"

#include "core/logging/app_logger.h"
#include "json_file.h"

#include "off_thread.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace vesk {

using Clock = std::chrono::steady_clock;

CacheWriter::CacheWriter(std::shared_ptr<AppLogger> logger) : CacheWriter(std::move(logger), {}) {}

CacheWriter::CacheWriter(std::shared_ptr<AppLogger> logger, Timing timing)
    : logger_(std::move(logger)), timing_(std::move(timing))
{
    if (!timing_.sync)
        timing_.sync = JsonFile::syncFiles;
    syncer_ = std::thread([this] { runPromptSyncs(); });
    thread_ = std::thread([this] { run(); });
}

CacheWriter::~CacheWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The writer ends once everything is written and synced, the prompt syncs included.
    thread_.join();
    {
        std::lock_guard lock(mutex_);
        syncerStopping_ = true;
    }
    syncWake_.notify_all();
    syncer_.join();
}

void CacheWriter::write(const QString &path, Produce produce, Durability durability)
{
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        auto found = pending_.find(path);
        // The first value of a burst sets when the file is written; later ones only replace
        // what is written then, so a steady stream still reaches the disk once a window.
        const auto due = durability == Durability::Prompt ? now
                         : found != pending_.end()        ? found->due
                                                          : now + timing_.window;
        const Durability kept = found != pending_.end() && found->durability == Durability::Prompt
                                    ? Durability::Prompt
                                    : durability;
        pending_.insert(path, Entry{std::move(produce), kept, std::min(due, now + timing_.window)});
    }
    wake_.notify_all();
}

std::optional<QByteArray> CacheWriter::pendingBytes(const QString &path) const
{
    const std::optional<Produce> produce = pendingProduce(path);
    if (!produce)
        return std::nullopt;
    return (*produce)();
}

std::optional<CacheWriter::Produce> CacheWriter::pendingProduce(const QString &path) const
{
    std::lock_guard lock(mutex_);
    const auto found = pending_.constFind(path);
    if (found != pending_.constEnd())
        return found->produce;
    // Taken off the queue but not yet renamed into place: the file on disk is still the old
    // one, so a read now would step back to it.
    if (busy_ && writing_ == path)
        return writingProduce_;
    return std::nullopt;
}

bool CacheWriter::flushBlocking(QDeadlineTimer deadline)
{
    std::unique_lock lock(mutex_);
    ++flushing_;
    wake_.notify_all();
    bool done = true;
    while (!idleLocked()) {
        if (deadline.isForever()) {
            idle_.wait(lock);
            continue;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            done = false;
            break;
        }
        idle_.wait_for(lock, std::chrono::milliseconds(left));
    }
    --flushing_;
    return done;
}

QCoro::Task<bool> CacheWriter::flush(std::chrono::milliseconds bound)
{
    // The wait runs on a thread of its own; the caller's event loop goes on meanwhile.
    const QDeadlineTimer deadline(bound);
    auto wait = [this, deadline] { return flushBlocking(deadline); };
    auto waiting = runOffThread(std::move(wait));
    const bool done = co_await std::move(waiting);
    co_return done;
}

void CacheWriter::discardPending()
{
    discardPendingUnder(QString());
}

void CacheWriter::discardPendingUnder(const QString &pathPrefix)
{
    std::unique_lock lock(mutex_);
    pending_.removeIf(
        [&pathPrefix](const auto &entry) { return entry.key().startsWith(pathPrefix); });
    // Busy with no file being written is a sync of files already in place: it recreates nothing.
    // On Windows the sync holds each file open without delete sharing, so the removal of the
    // folder that follows a sign-out would fail: there it is waited for too.
#ifdef Q_OS_WIN
    constexpr bool syncsBlockRemoval = true;
#else
    constexpr bool syncsBlockRemoval = false;
#endif
    idle_.wait(lock, [this, &pathPrefix] {
        return !busy_ || !writing_.startsWith(pathPrefix) ||
               (!syncsBlockRemoval && writing_.isEmpty());
    });
}

int CacheWriter::writeCount() const
{
    std::lock_guard lock(mutex_);
    return writes_;
}

int CacheWriter::syncCount() const
{
    std::lock_guard lock(mutex_);
    return syncs_;
}

void CacheWriter::run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        const bool hurry = flushing_ > 0 || stopping_;
        const auto now = Clock::now();
        // What the user typed first, then the earliest due: on a busy machine the writer can
        // fall behind, and a draft must not wait behind the room caches that are overdue.
        const auto before = [](const Entry &a, const Entry &b) {
            const bool aPrompt = a.durability == Durability::Prompt;
            const bool bPrompt = b.durability == Durability::Prompt;
            return aPrompt != bPrompt ? aPrompt : a.due < b.due;
        };
        auto next = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (next == pending_.end() || before(*it, *next))
                next = it;
        if (next != pending_.end() && (hurry || next->due <= now)) {
            const QString path = next.key();
            const Entry entry = std::move(*next);
            pending_.erase(next);
            busy_ = true;
            writing_ = path;
            writingProduce_ = entry.produce;
            lock.unlock();
            const QByteArray bytes = entry.produce();
            const bool prompt = entry.durability == Durability::Prompt;
            // In place first, synced after (below): a process killed after the rename finds the
            // new text, and the next keystroke does not wait for the disk.
            const bool written = JsonFile::replaceBytes(path, bytes, *logger_);
            if (!written)
                logger_->warning(QStringLiteral("Cache file could not be written: ") +
                                 QFileInfo(path).fileName());
            lock.lock();
            busy_ = false;
            writing_.clear();
            writingProduce_ = nullptr;
            if (written) {
                ++writes_;
                if (prompt) {
                    promptDirty_.insert(path);
                    syncWake_.notify_all();
                } else {
                    dirty_.insert(path);
                }
            }
            lastWrite_ = Clock::now();
            idle_.notify_all();
            continue;
        }
        if (pending_.isEmpty() && !dirty_.isEmpty() &&
            (hurry || now - lastWrite_ >= timing_.quiet)) {
            const QStringList paths(dirty_.cbegin(), dirty_.cend());
            dirty_.clear();
            busy_ = true;
            lock.unlock();
            const int synced = timing_.sync(paths);
            lock.lock();
            busy_ = false;
            syncs_ += synced;
            idle_.notify_all();
            continue;
        }
        if (stopping_ && idleLocked())
            break;
        // Waiting for the prompt syncs (a flush, the end): their thread wakes this one.
        idle_.notify_all();
        if (next != pending_.end())
            wake_.wait_until(lock, next->due);
        else if (!dirty_.isEmpty())
            wake_.wait_until(lock, lastWrite_ + timing_.quiet);
        else
            wake_.wait(lock);
    }
}

void CacheWriter::runPromptSyncs()
{
    std::unique_lock lock(mutex_);
    while (true) {
        syncWake_.wait(lock, [this] { return !promptDirty_.isEmpty() || syncerStopping_; });
        if (promptDirty_.isEmpty())
            break;
        const QStringList paths(promptDirty_.cbegin(), promptDirty_.cend());
        promptDirty_.clear();
        promptSyncing_ = true;
        lock.unlock();
        const int synced = timing_.sync(paths);
        lock.lock();
        promptSyncing_ = false;
        syncs_ += synced;
        idle_.notify_all();
        wake_.notify_all();
    }
}

} // namespace vesk
