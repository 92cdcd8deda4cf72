/*
 * Tests the settings notifier against a real settings file, with the platform's notification
 * service replaced by a delayed fake. A typical test seeds the file, builds a notifier that loads
 * it, runs a change or a startup step to its end, then compares the state in memory with the file
 * read afresh. The delay in the fake opens a window in which a second choice can overtake the
 * first. Seeding comes before construction, except where a test is about changes made to the file
 * later.
 */
#include "profile/app_settings_notifier.h"

#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "desktop/startup/xdg_autostart_service.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::runTask;

namespace {

// A notification service that answers after a short while, so that a toggle can start
// meanwhile.
struct FakeNotifications
{
    bool available = false;
    int calls = 0;
    // Runs inside the hook after the call is counted and before the wait, the moment at which a
    // competing toggle can be started.
    std::function<void()> whileWaiting{};

    // The returned function keeps a pointer to this object, which must therefore outlive the
    // notifiers using it. Assigning a new value to the same object is fine: existing hooks see the
    // new fields.
    AppSettingsNotifier::EnsureNotifications hook()
    {
        return [this]() -> QCoro::Task<bool> {
            ++calls;
            if (whileWaiting)
                whileWaiting();
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(10);
            // Suspends the caller, so a started task is still unfinished when control returns to
            // the test. available is read only afterwards, so it counts as it stands when the wait
            // ends.
            co_await timer;
            co_return available;
        };
    }
};

class AppSettingsNotifierTest : public ::testing::Test
{
protected:
    // Declared first, so it is set up before the logger and removed after it.
    test::TempHome home;
    FakeNotifications notifications;
    std::shared_ptr<AppLogger> logger = AppLogger::create();

    // Raw bytes rather than parsed JSON, so that a rewrite with equal values but another layout
    // would show too. A file that cannot be opened gives an empty array.
    QByteArray readFileBytes() const
    {
        QFile file(*appSettingsFile(*logger));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(AppSettingsNotifierTest, SavingKeepsOtherWritersKeys)
{
    writeAppSettingsFile(QJsonObject{{"projects_view_mode", "grid"}, {"themeMode", "light"}},
                         *logger);
    AppSettingsNotifier notifier(notifications.hook(), logger);
    EXPECT_EQ(notifier.state().themeMode, AppThemeMode::light);
    notifier.setState(notifier.state().copyWith({.themeMode = AppThemeMode::dark}));
    notifier.saveSettings();
    const QJsonObject file = readAppSettingsFile(*logger);
    EXPECT_EQ(file["projects_view_mode"], "grid");
    EXPECT_EQ(file["themeMode"], "dark");
    // The two seeded keys plus four that saving adds: the notifier writes its whole set of
    // settings, not just the changed one.
    EXPECT_EQ(file.size(), 6);
}

TEST_F(AppSettingsNotifierTest, SyncFollowsTheWishAndTheAnswer)
{
    struct Case
    {
        const char *name;
        QJsonObject file;
        bool available;
        bool expectedEnabled;
        // How often the platform is asked. Zero in the first case shows that a stored wish of
        // false ends the sync early, leaving the record on although the platform would have said
        // no.
        int expectedCalls;
    } cases[] = {
        {"wish off: nothing asked",
         {{"notificationsEnabled", true}, {"notificationsRequestedEnabled", false}},
         false,
         true,
         0},
        {"no stored wish, record on, unavailable: switched off",
         {{"notificationsEnabled", true}},
         false,
         false,
         1},
        {"wish on, available: switched on",
         {{"notificationsEnabled", false}, {"notificationsRequestedEnabled", true}},
         true,
         true,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeAppSettingsFile(c.file, *logger);
        // Sets the answer and resets the call count to 0 for each case; the hook made on the next
        // line points at this same member.
        notifications = FakeNotifications{c.available};
        AppSettingsNotifier notifier(notifications.hook(), logger);
        runTask(notifier.syncNotificationPermission());
        EXPECT_EQ(notifier.state().notificationsEnabled, c.expectedEnabled);
        EXPECT_EQ(readAppSettingsFile(*logger)["notificationsEnabled"].toBool(), c.expectedEnabled);
        EXPECT_EQ(notifications.calls, c.expectedCalls);
    }
}

TEST_F(AppSettingsNotifierTest, AToggleStartedMeanwhileWins)
{
    writeAppSettingsFile(QJsonObject{{"notificationsEnabled", true}}, *logger);
    AppSettingsNotifier notifier(notifications.hook(), logger);
    // The toggle begins while the sync is waiting. The fake then answers false, which alone would
    // switch the setting off, but the late answer is discarded and the stored true stays.
    notifications.whileWaiting = [&] { notifier.beginNotificationToggle(); };
    runTask(notifier.syncNotificationPermission());
    EXPECT_TRUE(notifier.state().notificationsEnabled);
    EXPECT_TRUE(readAppSettingsFile(*logger)["notificationsEnabled"].toBool());

    // While a toggle waits for the system, the check stays out entirely.
    notifications.whileWaiting = nullptr;
    // The toggle begun above was never ended, so it still counts as in progress. The count staying
    // at 1 means this second sync did not reach the hook.
    runTask(notifier.syncNotificationPermission());
    EXPECT_EQ(notifications.calls, 1);
}

TEST_F(AppSettingsNotifierTest, EveryWindowFollowsASavedChange)
{
    writeAppSettingsFile(QJsonObject{{"themeMode", "light"}}, *logger);
    AppSettingsNotifier here(notifications.hook(), logger);
    AppSettingsNotifier other(notifications.hook(), logger);
    // Only this notifier watches the file; the other one just writes. The spy therefore counts
    // changes that arrived through the file.
    other.followFile();
    QSignalSpy otherChanges(&other, &AppSettingsNotifier::stateChanged);

    here.setState(here.state().copyWith({.themeMode = AppThemeMode::dark}));
    here.saveSettings();
    // qWaitFor keeps the event loop turning, which the file notification needs to be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.state().themeMode == AppThemeMode::dark; }));
    EXPECT_EQ(otherChanges.count(), 1);

    // Keys of other writers, and a file that cannot be read, leave the state as it is.
    updateAppSettingsFile([](QJsonObject &file) { file.insert("projects_view_mode", "grid"); },
                          *logger);
    // Nothing is expected to happen, so there is no condition to wait for: the pause gives a wrong
    // change time to show up in the count below.
    QTest::qWait(200);
    QFile broken(*appSettingsFile(*logger));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A lone brace is not valid JSON. Were it read as an empty object, the theme could fall back
    // to a default and raise a second change.
    broken.write("{");
    broken.close();
    QTest::qWait(200);
    EXPECT_EQ(otherChanges.count(), 1);
    EXPECT_EQ(other.state().themeMode, AppThemeMode::dark);

    // Saved again after the damage: followed again.
    here.setState(here.state().copyWith({.themeMode = AppThemeMode::system}));
    here.saveSettings();
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.state().themeMode == AppThemeMode::system; }));
}

} // namespace

TEST_F(AppSettingsNotifierTest, ANewerNotificationsChoiceSupersedesOneStillWaiting)
{
    notifications.available = true;
    AppSettingsNotifier notifier(notifications.hook(), logger);
    // The task runs at once up to its first suspension, so the toggle is already in progress on
    // the next line, with the platform's answer still to come.
    QCoro::Task<bool> switchingOn = notifier.setNotificationsEnabled(true);
    EXPECT_TRUE(notifier.isNotificationToggleInProgress());
    // Switched off again while the platform is still being asked.
    EXPECT_FALSE(runTask(notifier.setNotificationsEnabled(false)));
    // The platform said yes to this older request, yet it reports false, because the newer choice
    // decides the result. The task is moved since it cannot be copied.
    EXPECT_FALSE(runTask(std::move(switchingOn)));
    EXPECT_FALSE(notifier.state().notificationsEnabled);
    EXPECT_FALSE(notifier.isNotificationToggleInProgress());
    const QJsonObject file = readAppSettingsFile(*logger);
    EXPECT_EQ(file["notificationsRequestedEnabled"], false);
    EXPECT_EQ(file["notificationsEnabled"], false);
}

namespace {

TEST_F(AppSettingsNotifierTest, SettersSaveOnlyChangesAndKeepForeignKeys)
{
    writeAppSettingsFile(QJsonObject{{"notificationPermissionAsked", true},
                                     {"future_feature", QJsonObject{{"level", 3}}},
                                     {"themeMode", "light"}},
                         *logger);
    AppSettingsNotifier notifier(notifications.hook(), logger);
    QSignalSpy changes(&notifier, &AppSettingsNotifier::stateChanged);

    // The current value writes nothing.
    const QByteArray before = readFileBytes();
    notifier.setThemeMode(AppThemeMode::light);
    // The seeded file has no calendar key, so this matches the default and must not add the key.
    notifier.setCalendarSystem(AppCalendarSystem::shamsi);
    EXPECT_EQ(readFileBytes(), before);
    EXPECT_EQ(changes.count(), 0);

    notifier.setThemeMode(AppThemeMode::dark);
    notifier.setCalendarSystem(AppCalendarSystem::lunar);
    runTask(notifier.setStartInBackground(false));
    const QJsonObject file = readAppSettingsFile(*logger);
    EXPECT_EQ(file["themeMode"], "dark");
    EXPECT_EQ(file["calendarSystem"], "lunar");
    EXPECT_EQ(file["isStartInBackgroundEnabled"], false);
    EXPECT_EQ(file["notificationPermissionAsked"], true);
    EXPECT_EQ(file["future_feature"].toObject()["level"], 3);

    // Read back by a new notifier, the same settings.
    AppSettingsNotifier again(notifications.hook(), logger);
    // Compares the whole state, so a setting that is saved but not loaded back, or the reverse,
    // fails here.
    EXPECT_EQ(again.state(), notifier.state());
}

TEST_F(AppSettingsNotifierTest, LaunchAtLoginFollowsTheAutostartEntry)
{
    const QString entry = XdgAutostartService::entryPath();
    // The file says on, but the entry was removed by hand: the entry wins, unsaved.
    writeAppSettingsFile(QJsonObject{{"isLaunchAtStartupEnabled", true}}, *logger);
    AppSettingsNotifier notifier(
        notifications.hook(), logger,
        std::make_shared<XdgAutostartService>(QStringLiteral("/usr/bin/vesk")));
    // The entry is looked up after construction, so the state starts from the file's true and
    // turns false a little later. The file keeps its true, as the next line checks.
    ASSERT_TRUE(test::waitUntil([&] { return !notifier.state().isLaunchAtStartupEnabled; }));
    EXPECT_TRUE(readAppSettingsFile(*logger)["isLaunchAtStartupEnabled"].toBool());

    // Start in background while off only saves the flag.
    runTask(notifier.setStartInBackground(false));
    EXPECT_FALSE(QFile::exists(entry));

    runTask(notifier.setLaunchAtStartup(true));
    EXPECT_TRUE(notifier.state().isLaunchAtStartupEnabled);
    EXPECT_TRUE(readAppSettingsFile(*logger)["isLaunchAtStartupEnabled"].toBool());
    QFile written(entry);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Background start was switched off before the entry existed; the saved flag takes effect when
    // the entry is written.
    EXPECT_FALSE(written.readAll().contains("--background"));
    written.close();

    // With launch at login on, the entry follows the background choice at once.
    runTask(notifier.setStartInBackground(true));
    // Opening again reads the entry as it is now. The earlier close is required, as a QFile that
    // is still open refuses to open again.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("--background"));
    written.close();

    // The toggle answers with the new value: on becomes false and removes the entry, and the next
    // call gives true and writes it again.
    EXPECT_FALSE(runTask(notifier.toggleLaunchAtStartup()));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(readAppSettingsFile(*logger)["isLaunchAtStartupEnabled"].toBool());
    EXPECT_TRUE(runTask(notifier.toggleLaunchAtStartup()));
    EXPECT_TRUE(QFile::exists(entry));
}

} // namespace

// The one-time notifications request at the first start: marked in the settings file under
// its lock, asked once, synced on every start; a file that cannot be read is left as it is.
TEST_F(AppSettingsNotifierTest, FirstStartAsksForNotificationsOnce)
{
    notifications.available = true;
    writeAppSettingsFile(QJsonObject{{"projects_view_mode", "grid"}}, *logger);
    {
        // The block ends this notifier before the later one is made, as between two runs of the
        // program; only the file carries the mark across.
        AppSettingsNotifier first(notifications.hook(), logger);
        runTask(first.runStartupPermissionSteps());
        // Asked, then synced with what the platform said.
        EXPECT_EQ(notifications.calls, 2);
        EXPECT_TRUE(first.state().notificationsEnabled);
    }
    const QJsonObject file = readAppSettingsFile(*logger);
    EXPECT_EQ(file["notificationPermissionAsked"], true);
    EXPECT_EQ(file["projects_view_mode"], "grid");

    notifications.calls = 0;
    AppSettingsNotifier later(notifications.hook(), logger);
    // False means the mark was already in the file, so the caller must not ask. Calling it here
    // does not use up anything the startup steps need.
    EXPECT_FALSE(later.markNotificationPermissionAsked());
    runTask(later.runStartupPermissionSteps());
    // Only the sync asks the platform now.
    EXPECT_EQ(notifications.calls, 1);
}

TEST_F(AppSettingsNotifierTest, ASettingsFileThatCannotBeReadIsNotRewrittenAtStart)
{
    // Two kinds of damage: JSON cut off in the middle, and valid JSON whose top level is an array
    // instead of an object.
    for (const QByteArray &damage : {QByteArray("{\"themeMode\": \"dark\", "), QByteArray("[1]")}) {
        // Built before the damage is written, so the startup steps themselves have to notice the
        // bad file and cannot rely on what was loaded earlier.
        AppSettingsNotifier notifier(notifications.hook(), logger);
        const QString path = *appSettingsFile(*logger);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        file.close();
        notifications.calls = 0;
        runTask(notifier.runStartupPermissionSteps());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damage);
        file.close();
        // Without a readable file neither the request nor the sync asks the platform, since
        // whether it was asked before is unknown.
        EXPECT_EQ(notifications.calls, 0) << damage.constData();
    }
}
