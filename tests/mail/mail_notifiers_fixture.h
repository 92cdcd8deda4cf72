#pragma once

#include "mail/data/mail_repository_fixture.h"

#include "mail/mail_counts_provider.h"
#include "mail/mail_notifiers.h"
#include "mail/mail_plan_status_notifier.h"
#include "support/manual_clock.h"
#include "support/recording_logger.h"

#include <functional>

namespace vesk::test {

// The repository's fixture with the mail view models over it: the counters with the plan
// flags, the notifiers' registry, the test's own logger and a clock the test moves (the
// search pause and the counters' retries).
class MailNotifiersTest : public MailRepositoryTest
{
protected:
    void SetUp() override
    {
        MailRepositoryTest::SetUp();
        shared = std::shared_ptr<HttpMailRepository>(repository.get(), [](HttpMailRepository *) {});
        counts = std::make_shared<MailCountsProvider>(MailCountsProvider::Services{
            *shared, cache, planStatus, [this] { return userId; }, clock});
        notifiers = std::make_unique<MailNotifiers>(MailServices{shared, counts, logger, clock});
    }

    void TearDown() override
    {
        notifiers.reset();
        counts.reset();
        shared.reset();
        MailRepositoryTest::TearDown();
    }

    // The next start: the view models anew over a new cache service and repository on the same
    // folder, with nothing of the store in memory.
    void restart()
    {
        EXPECT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        notifiers.reset();
        counts.reset();
        shared.reset();
        restartedCache = std::make_unique<LocalCacheService>(processLogger, &storage);
        shared = std::make_shared<HttpMailRepository>(*client, *restartedCache, translations,
                                                      [this] { return userId; });
        counts = std::make_shared<MailCountsProvider>(MailCountsProvider::Services{
            *shared, *restartedCache, planStatus, [this] { return userId; }, clock});
        notifiers = std::make_unique<MailNotifiers>(MailServices{shared, counts, logger, clock});
    }
    // Every letter long enough that a page or a letter stored of it is more than the GUI thread
    // may read: a read there fails the test.
    void lengthenLetters()
    {
        for (QJsonObject &letter : store().letters)
            letter.insert(QStringLiteral("subject"),
                          letter.value(QLatin1String("subject")).toString() +
                              QString(3000, QChar(0x0645)));
    }
    // The cache service the view models use now.
    LocalCacheService &liveCache() { return restartedCache ? *restartedCache : cache; }

    // Every state the notifier publishes from now on.
    template <typename Notifier, typename State>
    void record(Notifier &notifier, QList<State> &states)
    {
        QObject::connect(&notifier, &Notifier::stateChanged, &notifier,
                         [&notifier, &states] { states.append(notifier.state()); });
    }

    MailboxNotifier &loadedMailbox(const QString &workspace = own())
    {
        MailboxNotifier &mailbox = notifiers->mailbox(workspace);
        EXPECT_TRUE(waitUntil([&] { return mailbox.state().page > 0 || mailbox.state().error; }));
        return mailbox;
    }

    // List requests of a folder ("inbox" also for the unread folder) since the last reset.
    int listCalls(const QString &folder) const
    {
        int calls = 0;
        for (const dev::LoggedRequest &request : server->requests())
            if (request.rawPath.endsWith(QLatin1String("/letters/")) &&
                request.rawQuery.contains(QStringLiteral("folder=") + folder))
                ++calls;
        return calls;
    }

    // Made by restart(); outlives the repository over it.
    std::unique_ptr<LocalCacheService> restartedCache;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    MailPlanStatusNotifier planStatus;
    std::shared_ptr<MailRepository> shared;
    std::shared_ptr<MailCountsProvider> counts;
    std::unique_ptr<MailNotifiers> notifiers;
};

} // namespace vesk::test
