#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace vesk {

class AppLogger;

// What has to reach the disk before the process ends. Each part that holds writes back (drafts,
// settings, the local state, protected storage, the cache) adds how to finish them; Exit runs
// every one side by side and waits at most a short bound, so that a stuck keychain or a long
// cache walk can never keep the process from ending. A flush that fails is logged and counts as
// done; one still running at the bound is given up.
class PendingWritesFlush
{
public:
    using Flush = std::function<QCoro::Task<>()>;

    // The bound Exit waits by default: long enough for a keychain write, short enough that the
    // user never waits on a window that seems to hang.
    static constexpr std::chrono::milliseconds kExitBound{1500};

    explicit PendingWritesFlush(std::shared_ptr<AppLogger> logger);

    // Returns an id for remove().
    int add(const QString &name, Flush flush);
    void remove(int id);

    // True when every flush finished (or failed) within the bound.
    QCoro::Task<bool> flushAll(std::chrono::milliseconds bound = kExitBound);

private:
    struct Entry
    {
        int id = 0;
        QString name;
        Flush flush;
    };

    std::shared_ptr<AppLogger> logger_;
    QList<Entry> entries_;
    int nextId_ = 1;
};

} // namespace vesk
