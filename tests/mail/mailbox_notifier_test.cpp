// The mailbox against the stand-in: the first load from the store, loading against refreshing,
// a second load winning over the first, paging with merging, the search pause, folders shown
// from the store, counters failing the load, and a new user starting over.

#include "mail_notifiers_fixture.h"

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

} // namespace
