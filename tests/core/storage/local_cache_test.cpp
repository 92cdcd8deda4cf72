#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "core/storage/gui_thread_disk_guard.h"
#include "core/storage/json_file.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"

#include "support/held_pool.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace vesk;
using vesk::test::runTask;

namespace {

class LocalCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cache.setClock([this] { return clock; });
        // Keep the background clean-up out of the way unless a test asks for it.
        cache.cacheFile(QStringLiteral("warm-up"));
        ASSERT_TRUE(test::waitUntil([&] { return !cache.isCleanupRunning(); }));
    }

    QString folder() const { return *cache.cacheDirectory(); }

    // A file of the given size (sparse, so that gigabytes cost nothing) and age.
    void makeFile(const QString &name, qint64 size, const QDateTime &modified)
    {
        const QString path = folder() + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    bool exists(const QString &name) const { return QFileInfo::exists(folder() + "/" + name); }
    // A file as another program left it: the test's own write, not the client's.
    void writeFixture(const QString &path, const QByteArray &bytes)
    {
        GuiThreadDiskGuard::Allow fixture;
        ASSERT_TRUE(JsonFile::writeBytes(path, bytes, *logger));
    }

    test::TempHome home;
    QDateTime clock = QDateTime::currentDateTimeUtc();
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    SecureStorageService session{store, logger};
    LocalCacheService cache{logger, &session};
};

TEST_F(LocalCacheTest, AccessRenewsALiveFileAndDeletesAnExpiredOne)
{
    const QDateTime now = clock;
    makeFile("resources_live.json", 2, now.addDays(-7).addSecs(60 * 60));
    makeFile("resources_old.json", 2, now.addDays(-7).addSecs(-60));
    makeFile("chat_drafts_r1.json", 2, now.addDays(-30));

    cache.cacheFile("resources_live.json");
    cache.cacheFile("resources_old.json");
    cache.cacheFile("chat_drafts_r1.json");
    EXPECT_LE(std::abs(QFileInfo(folder() + "/resources_live.json").lastModified().secsTo(now)), 1);
    EXPECT_FALSE(exists("resources_old.json"));
    EXPECT_TRUE(exists("chat_drafts_r1.json"));
}

TEST_F(LocalCacheTest, CleanupDeletesExpiredFilesButKeepsDraftsRemindersAndOtherFiles)
{
    const QDateTime old = clock.addDays(-8);
    makeFile("task_feed_w.json", 1, old);
    makeFile("chat_attachments/a/photo.jpg", 1, old);
    makeFile("chat_drafts_room.json", 1, old);
    makeFile("task_reminder_t.json", 1, old);
    makeFile("notes.txt", 1, old);
    makeFile("workspaces.json", 1, clock);
    cache.saveResource("k", QJsonObject{{"a", 1}});
    cache.waitForPendingWork();
    cache.cleanup();

    EXPECT_FALSE(exists("task_feed_w.json"));
    EXPECT_FALSE(exists("chat_attachments/a/photo.jpg"));
    EXPECT_TRUE(exists("chat_drafts_room.json"));
    EXPECT_TRUE(exists("task_reminder_t.json"));
    EXPECT_TRUE(exists("notes.txt"));
    EXPECT_TRUE(exists("workspaces.json"));
    // Something was deleted, so memory no longer outlives its files.
    QFile::remove(folder() + "/resources_k.json");
    EXPECT_TRUE(cache.loadResource("k").isEmpty());
}

TEST_F(LocalCacheTest, TrimsOldestFirstOnlyAboveTheLimit)
{
    const qint64 gib = 1LL << 30;
    struct Case
    {
        const char *name;
        qint64 extra;
        bool trimmed;
    } cases[] = {{"exactly the limit", 0, false}, {"one byte over", 1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        makeFile("a_oldest.json", gib / 2, clock.addDays(-3));
        makeFile("b_middle.json", gib / 2 + c.extra, clock.addDays(-2));
        makeFile("c_newest.json", gib, clock.addDays(-1));
        // A big draft is never counted, whatever its size.
        makeFile("chat_drafts_x.json", 4 * gib, clock.addDays(-4));
        cache.cleanup();
        // Deleting the oldest half gigabyte already brings the total under 80 %.
        EXPECT_EQ(exists("a_oldest.json"), !c.trimmed);
        EXPECT_TRUE(exists("b_middle.json"));
        EXPECT_TRUE(exists("c_newest.json"));
        EXPECT_TRUE(exists("chat_drafts_x.json"));
    }
}

TEST_F(LocalCacheTest, BackgroundCleanupStartsAtMostOnceAMinute)
{
    makeFile("old1.json", 1, clock.addDays(-9));
    clock = clock.addSecs(61);
    cache.cacheFile("x.json");
    ASSERT_TRUE(test::waitUntil([&] { return !cache.isCleanupRunning(); }));
    EXPECT_FALSE(exists("old1.json"));

    makeFile("old2.json", 1, clock.addDays(-9));
    clock = clock.addSecs(10);
    cache.cacheFile("x.json");
    EXPECT_FALSE(cache.isCleanupRunning());
    EXPECT_TRUE(exists("old2.json"));

    clock = clock.addSecs(55);
    cache.cacheFile("x.json");
    ASSERT_TRUE(test::waitUntil([&] { return !cache.isCleanupRunning(); }));
    EXPECT_FALSE(exists("old2.json"));
}

TEST_F(LocalCacheTest, IdentifiersNeverLeaveTheCacheFolder)
{
    cache.saveResource("a/b", QJsonObject{{"v", 1}});
    cache.waitForPendingWork();
    EXPECT_TRUE(exists("resources_a%2Fb.json"));
    LocalCacheService restarted(logger, &session);
    EXPECT_EQ(restarted.loadResource("a/b"), (QJsonObject{{"v", 1}}));

    const QString hostile = "../../outside";
    cache.saveProjects(hostile, {QJsonObject{{"id", "p"}}});
    cache.setModuleBadge(hostile, "chat", 3);
    cache.waitForPendingWork();
    EXPECT_TRUE(exists("projects_..%2F..%2Foutside.json"));
    EXPECT_TRUE(exists("module_badges_..%2F..%2Foutside.json"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/.vesk/outside.json"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/outside.json"));
}

TEST_F(LocalCacheTest, ProjectsAndBadgesRoundTripAndSkipNeedlessWork)
{
    cache.saveProjects(" w1 ", {QJsonObject{{"id", "p1"}}});
    cache.waitForPendingWork();
    LocalCacheService restarted(logger, &session);
    EXPECT_EQ(restarted.getCachedProjects("w1"), (QList<QJsonObject>{QJsonObject{{"id", "p1"}}}));
    EXPECT_EQ(restarted.getCachedProjects("  "), std::nullopt);

    cache.setModuleBadge("w1", "chat", 4);
    cache.waitForPendingWork();
    const QString badges = folder() + "/module_badges_w1.json";
    QFile::remove(badges);
    cache.setModuleBadge("w1", "chat", 4); // unchanged: nothing is written
    EXPECT_FALSE(QFileInfo::exists(badges));
    cache.setModuleBadge("w1", "mail", 1);
    cache.waitForPendingWork();
    EXPECT_EQ(LocalCacheService(logger, &session).getModuleBadges("w1"),
              (QMap<QString, int>{{"chat", 4}, {"mail", 1}}));

    // Non-numeric entries of a hand-edited file are skipped.
    writeFixture(folder() + "/module_badges_w2.json", R"({"chat": 2.0, "mail": "x"})");
    EXPECT_EQ(cache.getModuleBadges("w2"), (QMap<QString, int>{{"chat", 2}}));

    // A badge is a count: a fraction, a negative or a number past int is skipped, never cast.
    writeFixture(folder() + "/module_badges_w3.json",
                 R"({"whole": 3, "none": 0, "fraction": 2.5, "negative": -1, "huge": 1e300,
                     "past_int": 3000000000, "int_max": 2147483647})");
    EXPECT_EQ(cache.getModuleBadges("w3"),
              (QMap<QString, int>{{"whole", 3}, {"none", 0}, {"int_max", 2147483647}}));
}

TEST_F(LocalCacheTest, WorkspacesFallBackOnTheSessionStore)
{
    runTask(session.saveCachedWorkspaces({QJsonObject{{"id", "from-session"}}}));
    writeFixture(folder() + "/workspaces.json", "[]");
    EXPECT_EQ(cache.cachedWorkspaces(), (QList<QJsonObject>{QJsonObject{{"id", "from-session"}}}));

    cache.saveWorkspaces({QJsonObject{{"id", "w"}}});
    cache.waitForPendingWork();
    EXPECT_EQ(LocalCacheService(logger, nullptr).cachedWorkspaces(),
              (QList<QJsonObject>{QJsonObject{{"id", "w"}}}));
}

TEST_F(LocalCacheTest, ACacheIsNeverShownToAnotherUser)
{
    cache.claimForUser("alice");
    cache.saveWorkspaces({QJsonObject{{"id", "alice-w"}}});
    cache.saveResource("r", QJsonObject{{"secret", "alice"}});
    makeFile("chat_attachments/x.bin", 3, clock);
    cache.waitForPendingWork();

    cache.claimForUser("alice"); // the same user keeps everything
    EXPECT_TRUE(exists("workspaces.json"));

    LocalCacheService otherProcess(logger, nullptr);
    otherProcess.claimForUser("bob");
    EXPECT_FALSE(exists("workspaces.json"));
    EXPECT_FALSE(exists("resources_r.json"));
    EXPECT_FALSE(exists("chat_attachments/x.bin"));
    EXPECT_EQ(otherProcess.cachedWorkspaces(), std::nullopt);
    // This process's memory also forgets when it learns of the new owner.
    cache.claimForUser("bob");
    EXPECT_TRUE(cache.loadResource("r").isEmpty());
}

// The sign-out takes the user's whole cache (records, attachment bytes, the owner mark) off
// the disk without the GUI thread walking it, and nothing an answer brings after it is kept
// until the next user claims the cache; the device's files beside the folder stay.
TEST_F(LocalCacheTest, SignOutRemovesTheUsersFilesAndRefusesLateWrites)
{
    cache.claimForUser("alice");
    cache.saveWorkspaces({QJsonObject{{"id", "alice-w"}}});
    cache.saveProjects("alice-w", {QJsonObject{{"id", "p"}}});
    makeFile("chat_attachments/room/x.bin", 1 << 20, clock);
    makeFile("chat_drafts_room.json", 3, clock);
    const QString programFolder = QFileInfo(folder()).absolutePath();
    writeFixture(programFolder + "/local_state.json", R"({"vesk_device_id":"d"})");

    runTask(cache.removeUserData());
    EXPECT_FALSE(QFileInfo::exists(programFolder + "/cache"));
    EXPECT_TRUE(
        QDir(programFolder).entryList({"cache.removing-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(programFolder + "/local_state.json"));
    EXPECT_EQ(cache.cachedWorkspaces(), std::nullopt);

    // An answer of the old session that lands now is neither kept on disk nor read back.
    cache.saveProjects("alice-w", {QJsonObject{{"id", "late"}}});
    cache.saveResource("r", QJsonObject{{"late", true}});
    EXPECT_FALSE(QFileInfo::exists(programFolder + "/cache/" +
                                   LocalCacheService::projectsCacheFileName("alice-w")));
    EXPECT_FALSE(QFileInfo::exists(programFolder + "/cache/resources_r.json"));
    EXPECT_FALSE(cache.acceptsWrites());

    // The next user writes again, into a folder of its own.
    cache.claimForUser("bob");
    cache.saveResource("r", QJsonObject{{"bob", true}});
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    EXPECT_TRUE(exists("resources_r.json"));
    EXPECT_EQ(JsonFile::readObject(folder() + "/.cache_owner")->value("user_id").toString(), "bob");
}

// Another owner's cache is set aside by one rename, so the new user sees none of it at once;
// the deletion runs beside the event loop and also sweeps what an earlier exit left set aside.
TEST_F(LocalCacheTest, AnotherOwnersCacheIsSetAsideAndDeletedInTheBackground)
{
    cache.claimForUser("alice");
    makeFile("chat_attachments/x.bin", 1 << 20, clock);
    const QString programFolder = QFileInfo(folder()).absolutePath();
    QDir().mkpath(programFolder + "/cache.removing-left-by-a-crash/deep");

    cache.claimForUser("bob");
    EXPECT_FALSE(exists("chat_attachments/x.bin"));
    EXPECT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    EXPECT_TRUE(test::waitUntil(
        [&] { return QDir(programFolder).entryList({"cache.removing-*"}, QDir::Dirs).isEmpty(); }));
}

// Runs a read to its end in the background; its answer lands in the given place.
QCoro::Task<> keepObject(QCoro::Task<QJsonObject> task, std::optional<QJsonObject> *result)
{
    QJsonObject value = co_await std::move(task);
    *result = std::move(value);
}

// A page of letters as a mailbox keeps it: far above what the GUI thread may read or parse.
QJsonObject largeResource(const QString &mark)
{
    QJsonArray letters;
    for (int i = 0; i < 400; ++i)
        letters.append(QJsonObject{{"id", i}, {"subject", mark + QString(300, QChar(0x0646))}});
    return QJsonObject{{"letters", letters}};
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// After a restart a large resource is read and parsed on the file pool (the guard fails the
// test for a GUI-thread read), once for the readers that ask at once, and kept in memory; a
// peek sees memory only, so it has nothing until then.
TEST_F(LocalCacheTest, AFirstResourceReadIsMadeOffTheGuiThread)
{
    const QJsonObject stored = largeResource("disk");
    ASSERT_GT(compact(stored).size(), GuiThreadDiskGuard::kParseLimit);
    writeFixture(folder() + "/resources_page.json", compact(stored));
    EXPECT_FALSE(cache.peekResource("page"));

    std::optional<QJsonObject> first;
    std::optional<QJsonObject> second;
    {
        test::HeldPool pool;
        auto reading = keepObject(cache.loadResourceAsync("page"), &first);
        auto alsoReading = keepObject(cache.loadResourceAsync("page"), &second);
        QCoreApplication::processEvents();
        EXPECT_FALSE(first || second) << "the read did not wait for the file pool";
    }
    ASSERT_TRUE(test::waitUntil([&] { return first && second; }));
    EXPECT_EQ(*first, stored);
    EXPECT_EQ(*second, stored);
    EXPECT_EQ(cache.peekResource("page"), stored);
    EXPECT_EQ(cache.loadResource("page"), stored);
    EXPECT_EQ(runTask(cache.loadResourceAsync("page")), stored);

    // Memory emptied while a newer value still waits for the writer: the read gives that value,
    // not the older file (nor, once written, the file it became).
    const QJsonObject newer = largeResource("pending");
    cache.saveResource("page", newer);
    EXPECT_EQ(cache.peekResource("page"), newer);
    cache.clear();
    EXPECT_FALSE(cache.peekResource("page"));
    EXPECT_EQ(runTask(cache.loadResourceAsync("page")), newer);
}

// What happens to the service while a first read is out decides what the read gives and what
// memory keeps: a value saved meanwhile is newer than the file's; a cache emptied meanwhile
// (a clean-up, another user) keeps nothing of what was read.
TEST_F(LocalCacheTest, WhatHappensWhileAFirstReadIsOutDecidesWhatItGives)
{
    const QJsonObject onDisk{{"from", "disk"}};
    const QJsonObject saved{{"from", "save"}};
    struct Case
    {
        const char *name;
        std::function<void(LocalCacheService &)> meanwhile;
        QJsonObject given;
        QJsonObject kept;
    };
    const std::vector<Case> cases{
        {"nothing", [](LocalCacheService &) {}, onDisk, onDisk},
        {"a save", [&](LocalCacheService &service) { service.saveResource("r", saved); }, saved,
         saved},
        {"memory emptied", [](LocalCacheService &service) { service.clear(); }, {}, {}},
        {"another user", [](LocalCacheService &service) { service.claimForUser("bob"); }, {}, {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        LocalCacheService service(logger, nullptr);
        service.claimForUser("alice");
        writeFixture(folder() + "/resources_r.json", compact(onDisk));
        std::optional<QJsonObject> given;
        {
            test::HeldPool pool;
            auto reading = keepObject(service.loadResourceAsync("r"), &given);
            row.meanwhile(service);
        }
        ASSERT_TRUE(test::waitUntil([&] { return given.has_value(); }));
        EXPECT_EQ(*given, row.given);
        // With the file gone, only memory answers.
        ASSERT_TRUE(service.waitForPendingWork(QDeadlineTimer(10000)));
        {
            GuiThreadDiskGuard::Allow fixture;
            QFile::remove(folder() + "/resources_r.json");
        }
        EXPECT_EQ(service.loadResource("r"), row.kept);
    }
}

// A sign-out may take the service while its read is out: the read ends with nothing.
TEST_F(LocalCacheTest, AServiceGoneWhileItsReadIsOutGivesNothing)
{
    writeFixture(folder() + "/resources_r.json", compact(largeResource("disk")));
    auto service = std::make_unique<LocalCacheService>(logger, nullptr);
    std::optional<QJsonObject> given;
    {
        test::HeldPool pool;
        auto reading = keepObject(service->loadResourceAsync("r"), &given);
        service.reset();
    }
    ASSERT_TRUE(test::waitUntil([&] { return given.has_value(); }));
    EXPECT_TRUE(given->isEmpty());
}

class SettingsFileTest : public ::testing::Test
{
protected:
    test::TempHome home;
    std::shared_ptr<AppLogger> logger = AppLogger::create();
};

TEST_F(SettingsFileTest, LocationFollowsAppDataThenXdgAndTestModeHasNone)
{
    EXPECT_EQ(appSettingsFile(*logger), home.path() + "/.config/vesk/settings.json");

    qputenv("APPDATA", home.filePath("Roaming").toUtf8());
    EXPECT_EQ(appSettingsFile(*logger), home.path() + "/Roaming/vesk/settings.json");

    qputenv("VESK_TEST_MODE", "1");
    EXPECT_EQ(appSettingsFile(*logger), std::nullopt);
    writeAppSettingsFile(QJsonObject{{"themeMode", "dark"}}, *logger);
    EXPECT_TRUE(readAppSettingsFile(*logger).isEmpty());
    qunsetenv("VESK_TEST_MODE");
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/Roaming/vesk/settings.json"));
}

TEST_F(SettingsFileTest, UpdatesKeepOtherWritersKeysAndDamagedFilesReadEmpty)
{
    const QString path = *appSettingsFile(*logger);
    {
        GuiThreadDiskGuard::Allow fixture;
        ASSERT_TRUE(JsonFile::writeBytes(path, "{\"themeMode\": \"da", *logger));
    }
    EXPECT_TRUE(readAppSettingsFile(*logger).isEmpty());

    writeAppSettingsFile(QJsonObject{{"projects_view_mode", "grid"}}, *logger);
    updateAppSettingsFile([](QJsonObject &o) { o.insert("themeMode", "dark"); }, *logger);
    // Read before the writes reach the disk (they are made behind the event loop), and after.
    EXPECT_EQ(readAppSettingsFile(*logger),
              (QJsonObject{{"projects_view_mode", "grid"}, {"themeMode", "dark"}}));
    ASSERT_TRUE(JsonFile::flushBehind(QDeadlineTimer(10000)));
    EXPECT_EQ(JsonFile::readObject(path),
              (QJsonObject{{"projects_view_mode", "grid"}, {"themeMode", "dark"}}));
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::Permissions(0x0077));
}

} // namespace
