// The mailbox against the stand-in: the first load from the store, loading against refreshing,
// a second load winning over the first, paging with merging, the search pause, folders shown
// from the store (and from the disk after a restart), counters failing the load, and a new user
// starting over.

#include "mail_notifiers_fixture.h"

#include "support/held_pool.h"

#include <QJsonArray>

using namespace vesk;
using namespace vesk::test;

namespace {

using namespace std::chrono_literals;

TEST_F(MailNotifiersTest, FirstLoadShowsUnreadLettersAndCounters)
{
    MailboxNotifier &mailbox = notifiers->mailbox(own());
    EXPECT_TRUE(mailbox.state().isLoading);
    EXPECT_EQ(mailbox.state().query.folder, LetterFolderModel::unread);
    ASSERT_TRUE(waitUntil([&] { return mailbox.state().page == 1; }));
    const MailboxState &state = mailbox.state();
    EXPECT_FALSE(state.isLoading);
    EXPECT_FALSE(state.isRefreshing);
    ASSERT_EQ(state.letters.size(), 1);
    EXPECT_EQ(state.letters[0].id, QString::fromLatin1(dev::LetterStore::kParafLetterId));
    EXPECT_EQ(state.counts.inboxUnread, 1);
    EXPECT_EQ(state.counts.inboxTotal, 2);
    EXPECT_EQ(state.counts.paraf, 1);
    EXPECT_EQ(state.counts.outbox, 1);
    EXPECT_EQ(state.counts.archived, 1);
    EXPECT_EQ(state.total, 1);
}

TEST_F(MailNotifiersTest, ReloadRefreshesWhatIsShownAndGoesBackToPageOne)
{
    store().addInboxLetters(own(), 40);
    MailboxNotifier &mailbox = loadedMailbox();
    runTask(mailbox.loadMore());
    ASSERT_EQ(mailbox.state().page, 2);
    ASSERT_EQ(mailbox.state().letters.size(), 41);

    QList<MailboxState> states;
    record(mailbox, states);
    runTask(mailbox.loadMailbox());
    ASSERT_GE(states.size(), 2);
    EXPECT_TRUE(states.first().isRefreshing);
    EXPECT_FALSE(states.first().isLoading);
    EXPECT_EQ(states.first().letters.size(), 41);
    EXPECT_EQ(mailbox.state().page, 1);
    EXPECT_EQ(mailbox.state().letters.size(), 25);
    EXPECT_FALSE(mailbox.state().isRefreshing);

    states.clear();
    runTask(mailbox.loadMailbox(true));
    EXPECT_TRUE(states.first().isLoading);
    EXPECT_FALSE(states.first().isRefreshing);
}

TEST_F(MailNotifiersTest, ASecondLoadWinsAndTheFirstFailureIsNotReported)
{
    MailboxNotifier &mailbox = loadedMailbox();
    mailbox.setFolder(LetterFolderModel::outbox);
    ASSERT_TRUE(
        waitUntil([&] { return !mailbox.state().isLoading && !mailbox.state().isRefreshing; }));
    logger->records.clear();
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/"),
                   {500, R"({"error": "first failed"})", 300, false, "application/json", 1});
    bool firstDone = false;
    auto first = markDone(mailbox.loadMailbox(), &firstDone);
    runTask(mailbox.loadMailbox());
    EXPECT_EQ(mailbox.state().letters.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return firstDone; }));
    EXPECT_FALSE(mailbox.state().error);
    EXPECT_EQ(mailbox.state().letters.size(), 1);
    EXPECT_FALSE(logger->allText().contains("Mailbox load failed"));
}

TEST_F(MailNotifiersTest, LoadMoreMergesByIdAndRespectsItsGuards)
{
    store().addInboxLetters(own(), 30);
    MailboxNotifier &mailbox = loadedMailbox();
    mailbox.setFolder(LetterFolderModel::inbox);
    ASSERT_TRUE(waitUntil([&] {
        return mailbox.state().page == 1 && !mailbox.state().isLoading &&
               !mailbox.state().isRefreshing;
    }));
    ASSERT_TRUE(mailbox.state().hasMore);
    const QString firstId = mailbox.state().letters[0].id;
    const QString page2 =
        QStringLiteral(R"({"letters": [{"id": "%1", "subject": "changed"}, {"id": "fresh"}],
                          "pagination": {"page": 2, "total_count": 32, "has_next": false}})")
            .arg(firstId);
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/"),
                   {200, page2.toUtf8(), 0, false, "application/json", 1});
    runTask(mailbox.loadMore());
    const MailboxState &state = mailbox.state();
    EXPECT_EQ(state.letters.size(), 26);
    EXPECT_EQ(state.letters[0].id, firstId);
    EXPECT_EQ(state.letters[0].subject, "changed");
    EXPECT_EQ(state.letters.last().id, "fresh");
    EXPECT_EQ(state.page, 2);
    EXPECT_FALSE(state.hasMore);

    const int calls = listCalls("inbox");
    runTask(mailbox.loadMore());
    EXPECT_EQ(listCalls("inbox"), calls);

    // A failed page keeps the letters and leaves the way open to try again.
    runTask(mailbox.loadMailbox());
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/"),
                   {503, R"({"error": "busy"})", 0, false, "application/json", 1});
    runTask(mailbox.loadMore());
    EXPECT_EQ(mailbox.state().error, std::optional<QString>("busy"));
    EXPECT_EQ(mailbox.state().letters.size(), 25);
    EXPECT_TRUE(mailbox.state().hasMore);
}

TEST_F(MailNotifiersTest, LoadMoreDoesNothingWhileRefreshing)
{
    store().addInboxLetters(own(), 30);
    MailboxNotifier &mailbox = loadedMailbox();
    mailbox.setFolder(LetterFolderModel::inbox);
    ASSERT_TRUE(waitUntil([&] {
        return mailbox.state().page == 1 && !mailbox.state().isLoading &&
               !mailbox.state().isRefreshing;
    }));
    QList<MailboxState> states;
    record(mailbox, states);
    auto reloading = mailbox.loadMailbox();
    ASSERT_TRUE(mailbox.state().isRefreshing);
    runTask(mailbox.loadMore());
    runTask(std::move(reloading));
    for (const MailboxState &state : states)
        EXPECT_FALSE(state.isLoadingMore);
    EXPECT_EQ(mailbox.state().page, 1);
}

TEST_F(MailNotifiersTest, SearchWaitsForAPauseAndSendsTheTrimmedText)
{
    MailboxNotifier &mailbox = loadedMailbox();
    server->resetCounters();
    for (const char *typed : {" ق", " قر", " قرارداد "}) {
        mailbox.setSearch(QString::fromUtf8(typed));
        EXPECT_TRUE(mailbox.state().isLoading);
        clock->advance(100ms);
    }
    EXPECT_TRUE(server->requests().isEmpty());
    clock->advance(200ms);
    ASSERT_TRUE(waitUntil([&] { return !mailbox.state().isLoading; }));
    ASSERT_EQ(listCalls("inbox"), 1);
    QString query;
    for (const dev::LoggedRequest &request : server->requests())
        if (request.rawQuery.contains("folder=inbox"))
            query = QUrl::fromPercentEncoding(request.rawQuery.toUtf8());
    EXPECT_TRUE(query.endsWith(QStringLiteral("&q=قرارداد"))) << query.toStdString();
    EXPECT_EQ(mailbox.state().letters.size(), 1);

    // Spaces alone search for nothing: the first load's stored pages answer.
    mailbox.setSearch(QStringLiteral("   "));
    clock->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !mailbox.state().isLoading; }));
    EXPECT_EQ(mailbox.state().query.toQueryParameters(1).size(), 3);
    EXPECT_EQ(mailbox.state().letters.size(), 1);
}

TEST_F(MailNotifiersTest, StoredPagesShowAtOnce)
{
    MailboxNotifier &mailbox = loadedMailbox();
    // Nothing stored for the paraf folder: placeholders first.
    mailbox.setFolder(LetterFolderModel::paraf);
    EXPECT_TRUE(mailbox.state().isLoading);
    EXPECT_TRUE(mailbox.state().letters.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !mailbox.state().isLoading; }));
    EXPECT_EQ(mailbox.state().letters.size(), 1);

    // The unread folder is put together here, so it never comes from the store.
    mailbox.setFolder(LetterFolderModel::unread);
    EXPECT_TRUE(mailbox.state().isLoading);
    EXPECT_TRUE(mailbox.state().letters.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !mailbox.state().isLoading; }));

    // The counters stored the outbox's first page: shown at once, then asked for again.
    server->resetCounters();
    mailbox.setFolder(LetterFolderModel::outbox);
    EXPECT_FALSE(mailbox.state().isLoading);
    EXPECT_TRUE(mailbox.state().isRefreshing);
    EXPECT_EQ(mailbox.state().letters.size(), 1);
    EXPECT_EQ(mailbox.state().query.folder, LetterFolderModel::outbox);
    ASSERT_TRUE(waitUntil([&] { return !mailbox.state().isRefreshing; }));
    EXPECT_GE(listCalls("outbox"), 1);

    // A search whose first page is stored asks nothing.
    mailbox.setSearch(QStringLiteral("مرخصی"));
    clock->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !mailbox.state().isLoading; }));
    ASSERT_EQ(mailbox.state().letters.size(), 1);
    server->resetCounters();
    mailbox.setSearch(QStringLiteral("other"));
    mailbox.setSearch(QStringLiteral("مرخصی"));
    clock->advance(300ms);
    EXPECT_FALSE(mailbox.state().isLoading);
    EXPECT_EQ(mailbox.state().letters.size(), 1);
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(MailNotifiersTest, CountersFailureFailsTheLoadAndKeepsWhatWasShown)
{
    MailboxNotifier &mailbox = loadedMailbox();
    const QList<LetterSummary> shown = mailbox.state().letters;
    reply(QStringLiteral("counts/"), 500, R"({"error": "counts broke"})");
    runTask(mailbox.loadMailbox());
    EXPECT_EQ(mailbox.state().error, std::optional<QString>("counts broke"));
    EXPECT_EQ(mailbox.state().letters, shown);
    EXPECT_FALSE(mailbox.state().isRefreshing);
    EXPECT_TRUE(logger->allText().contains("Mailbox load failed"));
}

TEST_F(MailNotifiersTest, ANewUserStartsOverFromTheUnreadFolder)
{
    MailboxNotifier &mailbox = loadedMailbox();
    mailbox.setFolder(LetterFolderModel::archived);
    QPointer<MailboxNotifier> old(&mailbox);
    notifiers->userChanged(QStringLiteral("someone-else"));
    EXPECT_TRUE(old.isNull() || old->isDisposed());
    MailboxNotifier &fresh = notifiers->mailbox(own());
    EXPECT_NE(&fresh, old.data());
    EXPECT_EQ(fresh.state().query.folder, LetterFolderModel::unread);
}

// The counters are the session's: a second window looking at its user for the first time
// leaves them, a real change of user drops them.
TEST_F(MailNotifiersTest, OnlyARealChangeOfUserDropsTheSharedCounters)
{
    runTask(counts->value(own()));
    MailNotifiers second(MailServices{shared, counts, logger, clock});
    second.userChanged(demoUser());
    EXPECT_TRUE(counts->current(own()));
    second.userChanged(demoUser());
    EXPECT_TRUE(counts->current(own()));
    second.userChanged(QStringLiteral("someone-else"));
    EXPECT_FALSE(counts->current(own()));
}

TEST_F(MailNotifiersTest, FullRefreshWithoutAMailboxAsksTheNetwork)
{
    runTask(repository->fetchCounts(own()));
    repository->setPreferCache(true);
    server->resetCounters();
    runTask(notifiers->refreshForApp(own()));
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/") + own() +
                                QStringLiteral("/letters/counts")),
              1);
    EXPECT_TRUE(repository->preferCache());
    EXPECT_FALSE(notifiers->hasMailbox(own()));
    // The answer reaches the badge, which the counters provider writes.
    EXPECT_EQ(cache.getModuleBadges(demoUser() + QLatin1Char(':') + own()).value("mail"), 1);

    // With a mailbox the refresh reloads it from the network.
    MailboxNotifier &mailbox = loadedMailbox();
    store().addInboxLetters(own(), 2);
    runTask(notifiers->refreshForApp(own()));
    EXPECT_EQ(mailbox.state().letters.size(), 3);
    EXPECT_FALSE(mailbox.state().isRefreshing);
}

// After a restart a folder whose page memory does not hold shows placeholders, then its stored
// page read off the GUI thread (the guard fails the test for a read there) while the network's
// answer is still out, and then that answer.
TEST_F(MailNotifiersTest, AfterARestartAFolderShowsItsStoredPageBeforeTheNetwork)
{
    lengthenLetters();
    MailboxNotifier &before = loadedMailbox();
    before.setFolder(LetterFolderModel::paraf);
    ASSERT_TRUE(
        waitUntil([&] { return !before.state().isLoading && !before.state().isRefreshing; }));
    const QList<LetterSummary> stored = before.state().letters;
    ASSERT_EQ(stored.size(), 1);

    restart();
    MailboxNotifier &mailbox = loadedMailbox();
    store()
        .letter(QString::fromLatin1(dev::LetterStore::kParafLetterId), own())
        ->insert("subject", "fresh");
    server->holds().hold(QStringLiteral("businesses/*/letters/"));
    // The stored page is read on the file pool (a read quick enough may land before the
    // state is looked at), and the network is held: what shows first is the stored page.
    mailbox.setFolder(LetterFolderModel::paraf);
    EXPECT_EQ(mailbox.state().query.folder, LetterFolderModel::paraf);
    ASSERT_TRUE(waitUntil([&] { return !mailbox.state().letters.isEmpty(); }));
    EXPECT_EQ(mailbox.state().letters, stored);
    EXPECT_FALSE(mailbox.state().isLoading);
    EXPECT_TRUE(mailbox.state().isRefreshing);

    ASSERT_TRUE(waitUntil([&] { return !server->holds().heldRequests().isEmpty(); }));
    server->holds().stopHolding();
    server->holds().releaseAll();
    ASSERT_TRUE(waitUntil([&] { return !mailbox.state().isRefreshing; }));
    ASSERT_EQ(mailbox.state().letters.size(), 1);
    EXPECT_EQ(mailbox.state().letters.first().subject, QStringLiteral("fresh"));
}

// Two folder switches in a row while memory holds neither page: the late read of the first is
// neither shown nor followed by a load, and the mailbox ends on the second's stored page.
TEST_F(MailNotifiersTest, AFolderSwitchedTwiceWhileItsPagesAreReadEndsOnTheSecond)
{
    lengthenLetters();
    MailboxNotifier &before = loadedMailbox();
    std::map<LetterFolderModel, QList<LetterSummary>> stored;
    for (const LetterFolderModel folder : {LetterFolderModel::paraf, LetterFolderModel::outbox}) {
        before.setFolder(folder);
        ASSERT_TRUE(
            waitUntil([&] { return !before.state().isLoading && !before.state().isRefreshing; }));
        stored[folder] = before.state().letters;
        ASSERT_EQ(stored[folder].size(), 1);
    }

    restart();
    MailboxNotifier &mailbox = loadedMailbox();
    // Memory emptied again, as a clean-up does: both pages are on the disk only.
    liveCache().clear();
    server->resetCounters();
    QList<MailboxState> states;
    record(mailbox, states);
    {
        test::HeldPool pool;
        mailbox.setFolder(LetterFolderModel::paraf);
        mailbox.setFolder(LetterFolderModel::outbox);
        EXPECT_TRUE(mailbox.state().isLoading);
        EXPECT_TRUE(mailbox.state().letters.isEmpty());
    }
    ASSERT_TRUE(
        waitUntil([&] { return mailbox.state().page > 0 && !mailbox.state().isRefreshing; }));
    EXPECT_EQ(mailbox.state().query.folder, LetterFolderModel::outbox);
    EXPECT_EQ(mailbox.state().letters, stored[LetterFolderModel::outbox]);
    for (const MailboxState &state : std::as_const(states))
        if (!state.letters.isEmpty()) {
            EXPECT_EQ(state.query.folder, LetterFolderModel::outbox);
            EXPECT_EQ(state.letters, stored[LetterFolderModel::outbox]);
        }
    EXPECT_EQ(listCalls(QStringLiteral("paraf")), 0);
}

} // namespace
