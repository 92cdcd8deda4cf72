#pragma once

#include "mail/data/mail_counts.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vesk {

class AppClock;
class LocalCacheService;
class MailPlanStatusNotifier;
class MailRepository;

// One fetch of a workspace's counters, shared by everyone who waits for it.
class MailCountsFetch : public QObject
{
    Q_OBJECT

public:
    bool done = false;
    std::optional<MailCounts> value{};
    std::exception_ptr error{};

Q_SIGNALS:
    void settled();
};

// The mail counters of each workspace. Besides the counters it keeps the "mail" badge of the
// module bar and the workspace's plan flag up to date: a successful fetch marks the plan
// active, a plan-inactive failure marks it inactive (such a failure is not retried), and any
// other failure is retried in the background up to 10 times, the wait doubling from 200 ms to
// at most 6.4 s. Invalidating a workspace starts a new fetch on the next read; results of an
// invalidated fetch change nothing.
class MailCountsProvider : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        MailRepository &repository;
        LocalCacheService &cache;
        MailPlanStatusNotifier &planStatus;
        // The signed-in user's id; none when unknown (no badge is written then).
        std::function<std::optional<QString>()> userId;
        std::shared_ptr<AppClock> clock;
    };

    static constexpr int kMaxRetries = 10;
    static constexpr std::chrono::milliseconds kFirstRetryDelay{200};
    static constexpr std::chrono::milliseconds kMaxRetryDelay{6400};

    explicit MailCountsProvider(Services services, QObject *parent = nullptr);
    ~MailCountsProvider() override;

    // The counters of the current fetch (started when there is none); its failure is thrown.
    QCoro::Task<MailCounts> value(QString workspaceId);
    // The last counters fetched, when the current fetch has them.
    std::optional<MailCounts> current(const QString &workspaceId) const;
    void invalidate(const QString &workspaceId);
    // A new signed-in user: every workspace starts over.
    void invalidateAll();

    // The wait before retry `attempt` (1 for the first).
    static std::chrono::milliseconds retryDelay(int attempt);

Q_SIGNALS:
    void countsChanged(const QString &workspaceId);

private:
    struct Slot
    {
        int generation = 0;
        int retries = 0;
        std::shared_ptr<MailCountsFetch> fetch;
        std::unique_ptr<QObject> retryTimer;
    };

    std::shared_ptr<MailCountsFetch> start(const QString &workspaceId);
    QCoro::Task<> run(QString workspaceId, int generation, std::shared_ptr<MailCountsFetch> fetch);
    bool isCurrent(const QString &workspaceId, int generation) const;

    Services services_;
    std::map<QString, Slot> slots_;
    int nextGeneration_ = 0;
};

} // namespace vesk
