#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vesk {

class AppLogger;

// Writes cache files on a thread of its own, so that the event loop never waits on the disk.
// A key (a file path) holds only its latest value: a write that arrives while an earlier one of
// the same file still waits replaces it, and the bytes are made (serialised) on the writer's
// thread only when the file is written, so a room receiving a burst of events is written once
// per window instead of once per event.
//
// Each file is replaced atomically (temporary file and rename), so a process killed at any
// moment leaves the old content or the new one, never half of either. Coalesced writes are not
// synced one by one: the files written are synced together once writes have been quiet for a
// while, and on flush() (quit, sign-out, workspace switch). A prompt write (what the user typed,
// which no server can give back) is written at once, ahead of the window and of every coalesced
// write, and synced right after on a thread of its own: a sync can take seconds on a busy disk,
// and the keystrokes typed meanwhile must still reach the file, where a killed process leaves
// them, instead of waiting behind it.
class CacheWriter
{
public:
    using Produce = std::function<QByteArray()>;

    enum class Durability
    {
        // Re-fetchable data: coalesced within the window, synced at a quiet moment.
        Coalesced,
        // The user's own words: written and synced at once.
        Prompt
    };

    struct Timing
    {
        // How long a coalesced write waits for a later value of the same file.
        std::chrono::milliseconds window{250};
        // How long writes have to be quiet before the files written are synced.
        std::chrono::milliseconds quiet{1000};
        // Syncs the files to the disk and gives how many were; JsonFile::syncFiles unless set
        // (a test holds it to stand for a slow disk).
        std::function<int(const QStringList &)> sync{};
    };

    explicit CacheWriter(std::shared_ptr<AppLogger> logger);
    CacheWriter(std::shared_ptr<AppLogger> logger, Timing timing);
    // Writes and syncs whatever is still pending, then ends the thread.
    ~CacheWriter();
    CacheWriter(const CacheWriter &) = delete;
    CacheWriter &operator=(const CacheWriter &) = delete;

    // Queues the file's new content; `produce` runs on the writer's thread, so it must only read
    // what it captured (implicitly shared Qt values are safe to read there).
    void write(const QString &path, Produce produce, Durability durability = Durability::Coalesced);

    // The bytes the file will hold once its pending write is done; none when no write of it is
    // pending. Lets a read of a file not yet written see the latest value.
    std::optional<QByteArray> pendingBytes(const QString &path) const;
    // What makes those bytes, for a reader that makes them off the GUI thread (a large file is
    // serialised there as it is on the writer's thread); none when no write of it is pending.
    std::optional<Produce> pendingProduce(const QString &path) const;

    // Writes everything pending at once and syncs every file written since the last sync; true
    // when done before the deadline. Blocks the caller: for the quit sequence and for tests.
    bool flushBlocking(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // The same without blocking the caller's event loop.
    QCoro::Task<bool> flush(std::chrono::milliseconds bound);

    // Drops every write not yet started (sign-out, before the user's files are removed) and
    // waits for one under way to end, so that nothing recreates a file after the call. A write
    // is one small file, so the wait is short.
    void discardPending();
    // Drops the pending writes of the files under a folder (or of one file).
    void discardPendingUnder(const QString &pathPrefix);

    // For tests and benchmarks: files renamed into place, and syncs done, since the start.
    int writeCount() const;
    int syncCount() const;

private:
    struct Entry
    {
        Produce produce;
        Durability durability = Durability::Coalesced;
        std::chrono::steady_clock::time_point due;
    };

    void run();
    void runPromptSyncs();
    bool idleLocked() const
    {
        return pending_.isEmpty() && !busy_ && dirty_.isEmpty() && promptDirty_.isEmpty() &&
               !promptSyncing_;
    }

    std::shared_ptr<AppLogger> logger_;
    Timing timing_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    QHash<QString, Entry> pending_;
    // Written since the last sync.
    QSet<QString> dirty_;
    // Prompt writes in place, waiting for the sync thread.
    QSet<QString> promptDirty_;
    bool promptSyncing_ = false;
    bool syncerStopping_ = false;
    std::condition_variable syncWake_;
    QString writing_;
    // What the file being written will hold, for pendingBytes() until it is in place.
    Produce writingProduce_;
    bool busy_ = false;
    // Callers waiting in flushBlocking.
    int flushing_ = 0;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point lastWrite_;
    int writes_ = 0;
    int syncs_ = 0;
    std::thread thread_;
    std::thread syncer_;
};

} // namespace vesk
