// The counters with the badge and the plan flags (the mail gate reads them), and one opened
// letter: the stored copy first, a second load winning, actions and what they guard against.

#include "mail_notifiers_fixture.h"

#include "core/navigation/navigation_redirect.h"
#include "mail/mail_gate.h"

using namespace vesk;
using namespace vesk::test;

namespace {

using namespace std::chrono_literals;

// Drives the unread counters, the plan flag they set, the router's mail gate and the notifier of
// one opened letter, and checks what each leaves in the cache, the published states and the
// server's request log. A test usually changes the server's store or scripts an answer, starts a
// task, then waits on a condition, because a letter's notifier starts loading as soon as it is
// asked for. Scripts and holds therefore have to be in place before the load they are meant for,
// and counters already fetched are invalidated before they are asked for again. The gate's test
// stands outside the fixture and builds its own cache services.
QString badgeKey()
{
    return demoUser() + QLatin1Char(':') + own();
}

TEST_F(MailNotifiersTest, CountersWriteTheBadgeOnlyForAKnownUser)
{
    EXPECT_EQ(runTask(counts->value(own())).inboxUnread, 1);
    EXPECT_EQ(cache.getModuleBadges(badgeKey()).value("mail"), 1);

    // The provider asks for the user through a callback, so clearing the id here already counts
    // for the next fetch, with no need to rebuild the provider.
    userId.reset();
    counts->invalidate(member());
    EXPECT_EQ(runTask(counts->value(member())).inboxUnread, 1);
    // With no user the key would shrink to a colon and the workspace. Both that key and the former
    // user's key must stay empty, while the counters themselves still arrive.
    const QString anonymousKey = QStringLiteral(":") + member();
    EXPECT_TRUE(cache.getModuleBadges(anonymousKey).isEmpty());
    EXPECT_TRUE(cache.getModuleBadges(demoUser() + QLatin1Char(':') + member()).isEmpty());
}

TEST_F(MailNotifiersTest, PlanFlagsFollowTheCountersFetch)
{
    QList<QMap<QString, bool>> published;
    QObject::connect(&planStatus, &MailPlanStatusNotifier::stateChanged,
                     [&] { published.append(planStatus.state()); });

    store().inactivePlans.insert(own());
    EXPECT_TRUE(mailOutcomeOf(counts->value(own())).threw);
    // One refused fetch has to show in three places: the notifier's state, the stored resource and
    // the cache's own lookup, which the mail gate reads.
    EXPECT_TRUE(planStatus.state().value(own()));
    EXPECT_EQ(cache.loadResource("mail_plan_status").value(own()), QJsonValue(true));
    EXPECT_TRUE(cache.mailPlanStatus(own()));
    // Never retried.
    clock->advance(10s);
    // Ten seconds is longer than the longest retry wait of 6400 ms, so a scheduled retry would
    // have come due by now. Paths are counted here without the closing slash, though scripts are
    // given with it.
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/") + own() +
                                QStringLiteral("/letters/counts")),
              1);

    // A connection failure leaves the flag as it was.
    store().inactivePlans.clear();
    counts->invalidate(own());
    repository->setPreferCache(false);
    // (The network stack sends a GET once more when its connection closes unanswered.)
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/counts/"),
                   {0, {}, 0, true, "application/json", 2});
    const MailOutcome dropped = mailOutcomeOf(counts->value(own()));
    server->clearScripts();
    EXPECT_TRUE(dropped.threw);
    // No HTTP status came back, which tells a dropped connection from an answer that refuses the
    // plan.
    EXPECT_FALSE(dropped.status);
    EXPECT_TRUE(cache.mailPlanStatus(own()));
    EXPECT_TRUE(planStatus.state().value(own()));

    // Success afterwards opens mail again; the same flag twice publishes once.
    counts->invalidate(own());
    runTask(counts->value(own()));
    // The default of true makes a missing entry fail: the notifier must hold an explicit false,
    // whereas the stored resource drops the key altogether.
    EXPECT_FALSE(planStatus.state().value(own(), true));
    EXPECT_FALSE(cache.loadResource("mail_plan_status").contains(own()));
    EXPECT_FALSE(cache.mailPlanStatus(own()));
    counts->invalidate(own());
    runTask(counts->value(own()));
    // Two publications: true from the refused fetch and false from the first success. The dropped
    // connection and the second success add none.
    EXPECT_EQ(published.size(), 2);

    // The phrase in a successful answer or a local text changes nothing.
    reply(QStringLiteral("counts/"), 200, R"({"detail": "پلن فعال نیست"})");
    counts->invalidate(own());
    runTask(counts->value(own()));
    EXPECT_FALSE(cache.mailPlanStatus(own()));
}

TEST_F(MailNotifiersTest, OtherCounterFailuresAreRetriedWithGrowingWaits)
{
    const QString path = QStringLiteral("businesses/") + own() + QStringLiteral("/letters/counts/");
    // Two failures are scripted, so the third request gets the normal answer: the first failure
    // leads to the 200 ms wait, the second to the 400 ms one.
    server->script(path, {500, R"({"error": "x"})", 0, false, "application/json", 2});
    repository->setPreferCache(false);
    EXPECT_TRUE(mailOutcomeOf(counts->value(own())).threw);
    clock->advance(200ms);
    // The second wait is registered only once the retried request has failed as well. Moving the
    // clock before that would pass over a timer that does not exist yet.
    ASSERT_TRUE(waitUntil([&] { return clock->oneShotDelays.size() >= 2; }));
    clock->advance(400ms);
    ASSERT_TRUE(waitUntil([&] { return counts->current(own()).has_value(); }));
    EXPECT_EQ(clock->oneShotDelays, (QList<std::chrono::milliseconds>{200ms, 400ms}));
    // Doubling from 200 ms gives 400, 800, 1600, 3200 and 6400; a larger argument yields no more,
    // so the wait is capped there.
    EXPECT_EQ(MailCountsProvider::retryDelay(6), 6400ms);
    EXPECT_EQ(MailCountsProvider::retryDelay(10), 6400ms);
    EXPECT_EQ(runTask(counts->value(own())).inboxUnread, 1);
}

TEST(MailGate, RouterKeepsUsersOutOfMailWhenThePlanOrPermissionSaysSo)
{
    TempHome home;
    LocalCacheService cache{AppLogger::create()};
    const QString w1 = QStringLiteral("w1");
    const auto redirect = [&](std::optional<QString> workspace, bool canMail) {
        NavigationGuards guards;
        // The guard captures the lambda's parameters by reference, so it may be called only while
        // this call is running. An empty result means the user stays in mail.
        guards.isMailBlocked = [&] { return isMailBlocked(workspace, canMail, cache); };
        return NavigationRedirect::topLevel(QStringLiteral("/mail"),
                                            QStringLiteral("/mail?letter=9"), true, guards);
    };
    EXPECT_EQ(redirect(w1, true), std::nullopt);
    EXPECT_EQ(redirect(w1, false), std::optional<QString>("/ai"));
    cache.setMailPlanInactive(w1, true);
    EXPECT_EQ(redirect(w1, true), std::optional<QString>("/ai"));
    // Without a workspace nothing is blocked, even when the permission is missing.
    EXPECT_EQ(redirect(std::nullopt, false), std::nullopt);

    // After a restart (which the quit sequence reaches with the queued writes done) the flag
    // comes from the resource; a write replaces both copies.
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    LocalCacheService restarted{AppLogger::create()};
    EXPECT_TRUE(restarted.mailPlanStatus(w1));
    EXPECT_FALSE(restarted.mailPlanStatus(QStringLiteral("w2")));
    restarted.setMailPlanInactive(w1, false);
    EXPECT_FALSE(restarted.mailPlanStatus(w1));
    // Clearing the flag removes the entry instead of storing false, so the resource ends up empty.
    EXPECT_TRUE(restarted.loadResource(QStringLiteral("mail_plan_status")).isEmpty());
    // Both services write the same resource. This one's queued write has to land first, or it
    // could replace what the other saves next.
    ASSERT_TRUE(restarted.waitForPendingWork(QDeadlineTimer(10000)));
    // Text instead of a JSON boolean: the string "true" must not count as an inactive plan.
    cache.saveResource(QStringLiteral("mail_plan_status"), {{w1, "true"}});
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    LocalCacheService textFlag{AppLogger::create()};
    EXPECT_FALSE(textFlag.mailPlanStatus(w1));
}

TEST_F(MailNotifiersTest, AStoredLetterShowsAtOnceAndIsRefreshed)
{
    const QString id = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    runTask(repository->getLetter(own(), id));
    // Changed on the server after the copy was stored, so the subject tells which of the two is
    // being shown.
    store().letter(id, own())->insert("subject", "fresh");
    LetterDetailNotifier &letter = notifiers->letterDetail(own(), id);
    ASSERT_TRUE(letter.state().letter);
    EXPECT_FALSE(letter.state().isLoading);
    EXPECT_EQ(letter.state().letter->letter.subject, QStringLiteral("گزارش هفتگی فروش"));
    QList<LetterDetailState> states;
    record(letter, states);
    ASSERT_TRUE(waitUntil([&] { return letter.state().letter->letter.subject == "fresh"; }));
    ASSERT_FALSE(states.isEmpty());
    EXPECT_TRUE(states.first().isRefreshing);
    // The mailbox of the workspace follows the letter's new state.
    ASSERT_TRUE(waitUntil([&] {
        // hasMailbox is asked first because mailbox() creates a missing one, and the test would
        // then pass on a mailbox of its own making.
        return notifiers->hasMailbox(own()) && notifiers->mailbox(own()).state().page == 1;
    }));
}

TEST_F(MailNotifiersTest, ALetterNeverSeenWithTheNetworkDown)
{
    takeServerDown();
    LetterDetailNotifier &letter = notifiers->letterDetail(own(), QStringLiteral("101"));
    EXPECT_TRUE(letter.state().isLoading);
    ASSERT_TRUE(waitUntil([&] { return !letter.state().isLoading; }));
    EXPECT_FALSE(letter.state().letter);
    ASSERT_TRUE(letter.state().error);
    // With no stored copy to fall back on, loading must still end, with the translated network
    // message as the error.
    EXPECT_EQ(*letter.state().error, translated("common.network_error"));
}

TEST_F(MailNotifiersTest, ASecondLetterLoadWins)
{
    const QString id = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    LetterDetailNotifier &letter = notifiers->letterDetail(own(), id);
    ASSERT_TRUE(waitUntil([&] { return letter.state().letter.has_value(); }));
    const QString path = QStringLiteral("businesses/") + own() + QStringLiteral("/letters/102/");
    // One answer, 300 ms late: the first load takes it and the second gets the normal one. The
    // path spells out the letter's number, so it has to match the id above.
    server->script(path, {500, R"({"error": "late failure"})", 300, false, "application/json", 1});
    bool firstDone = false;
    auto first = markDone(letter.load(true), &firstDone);
    store().letter(id, own())->insert("subject", "second");
    runTask(letter.load(true));
    // The late failure must have arrived before the checks below, otherwise they would pass
    // without testing that it is ignored.
    ASSERT_TRUE(waitUntil([&] { return firstDone; }));
    EXPECT_FALSE(letter.state().error);
    EXPECT_EQ(letter.state().letter->letter.subject, "second");
}

TEST_F(MailNotifiersTest, ActionsCheckTheRecordAndReloadAfterwards)
{
    const QString id = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    LetterDetailNotifier &letter = notifiers->letterDetail(own(), id);
    // Waiting for the refresh to end as well keeps the first load's requests out of the counts
    // taken after the reset.
    ASSERT_TRUE(waitUntil([&] { return letter.state().letter && !letter.state().isRefreshing; }));
    const LetterRecord shown = letter.state().letter->letter;
    ASSERT_TRUE(shown.myRecipient);
    server->resetCounters();

    // The checks go by the record passed in, not by the server's letter. Each altered copy breaks
    // one condition, the label permission or the user's own recipient entry, and must be refused
    // without a request.
    LetterRecord locked = shown;
    locked.canLabel = false;
    EXPECT_FALSE(runTask(letter.performAction(locked, "label", {}, QStringLiteral("فوری"))));
    LetterRecord stranger = shown;
    stranger.myRecipient.reset();
    EXPECT_FALSE(runTask(letter.performAction(stranger, "archive")));
    EXPECT_TRUE(server->requests().isEmpty());

    QList<LetterDetailState> states;
    record(letter, states);
    EXPECT_TRUE(runTask(letter.performAction(shown, "paraf", QStringLiteral("تأیید شد"))));
    EXPECT_TRUE(states.first().isUpdating);
    const QJsonObject mine = dev::LetterStore::myEntryOf(*store().letter(id, own()));
    EXPECT_EQ(mine.value("paraf_note").toString(), QStringLiteral("تأیید شد"));
    // Reloaded with force although the action was still marked as running.
    EXPECT_EQ(
        server->callCount(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/101")),
        1);
    EXPECT_TRUE(letter.state().letter->letter.myRecipient->parafedAt);
    EXPECT_FALSE(letter.state().isUpdating);
}

TEST_F(MailNotifiersTest, MarkedUnreadTheLetterIsNotReloadedUntilShownAgain)
{
    const QString id = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    LetterDetailNotifier &letter = notifiers->letterDetail(own(), id);
    ASSERT_TRUE(waitUntil([&] { return letter.state().letter && !letter.state().isRefreshing; }));
    const QString letterPath =
        QStringLiteral("businesses/") + own() + QStringLiteral("/letters/102");
    const LetterRecord shown = letter.state().letter->letter;

    reply(QStringLiteral("recipients/9002/action/"), 500, R"({"error": "no"})");
    EXPECT_FALSE(runTask(letter.performAction(shown, "unread")));
    // A failed action must not hold back reloads: the letter was not marked unread, and the
    // server's message becomes the error.
    EXPECT_FALSE(letter.suppressesReload());
    EXPECT_EQ(letter.state().error, std::optional<QString>("no"));

    EXPECT_TRUE(runTask(letter.performAction(shown, "unread")));
    EXPECT_TRUE(letter.suppressesReload());
    EXPECT_FALSE(dev::LetterStore::myEntryOf(*store().letter(id, own())).value("is_read").toBool());
    server->resetCounters();
    // A plain load returns without a request while reloads are suppressed; the thread update below
    // both asks the server and lifts the suppression.
    runTask(letter.load());
    EXPECT_EQ(server->callCount(letterPath), 0);

    runTask(letter.onThreadUpdate());
    EXPECT_EQ(server->callCount(letterPath), 1);
    EXPECT_FALSE(letter.suppressesReload());
}

// After a restart an opened letter shows its stored copy as soon as it is read off the GUI
// thread (the guard fails the test for a read there) while the network's answer is still out,
// and then that answer.
TEST_F(MailNotifiersTest, AfterARestartALetterShowsItsStoredCopyBeforeTheNetwork)
{
    lengthenLetters();
    const QString id = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    const LetterDetail stored = runTask(repository->getLetter(own(), id));
    restart();
    store().letter(id, own())->insert("subject", "fresh");
    // Set before the notifier exists, since creating it starts the request that must be held.
    server->holds().hold(QStringLiteral("businesses/*/letters/") + id + QLatin1Char('/'));
    // The stored copy is read on the file pool (a read quick enough may land before the first
    // state is looked at), and the network is held: what shows first is the stored copy.
    LetterDetailNotifier &letter = notifiers->letterDetail(own(), id);
    ASSERT_TRUE(waitUntil([&] { return letter.state().letter.has_value(); }));
    EXPECT_EQ(letter.state().letter->letter.subject, stored.letter.subject);
    EXPECT_FALSE(letter.state().isLoading);
    // Once the request is known to be waiting at the server, the refreshing flag is checked with
    // the answer certainly still out.
    ASSERT_TRUE(waitUntil([&] { return !server->holds().heldRequests().isEmpty(); }));
    EXPECT_TRUE(letter.state().isRefreshing);

    // Holding ends before the release, so a request arriving in between is not caught and left
    // waiting.
    server->holds().stopHolding();
    server->holds().releaseAll();
    ASSERT_TRUE(waitUntil([&] { return letter.state().letter->letter.subject == "fresh"; }));
    EXPECT_FALSE(letter.state().isRefreshing);
}

} // namespace
