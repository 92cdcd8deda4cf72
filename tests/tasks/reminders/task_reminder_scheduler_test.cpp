// Task reminders: the keys and notification identifiers, the store the scheduler keeps, what
// it cancels and schedules (a past reminder is stored only), its failures, and reading a
// stored reminder back; arming the stored reminders again at start, and the timers that show
// them while the program runs.

#include "tasks/reminders/task_date_picks.h"
#include "tasks/reminders/task_reminder_notifications.h"
#include "tasks/reminders/task_reminder_scheduler.h"
#include "tasks/reminders/timed_task_reminder_notifications.h"

#include "core/logging/app_logger.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vesk;
using namespace vesk::test;

namespace {

// Checks task reminders at two levels, plus the date choices offered for them. The scheduler runs
// over an in-memory store and a recording fake, so a test reads back both what was stored and what
// was cancelled or scheduled. The timer-based notifications then run over a clock the test moves,
// or over the real one. One test joins the two through a readiness promise it holds back, so that
// a session can end while work waits. Times come from fixed dates nearly everywhere, which keeps
// "ahead" and "past" independent of the day the tests run.
struct Scheduled
{
    int id;
    QDateTime at;
    QString title;
    QString body;
    QString payload;
};

// Records what it is asked; can refuse to start or to schedule.
class FakeNotifications : public TaskReminderNotifications
{
public:
    QCoro::Task<bool> ensureInitialized() override { co_return ready; }
    // A constant, so no session ends in the tests built on this fake; that case needs the real
    // timers.
    quint64 session() const override { return 0; }
    QCoro::Task<> cancel(int id) override
    {
        // Recorded even when nothing was scheduled under the identifier, so a test can count
        // cancellations that had nothing to cancel.
        cancelled.append(id);
        co_return;
    }
    QCoro::Task<> schedule(int id, QDateTime at, QString title, QString body, QString payload,
                           quint64) override
    {
        // Thrown before the append, so a refused reminder leaves no trace in the list. Inside a
        // coroutine the exception is kept in the task and reaches the caller when it awaits, not
        // at the call itself.
        if (failScheduling)
            throw std::runtime_error("the platform refused");
        scheduled.append({id, at, title, body, payload});
        co_return;
    }

    bool ready = true;
    bool failScheduling = false;
    QList<int> cancelled;
    QList<Scheduled> scheduled;
};

// The members build on one another in declaration order: the storage takes the logger, the cache
// takes both, and the scheduler holds the cache and the fake. Destruction runs backwards, so the
// scheduler goes before what it uses.
class TaskReminderTest : public ::testing::Test
{
protected:
    // The moment that divides past from ahead: on this day 09:59 is past and 12:00 is ahead.
    QDateTime now() const { return QDateTime(QDate(2026, 3, 31), QTime(10, 0)); }

    TempHome home;
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    SecureStorageService storage{std::make_shared<MemoryProtectedStore>(), logger};
    LocalCacheService cache{logger, &storage};
    FakeNotifications notifications;
    TaskReminderScheduler scheduler{cache, notifications, [this] { return now(); }};
};

TEST(TaskReminderKeysTest, IdentifierIsFnv1aOfTheKeyWithinThirtyOneBits)
{
    EXPECT_EQ(TaskReminders::reminderKey("u1", "w1", "t1"),
              QStringLiteral("task_reminder_u1_w1_t1"));
    // Without a user the key goes straight on to the workspace.
    EXPECT_EQ(TaskReminders::reminderKey("", "w1", "t1"), QStringLiteral("task_reminder__w1_t1"));
    // The group key names the cache resource that holds the reminders of one user in one
    // workspace, with the task ids as its fields. Later tests read and write that resource by its
    // literal name.
    EXPECT_EQ(TaskReminders::groupKey("u1", "w1"), QStringLiteral("task_reminders_u1_w1"));
    // Reference values computed over the UTF-16 code units.
    EXPECT_EQ(TaskReminders::notificationId("u1", "w1", "t1"), 1398967199);
    EXPECT_EQ(TaskReminders::notificationId("", "w1", "t1"), 1613179697);
    // For letters outside ASCII the UTF-16 units differ from the UTF-8 bytes, so this value would
    // change if the key were hashed as UTF-8.
    EXPECT_EQ(TaskReminders::notificationId(QStringLiteral("سارا"), "w", "t"), 502753591);
    // Each part counts.
    EXPECT_NE(TaskReminders::notificationId("u1", "w1", "t1"),
              TaskReminders::notificationId("u1", "w2", "t1"));
    EXPECT_NE(TaskReminders::notificationId("u1", "w1", "t1"),
              TaskReminders::notificationId("u1", "w1", "t2"));
}

TEST(TaskReminderKeysTest, PayloadKeepsItsKeyOrderAndEscapes)
{
    // Compared as text because the order of the keys counts: workspaceId stands before url, while
    // a QJsonObject keeps its keys sorted and would write url first. The quote in the task id has
    // to be escaped in both places it appears.
    EXPECT_EQ(TaskReminders::payload("t\"1", "w1"),
              QStringLiteral(R"({"source":"tasks","taskId":"t\"1","workspaceId":"w1",)"
                             R"("url":"/tasks?task=t\"1"})"));
    const QJsonObject parsed =
        QJsonDocument::fromJson(TaskReminders::payload("t1", "w1").toUtf8()).object();
    EXPECT_EQ(parsed.value("url").toString(), QStringLiteral("/tasks?task=t1"));
}

TEST_F(TaskReminderTest, FutureReminderIsStoredAndReplacesTheEarlierNotification)
{
    const QDateTime at(QDate(2026, 4, 1), QTime(9, 30));
    const int id = TaskReminders::notificationId("u1", "w1", "t1");

    EXPECT_TRUE(runTask(
        scheduler.schedule(at, "Reminder", "t1", "Write it", "u1", "w1", scheduler.session())));

    const QJsonObject entry = cache.loadResource("task_reminders_u1_w1").value("t1").toObject();
    // Stored as local wall time with milliseconds and no zone offset, so the text is read back in
    // whatever time zone the machine then has.
    EXPECT_EQ(entry.value("date").toString(), QStringLiteral("2026-04-01T09:30:00.000"));
    EXPECT_EQ(entry.value("title").toString(), QStringLiteral("Write it"));
    // A cancellation is sent even for a first reminder; the scheduler does not depend on knowing
    // whether an earlier one exists.
    EXPECT_EQ(notifications.cancelled, QList<int>{id});
    ASSERT_EQ(notifications.scheduled.size(), 1);
    EXPECT_EQ(notifications.scheduled.first().id, id);
    EXPECT_EQ(notifications.scheduled.first().at, at);
    EXPECT_EQ(notifications.scheduled.first().title, QStringLiteral("Reminder"));
    EXPECT_EQ(notifications.scheduled.first().body, QStringLiteral("Write it"));
    EXPECT_EQ(notifications.scheduled.first().payload, TaskReminders::payload("t1", "w1"));
    EXPECT_EQ(TaskReminders::readStored(cache, "u1", "w1", "t1"), at);

    // Again for the same task: the earlier one is cancelled first, under the same identifier.
    EXPECT_TRUE(runTask(scheduler.schedule(at.addDays(1), "Reminder", "t1", "Write it", "u1", "w1",
                                           scheduler.session())));
    // The identifier comes from user, workspace and task, not from the time, so moving the
    // reminder by a day still reaches the earlier notification.
    EXPECT_EQ(notifications.cancelled, (QList<int>{id, id}));
    EXPECT_EQ(notifications.scheduled.last().id, id);
}

TEST_F(TaskReminderTest, PastReminderIsStoredButNotScheduled)
{
    // One minute before the fixed 10:00, so 09:59. The answer is still true: having nothing to
    // schedule is not a failure.
    EXPECT_TRUE(runTask(scheduler.schedule(now().addSecs(-60), "Reminder", "t1", "Write it", "u1",
                                           "w1", scheduler.session())));

    EXPECT_TRUE(TaskReminders::readStored(cache, "u1", "w1", "t1"));
    // The cancellation still happens; otherwise an earlier reminder of this task, set for a later
    // time, would stay armed beside the new stored one.
    EXPECT_EQ(notifications.cancelled.size(), 1);
    EXPECT_TRUE(notifications.scheduled.isEmpty());
}

TEST_F(TaskReminderTest, ClearingRemovesTheEntryAndCancels)
{
    runTask(scheduler.schedule(now().addDays(1), "Reminder", "t1", "One", "u1", "w1",
                               scheduler.session()));
    runTask(scheduler.schedule(now().addDays(1), "Reminder", "t2", "Two", "u1", "w1",
                               scheduler.session()));
    // Empties the record of the two set-up calls, so the last check sees only what the clearing
    // call schedules.
    notifications.scheduled.clear();

    // No date means the reminder is removed.
    EXPECT_TRUE(runTask(scheduler.schedule(std::nullopt, "Reminder", "t1", "One", "u1", "w1",
                                           scheduler.session())));

    EXPECT_FALSE(TaskReminders::readStored(cache, "u1", "w1", "t1"));
    // Both tasks share one stored resource, so clearing one must rewrite it without losing its
    // neighbour.
    EXPECT_TRUE(TaskReminders::readStored(cache, "u1", "w1", "t2"));
    EXPECT_EQ(notifications.cancelled.last(), TaskReminders::notificationId("u1", "w1", "t1"));
    EXPECT_TRUE(notifications.scheduled.isEmpty());
}

TEST_F(TaskReminderTest, NotificationFailuresAnswerFalseAndKeepTheReminder)
{
    // First failure: the platform throws. The scheduler turns that into false instead of letting
    // it escape, and the entry is found in the store all the same.
    notifications.failScheduling = true;
    EXPECT_FALSE(runTask(scheduler.schedule(now().addDays(1), "Reminder", "t1", "One", "u1", "w1",
                                            scheduler.session())));
    EXPECT_TRUE(TaskReminders::readStored(cache, "u1", "w1", "t1"));

    notifications.failScheduling = false;
    // Second failure: the notifications report that they are not ready. A different task is used,
    // so the stored entry can only come from this call.
    notifications.ready = false;
    EXPECT_FALSE(runTask(scheduler.schedule(now().addDays(2), "Reminder", "t2", "Two", "u1", "w1",
                                            scheduler.session())));
    EXPECT_TRUE(TaskReminders::readStored(cache, "u1", "w1", "t2"));
    EXPECT_TRUE(notifications.scheduled.isEmpty());
}

TEST_F(TaskReminderTest, StoredReminderReadsLeniently)
{
    // Written straight to the cache to get shapes the scheduler does not produce: a date without
    // milliseconds, text that is no date, an entry without a date, and an entry that is a string
    // instead of an object.
    cache.saveResource("task_reminders_u1_w1",
                       QJsonObject{{"plain", QJsonObject{{"date", "2026-04-01T09:30:00"}}},
                                   {"garbled", QJsonObject{{"date", "next tuesday"}}},
                                   {"missing", QJsonObject{{"title", "No date"}}},
                                   {"notAnObject", "2026-04-01T09:30:00"}});

    EXPECT_EQ(TaskReminders::readStored(cache, "u1", "w1", "plain"),
              QDateTime(QDate(2026, 4, 1), QTime(9, 30)));
    // Each unusable entry reads as no reminder, without spoiling the good one beside it.
    EXPECT_FALSE(TaskReminders::readStored(cache, "u1", "w1", "garbled"));
    EXPECT_FALSE(TaskReminders::readStored(cache, "u1", "w1", "missing"));
    EXPECT_FALSE(TaskReminders::readStored(cache, "u1", "w1", "notAnObject"));
    // Another user's store holds nothing of this one's.
    EXPECT_FALSE(TaskReminders::readStored(cache, "u2", "w1", "plain"));
}

TEST_F(TaskReminderTest, RearmSchedulesOnlyTheStoredRemindersAhead)
{
    // Against the fixed 10:00, 12:00 lies two hours ahead and 09:59 one minute back; the garbled
    // date has no time to arm at all.
    cache.saveResource(
        "task_reminders_u1_w1",
        QJsonObject{{"ahead", QJsonObject{{"date", "2026-03-31T12:00:00"}, {"title", "Call back"}}},
                    {"past", QJsonObject{{"date", "2026-03-31T09:59:00"}}},
                    {"garbled", QJsonObject{{"date", "soon"}}}});

    // The answer is the number of reminders armed, here one out of three entries.
    EXPECT_EQ(runTask(scheduler.rearm("Reminder", "u1", "w1", scheduler.session())), 1);

    ASSERT_EQ(notifications.scheduled.size(), 1);
    const Scheduled &armed = notifications.scheduled.first();
    EXPECT_EQ(armed.id, TaskReminders::notificationId("u1", "w1", "ahead"));
    EXPECT_EQ(armed.at, QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
    EXPECT_EQ(armed.title, "Reminder");
    // The stored title is the task's own and becomes the body; the heading is the argument given
    // to the call.
    EXPECT_EQ(armed.body, "Call back");
    EXPECT_EQ(armed.payload, TaskReminders::payload("ahead", "w1"));
    // The past one stays stored.
    EXPECT_TRUE(TaskReminders::readStored(cache, "u1", "w1", "past"));
    EXPECT_EQ(runTask(scheduler.rearm("Reminder", "u1", "other", scheduler.session())), 0);
}

// A sign-out while a reminder waits for the notifications to be ready (a create dialog's
// follow-up, a save, the arming at sign-in) ends that reminder too, so the next user to sign in
// never sees it; one asked after the sign-out for the session before stores nothing either.
TEST_F(TaskReminderTest, ARemindersSessionEndedMeanwhileArmsNothing)
{
    // Holds readiness open, so the test decides when the waiting coroutines go on.
    QPromise<bool> ready;
    ready.start();
    const QFuture<bool> readiness = ready.future();
    TimedTaskReminderNotifications timers{
        {.ensureReady = [readiness]() -> QCoro::Task<bool> {
             // Works on a copy because the await consumes its future, and the hook can be called
             // more than once. Copies of a QFuture share one state, so a single finish wakes every
             // waiter.
             QFuture<bool> waiting = readiness;
             const bool isReady = co_await std::move(waiting);
             co_return isReady;
         },
         .show = [](const QString &, const QString &, const QString &, const QString &) {},
         .now = [this] { return now(); }}};
    TaskReminderScheduler reminders{cache, timers, [this] { return now(); }};
    const QDateTime at = now().addDays(1);
    cache.saveResource(
        "task_reminders_u1_w1",
        QJsonObject{{"stored", QJsonObject{{"date", "2026-03-31T12:00:00"}, {"title", "Call"}}}});

    // Taken before the sign-out and reused after it, to stand for work begun by the user who left.
    const quint64 signedIn = reminders.session();
    // QCoro tasks start running at the call, so this one and the next are both already waiting for
    // readiness when the session ends.
    auto scheduling = reminders.schedule(at, "Reminder", "t1", "Write it", "u1", "w1", signedIn);
    auto rearming = reminders.rearm("Reminder", "u1", "w1", signedIn);
    // Must come before the promise is fulfilled: the point is that the session changes while both
    // tasks are suspended.
    timers.cancelAll();
    ready.addResult(true);
    ready.finish();
    // An ended session is not reported as a failure: the answer is true although nothing was
    // armed.
    EXPECT_TRUE(runTask(std::move(scheduling)));
    EXPECT_EQ(runTask(std::move(rearming)), 0);
    EXPECT_EQ(timers.pendingCount(), 0);

    // Asked with the ended session: neither stored nor armed, by the scheduler or the timers.
    EXPECT_TRUE(runTask(reminders.schedule(at, "Reminder", "t2", "Late", "u1", "w1", signedIn)));
    EXPECT_FALSE(TaskReminders::readStored(cache, "u1", "w1", "t2"));
    // Goes round the scheduler to show that the timers compare the session themselves.
    runTask(timers.schedule(9, at, "Reminder", "Late", "{}", signedIn));
    EXPECT_EQ(timers.pendingCount(), 0);

    // The new session arms as before.
    EXPECT_TRUE(runTask(
        reminders.schedule(at, "Reminder", "t1", "Write it", "u1", "w1", reminders.session())));
    EXPECT_TRUE(timers.isPending(TaskReminders::notificationId("u1", "w1", "t1")));
    // Two are ahead of the fixed time: the entry saved at the start for 12:00 and t1 for the next
    // day. The late t2 was not stored, so it does not count.
    EXPECT_EQ(runTask(reminders.rearm("Reminder", "u1", "w1", reminders.session())), 2);
}

// The timers over a clock the test moves, waking at least every 20 ms.
class TimedRemindersTest : public ::testing::Test
{
protected:
    struct Shown
    {
        QString key;
        QString title;
        QString body;
        QString payload;
    };

    // Thirty seconds before the year ends, so the reminders set further ahead than that fall in
    // the next year.
    QDateTime clock = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30));
    QList<Shown> shown;
    QStringList closed;
    // Declared after the clock and the lists its hooks use, so it is destroyed before them. The
    // short longest wait makes it look at the moved clock again soon; with a wait as long as the
    // reminder is away, a jump would go unnoticed.
    TimedTaskReminderNotifications timers{
        {.ensureReady = []() -> QCoro::Task<bool> { co_return true; },
         .show =
             [this](const QString &key, const QString &title, const QString &body,
                    const QString &payload) {
                 shown.append({key, title, body, payload});
             },
         .close = [this](const QString &key) { closed.append(key); },
         .now = [this] { return clock; },
         .longestWaitMs = 20}};
};

TEST_F(TimedRemindersTest, ReminderShowsWhenTheClockReachesItsTimeAndOnlyOnce)
{
    const QDateTime at = clock.addSecs(3600);
    runTask(timers.schedule(7, at, "Reminder", "Write it", "{}", timers.session()));
    // Time for several wake-ups of 20 ms, none of which may show a reminder still an hour away.
    QTest::qWait(80);
    EXPECT_TRUE(shown.isEmpty());

    // The clock jumps (a sleeping machine, a changed time zone): the next wake-up notices.
    clock = at;
    QTest::qWait(80);
    ASSERT_EQ(shown.size(), 1);
    // The key joins the identifier with the due time in milliseconds, so the same task reminded at
    // another time gets another key.
    EXPECT_EQ(shown.first().key, QStringLiteral("task_reminder_7_%1").arg(at.toMSecsSinceEpoch()));
    EXPECT_EQ(shown.first().title, "Reminder");
    EXPECT_EQ(shown.first().body, "Write it");
    EXPECT_EQ(shown.first().payload, "{}");
    EXPECT_FALSE(timers.isPending(7));
    // The clock still stands at the due time, so a reminder left in the list would show again on
    // these wake-ups.
    QTest::qWait(60);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(TimedRemindersTest, CancelledOrReplacedRemindersDoNotShow)
{
    runTask(timers.schedule(1, clock.addSecs(10), "Reminder", "Cancelled", "{}", timers.session()));
    runTask(
        timers.schedule(2, clock.addSecs(10), "Reminder", "First time", "{}", timers.session()));
    runTask(timers.cancel(1));
    runTask(
        timers.schedule(2, clock.addSecs(20), "Reminder", "Second time", "{}", timers.session()));
    // The first is cancelled and the second replaced under its own identifier, which leaves one.
    EXPECT_EQ(timers.pendingCount(), 1);

    // At 15 seconds the replaced time (10) has passed and the new one (20) has not, so anything
    // shown here would come from the old timer.
    clock = clock.addSecs(15);
    QTest::qWait(60);
    EXPECT_TRUE(shown.isEmpty());
    // 15 + 5 gives exactly 20: reaching the due time is enough, it need not be passed.
    clock = clock.addSecs(5);
    QTest::qWait(60);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().body, "Second time");
}

// Cancelling takes a reminder that has already shown off the screen too, once; a reminder
// still waiting has nothing on screen to close.
TEST_F(TimedRemindersTest, CancelClosesTheShownNotification)
{
    runTask(timers.schedule(4, clock.addSecs(5), "Reminder", "Shown", "{}", timers.session()));
    runTask(timers.cancel(4));
    EXPECT_TRUE(closed.isEmpty());

    runTask(timers.schedule(4, clock.addSecs(5), "Reminder", "Shown", "{}", timers.session()));
    clock = clock.addSecs(5);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !shown.isEmpty(); }, 2000));
    // The cancellation has to find the key the reminder was shown under, although it is no longer
    // waiting.
    runTask(timers.cancel(4));
    EXPECT_EQ(closed, QStringList{shown.first().key});
    // The first cancellation forgets the key, so a repeat closes nothing.
    runTask(timers.cancel(4));
    EXPECT_EQ(closed.size(), 1);
}

// A sign-out ends every reminder of the user who leaves: those waiting never show to the next
// user, and the one on screen goes.
TEST_F(TimedRemindersTest, CancellingAllEndsWaitingAndShownReminders)
{
    runTask(timers.schedule(1, clock.addSecs(5), "Reminder", "Shown", "{}", timers.session()));
    runTask(timers.schedule(2, clock.addSecs(60), "Reminder", "Waiting", "{}", timers.session()));
    clock = clock.addSecs(5);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !shown.isEmpty(); }, 2000));

    timers.cancelAll();
    EXPECT_EQ(timers.pendingCount(), 0);
    EXPECT_EQ(closed, QStringList{shown.first().key});
    // Now 65 seconds after the start, past the 60 of the waiting reminder, which would show here
    // had it survived.
    clock = clock.addSecs(60);
    QTest::qWait(80);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(TimedRemindersTest, ReminderAFewMillisecondsAheadFiresOnTheRealClock)
{
    // Only the display hook is given, so the clock, the readiness and the longest wait are the
    // defaults.
    TimedTaskReminderNotifications real{
        {.show = [this](const QString &key, const QString &, const QString &body, const QString &) {
            shown.append({key, {}, body, {}});
        }}};
    runTask(real.schedule(3, QDateTime::currentDateTime().addMSecs(150), "Reminder", "Soon", "{}",
                          real.session()));
    EXPECT_TRUE(shown.isEmpty());
    // Returns as soon as the reminder shows; the 2000 ms are only the upper limit for a slow
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shown.isEmpty(); }, 2000));
    EXPECT_EQ(shown.first().body, "Soon");
}

} // namespace

namespace {

TEST(TaskDatePicksTest, QuickDaysRollOverMonthAndYearEnds)
{
    struct Case
    {
        QDate today;
        int option;
        QDate expected;
    };
    // The year decides the February cases: 2026 has no 29th, so two days after the 28th is 2
    // March, while in 2028 the day after the 28th is the 29th.
    const QList<Case> cases{
        {QDate(2026, 3, 31), TaskDatePicks::today, QDate(2026, 3, 31)},
        {QDate(2026, 3, 31), TaskDatePicks::tomorrow, QDate(2026, 4, 1)},
        {QDate(2026, 2, 28), TaskDatePicks::dayAfterTomorrow, QDate(2026, 3, 2)},
        {QDate(2028, 2, 28), TaskDatePicks::tomorrow, QDate(2028, 2, 29)},
        {QDate(2026, 12, 31), TaskDatePicks::tomorrow, QDate(2027, 1, 1)},
        {QDate(2026, 12, 30), TaskDatePicks::dayAfterTomorrow, QDate(2027, 1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " +" + std::to_string(c.option));
        // A quick day is midnight at the start of that day, with no time of its own.
        EXPECT_EQ(TaskDatePicks::quickDay(c.option, c.today), QDateTime(c.expected, QTime(0, 0)));
    }
    // Choosing a date by hand stands for no particular day, so the answer is empty.
    EXPECT_FALSE(TaskDatePicks::quickDay(TaskDatePicks::chooseDate, QDate(2026, 3, 31)));
}

TEST(TaskDatePicksTest, ReminderMustLieAhead)
{
    // The 30 seconds matter: 10:01 is half a minute ahead and accepted, while 10:00 means
    // 10:00:00, half a minute ago, and is refused.
    const QDateTime now(QDate(2026, 3, 31), QTime(10, 0, 30));
    EXPECT_EQ(TaskDatePicks::reminderAt(now.date(), 10, 1, now),
              QDateTime(now.date(), QTime(10, 1)));
    // Earlier today, and this very minute, are refused.
    EXPECT_FALSE(TaskDatePicks::reminderAt(now.date(), 9, 45, now));
    EXPECT_FALSE(TaskDatePicks::reminderAt(now.date(), 10, 0, now));
    // 8:00 is earlier in the day than now, but the date counts too, so tomorrow's is accepted.
    EXPECT_EQ(TaskDatePicks::reminderAt(QDate(2026, 4, 1), 8, 0, now),
              QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
}

} // namespace
