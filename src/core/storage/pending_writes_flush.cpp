#include "pending_writes_flush.h"

#include "core/logging/app_logger.h"

#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>

namespace vesk {

namespace {

// Counts the flushes of one run still going; shared with each of them, so that a flush that
// outlives the bound (and the run that waited for it) ends without touching anything gone.
class FlushRun : public QObject
{
    Q_OBJECT

public:
    explicit FlushRun(int remaining) : remaining_(remaining) {}

    bool done() const { return remaining_ == 0; }
    void finishOne()
    {
        if (--remaining_ == 0)
            Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();

private:
    int remaining_;
};

QCoro::Task<> runOne(PendingWritesFlush::Flush flush, QString name,
                     std::shared_ptr<AppLogger> logger, std::shared_ptr<FlushRun> run)
{
    try {
        co_await flush();
    } catch (const std::exception &error) {
        logger->warning(QStringLiteral("Pending writes of %1 could not be finished").arg(name),
                        QString::fromUtf8(error.what()));
    } catch (...) {
        logger->warning(QStringLiteral("Pending writes of %1 could not be finished").arg(name));
    }
    run->finishOne();
}

} // namespace

PendingWritesFlush::PendingWritesFlush(std::shared_ptr<AppLogger> logger)
    : logger_(std::move(logger))
{}

int PendingWritesFlush::add(const QString &name, Flush flush)
{
    const int id = nextId_++;
    entries_.append({id, name, std::move(flush)});
    return id;
}

void PendingWritesFlush::remove(int id)
{
    entries_.removeIf([id](const Entry &entry) { return entry.id == id; });
}

QCoro::Task<bool> PendingWritesFlush::flushAll(std::chrono::milliseconds bound)
{
    if (entries_.isEmpty())
        co_return true;
    // One deadline for the whole run: a part that blocks while it starts spends the same bound.
    const QDeadlineTimer deadline(bound);
    const std::shared_ptr<AppLogger> logger = logger_;
    auto run = std::make_shared<FlushRun>(static_cast<int>(entries_.size()));
    // Copied: a flush may add or remove entries while it runs.
    const QList<Entry> entries = entries_;
    for (const Entry &entry : entries)
        runOne(entry.flush, entry.name, logger, run);
    if (!run->done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline.remainingTimeAsDuration());
        const auto finished = co_await qCoro(run.get(), &FlushRun::finished, left);
        Q_UNUSED(finished);
    }
    if (!run->done()) {
        logger->warning(QStringLiteral("Pending writes not finished within %1 ms; leaving anyway.")
                            .arg(bound.count()));
        co_return false;
    }
    co_return true;
}

} // namespace vesk

#include "pending_writes_flush.moc"
