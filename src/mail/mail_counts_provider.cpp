/*
 * Fetches the mail counters per workspace and lets readers that overlap wait for the same request.
 * A read goes through value(), which uses the slot's fetch or has start() begin one; run() then
 * makes the request, records the badge and plan flags, plans a retry if needed and finally wakes
 * the waiters. The generation in each slot ties a running request or a pending retry to the slot,
 * and once invalidate() or start() moves it, a late answer no longer counts as current.
 */
#include "mail_counts_provider.h"

#include "mail_plan_status_notifier.h"

#include "core/app/app_clock.h"
#include "core/storage/local_cache_service.h"
#include "mail/data/mail_exception.h"
#include "mail/data/mail_plan_status.h"
#include "mail/data/mail_repository.h"

#include <QCoro/QCoroSignal>

#include <algorithm>

namespace vesk {

MailCountsProvider::MailCountsProvider(Services services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    if (!services_.clock)
        services_.clock = AppClock::system();
}

MailCountsProvider::~MailCountsProvider() = default;

// Doubles from the first delay and stops once the cap is reached, so a large attempt cannot
// overflow: attempt 1 gives 200 ms, 3 gives 800 ms, 6 gives 6400 ms, and later ones stay there.
std::chrono::milliseconds MailCountsProvider::retryDelay(int attempt)
{
    qint64 delay = kFirstRetryDelay.count();
    for (int i = 1; i < attempt && delay < kMaxRetryDelay.count(); ++i)
        delay *= 2;
    return std::chrono::milliseconds(std::min(delay, qint64(kMaxRetryDelay.count())));
}

bool MailCountsProvider::isCurrent(const QString &workspaceId, int generation) const
{
    const auto slot = slots_.find(workspaceId);
    return slot != slots_.end() && slot->second.generation == generation;
}

std::shared_ptr<MailCountsFetch> MailCountsProvider::start(const QString &workspaceId)
{
    Slot &slot = slots_[workspaceId];
    // Numbers come from one counter for all workspaces, so no two fetch rounds share one.
    slot.generation = ++nextGeneration_;
    slot.retries = 0;
    slot.retryTimer.reset();
    slot.fetch = std::make_shared<MailCountsFetch>();
    run(workspaceId, slot.generation, slot.fetch);
    return slots_[workspaceId].fetch;
}

QCoro::Task<MailCounts> MailCountsProvider::value(QString workspaceId)
{
    const auto slot = slots_.find(workspaceId);
    // This own reference keeps the fetch alive if the slot drops it meanwhile; a waiter still gets
    // the result of an invalidated fetch.
    std::shared_ptr<MailCountsFetch> fetch = slot != slots_.end() ? slot->second.fetch : nullptr;
    if (!fetch)
        fetch = start(workspaceId);
    // The signal fires once, so a fetch that is already done must not be awaited.
    if (!fetch->done)
        co_await qCoro(fetch.get(), &MailCountsFetch::settled);
    if (fetch->error)
        std::rethrow_exception(fetch->error);
    co_return *fetch->value;
}

std::optional<MailCounts> MailCountsProvider::current(const QString &workspaceId) const
{
    const auto slot = slots_.find(workspaceId);
    if (slot == slots_.end() || !slot->second.fetch)
        return std::nullopt;
    return slot->second.fetch->value;
}

void MailCountsProvider::invalidate(const QString &workspaceId)
{
    Slot &slot = slots_[workspaceId];
    slot.generation = ++nextGeneration_;
    slot.retries = 0;
    slot.retryTimer.reset();
    slot.fetch.reset();
}

void MailCountsProvider::invalidateAll()
{
    for (auto &[workspaceId, slot] : slots_) {
        Q_UNUSED(slot);
        // The key exists already, so invalidate() inserts nothing into the map during this loop.
        invalidate(workspaceId);
    }
}

QCoro::Task<> MailCountsProvider::run(QString workspaceId, int generation,
                                      std::shared_ptr<MailCountsFetch> fetch)
{
    QPointer<MailCountsProvider> self(this);
    std::optional<MailCounts> counts;
    std::exception_ptr failure;
    try {
        MailCounts fetched = co_await services_.repository.fetchCounts(workspaceId);
        counts = fetched;
    } catch (...) {
        failure = std::current_exception();
    }
    // The provider may be deleted during the request, so its members are touched only behind this
    // check; the waiters are released either way.
    if (self) {
        const bool current = isCurrent(workspaceId, generation);
        if (counts) {
            const std::optional<QString> user =
                services_.userId ? services_.userId() : std::nullopt;
            if (current && user && !user->isEmpty())
                services_.cache.setModuleBadge(*user + QLatin1Char(':') + workspaceId,
                                               QStringLiteral("mail"), int(counts->inboxUnread));
            services_.cache.setMailPlanInactive(workspaceId, false);
            if (current) {
                services_.planStatus.setInactive(workspaceId, false);
                slots_[workspaceId].retries = 0;
            }
        } else if (isMailPlanInactiveFailure(failure)) {
            services_.cache.setMailPlanInactive(workspaceId, true);
            if (current)
                services_.planStatus.setInactive(workspaceId, true);
        } else if (current) {
            bool retryable = false;
            try {
                std::rethrow_exception(failure);
            } catch (const MailException &) {
                retryable = true;
            } catch (...) {
            }
            Slot &slot = slots_[workspaceId];
            if (retryable && slot.retries < kMaxRetries) {
                // The failed fetch stays in the slot until the timer fires, so reads during the
                // wait get its failure at once. The retry keeps the generation, which lets the
                // count of retries carry on.
                ++slot.retries;
                slot.retryTimer = services_.clock->startOneShot(
                    retryDelay(slot.retries), [this, workspaceId, generation] {
                        if (!isCurrent(workspaceId, generation))
                            return;
                        Slot &retrying = slots_[workspaceId];
                        retrying.fetch = std::make_shared<MailCountsFetch>();
                        run(workspaceId, generation, retrying.fetch);
                    });
            }
        }
    }
    fetch->value = counts;
    fetch->error = failure;
    // Value and error are set before the signal, because waiters can resume inside it and read
    // them.
    fetch->done = true;
    Q_EMIT fetch->settled();
    // A resumed waiter may have deleted the provider or invalidated the workspace, so both are
    // checked again.
    if (self && counts && isCurrent(workspaceId, generation))
        Q_EMIT countsChanged(workspaceId);
}

} // namespace vesk
