#include "core/logging/app_logger.h"
#include "core/storage/cache_writer.h"
#include "core/storage/gui_thread_disk_guard.h"
#include "core/storage/json_file.h"

#include "support/qml_warning_gate.h"
#include "support/run_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

class CacheWriterTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    QByteArray content(const QString &name) const
    {
        GuiThreadDiskGuard::Allow checking;
        return JsonFile::readBytes(path(name)).value_or("<missing>");
    }
    // A producer that counts how often the writer made the bytes.
    CacheWriter::Produce counted(QByteArray bytes)
    {
        return [this, bytes] {
            ++produced;
            return bytes;
        };
    }

    QTemporaryDir folder;
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    std::atomic_int produced = 0;
};

// A sync that stands for a slow disk: counts its calls and returns once `release` is set.
std::function<int(const QStringList &)> heldSync(std::atomic_int &syncing,
                                                 std::atomic_bool &release)
{
    return [&syncing, &release](const QStringList &paths) {
        ++syncing;
        while (!release)
            std::this_thread::yield();
        return int(paths.size());
    };
}

TEST_F(CacheWriterTest, AStreamOfWritesOfOneFileIsWrittenOncePerWindowWithTheLatestValue)
{
    CacheWriter writer(logger, {.window = 300ms, .quiet = 10s});
    for (int k = 0; k < 100; ++k)
        writer.write(path("room.json"), counted(QByteArray::number(k)));
    // Not written yet: the latest value is what a read of the file sees meanwhile.
    EXPECT_EQ(writer.pendingBytes(path("room.json")), QByteArray("99"));
    ASSERT_TRUE(test::waitUntil([&] { return writer.writeCount() == 1; }));
    EXPECT_EQ(content("room.json"), "99");
    // Only the bytes written were made (plus the one read above).
    EXPECT_LE(produced.load(), 2);
    EXPECT_FALSE(writer.pendingBytes(path("room.json")));
    // Not synced one by one: the sync waits for a quiet moment.
    EXPECT_EQ(writer.syncCount(), 0);
    EXPECT_TRUE(writer.flushBlocking(QDeadlineTimer(5s)));
    EXPECT_EQ(writer.syncCount(), 1);
}

// A read of a file whose write is under way (off the queue, not yet renamed into place) sees the
// new value, not the old file still on the disk.
TEST_F(CacheWriterTest, AReadDuringTheWriteSeesTheNewValue)
{
    CacheWriter writer(logger, {.window = 0ms, .quiet = 10s});
    writer.write(path("titles.json"), counted("old"));
    ASSERT_TRUE(writer.flushBlocking(QDeadlineTimer(10000)));
    std::atomic_bool writing = false;
    std::atomic_bool release = false;
    const std::thread::id reader = std::this_thread::get_id();
    writer.write(path("titles.json"), [&] {
        // Only the writer's own call waits; the read here makes the bytes at once.
        if (std::this_thread::get_id() != reader && !writing.exchange(true))
            while (!release)
                std::this_thread::yield();
        return QByteArray("new");
    });
    ASSERT_TRUE(test::waitUntil([&] { return writing.load(); }));
    EXPECT_EQ(content("titles.json"), "old");
    EXPECT_EQ(writer.pendingBytes(path("titles.json")), QByteArray("new"));
    release = true;
    ASSERT_TRUE(writer.flushBlocking(QDeadlineTimer(10000)));
    EXPECT_EQ(content("titles.json"), "new");
    EXPECT_FALSE(writer.pendingBytes(path("titles.json")));
}

TEST_F(CacheWriterTest, WritesAreSyncedTogetherOnceQuiet)
{
    CacheWriter writer(logger, {.window = 10ms, .quiet = 100ms});
    writer.write(path("a.json"), counted("1"));
    writer.write(path("b.json"), counted("2"));
    ASSERT_TRUE(test::waitUntil([&] { return writer.syncCount() == 2; }));
    EXPECT_EQ(writer.writeCount(), 2);
    EXPECT_EQ(content("a.json"), "1");
    EXPECT_EQ(content("b.json"), "2");
    // Nothing left over: no temporary file beside the written ones.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(CacheWriterTest, APromptWriteGoesAheadOfTheWindowAndIsSyncedAtOnce)
{
    CacheWriter writer(logger, {.window = 1h, .quiet = 1h});
    writer.write(path("cache.json"), counted("cached"));
    writer.write(path("drafts.json"), counted("typed"), CacheWriter::Durability::Prompt);
    ASSERT_TRUE(test::waitUntil([&] { return writer.writeCount() == 1; }));
    EXPECT_EQ(content("drafts.json"), "typed");
    ASSERT_TRUE(test::waitUntil([&] { return writer.syncCount() == 1; }));
    EXPECT_EQ(content("cache.json"), "<missing>");

    // Keystrokes faster than the disk: the file ends with the last one.
    writer.write(path("drafts.json"), counted("typed more"), CacheWriter::Durability::Prompt);
    writer.write(path("drafts.json"), counted("typed most"), CacheWriter::Durability::Prompt);
    ASSERT_TRUE(test::waitUntil([&] { return content("drafts.json") == "typed most"; }));
}

// A disk that takes seconds to sync (a busy machine): what is typed meanwhile still reaches the
// file, where a process killed at that moment leaves it; a flush still waits for the sync.
TEST_F(CacheWriterTest, APromptWriteReachesTheFileWhileAnEarlierSyncIsSlow)
{
    std::atomic_int syncing = 0;
    std::atomic_bool release = false;
    CacheWriter writer(logger, {.window = 0ms, .quiet = 1h, .sync = heldSync(syncing, release)});
    writer.write(path("drafts.json"), counted("draft 1"), CacheWriter::Durability::Prompt);
    ASSERT_TRUE(test::waitUntil([&] { return syncing.load() == 1; }));
    writer.write(path("room.json"), counted("room"));
    writer.write(path("drafts.json"), counted("draft 2"), CacheWriter::Durability::Prompt);
    EXPECT_TRUE(test::waitUntil([&] { return content("drafts.json") == "draft 2"; }))
        << content("drafts.json").constData();
    EXPECT_FALSE(writer.flushBlocking(QDeadlineTimer(50ms))) << "a flush ended before its sync";
    release = true;
    EXPECT_TRUE(writer.flushBlocking(QDeadlineTimer(10s)));
    EXPECT_EQ(content("room.json"), "room");
    EXPECT_GE(writer.syncCount(), 3);
}

TEST_F(CacheWriterTest, FlushWritesEverythingAndDiscardDropsWhatWaits)
{
    {
        CacheWriter writer(logger, {.window = 1h, .quiet = 1h});
        writer.write(path("kept.json"), counted("k"));
        EXPECT_TRUE(test::runTask(writer.flush(5s)));
        EXPECT_EQ(content("kept.json"), "k");
        EXPECT_EQ(writer.syncCount(), 1);

        writer.write(path("user/a.json"), counted("a"));
        writer.write(path("other.json"), counted("o"));
        writer.discardPendingUnder(path("user/"));
        EXPECT_FALSE(writer.pendingBytes(path("user/a.json")));
        EXPECT_TRUE(writer.pendingBytes(path("other.json")));
        writer.discardPending();
        EXPECT_TRUE(writer.flushBlocking(QDeadlineTimer(5s)));
        EXPECT_EQ(content("other.json"), "<missing>");

        // What is still pending when the writer ends (the quit) is written, not lost.
        writer.write(path("last.json"), counted("l"));
    }
    EXPECT_EQ(content("last.json"), "l");
}

// A sign-out drops what waits and waits for a file being written, not for a sync of files
// already in place: that recreates nothing, and on a busy disk it takes seconds (on Windows it
// holds the files open, so it is waited for there).
TEST_F(CacheWriterTest, DiscardingDoesNotWaitForASlowSync)
{
    std::atomic_int syncing = 0;
    std::atomic_bool release = false;
    CacheWriter writer(logger, {.window = 0ms, .quiet = 0ms, .sync = heldSync(syncing, release)});
    writer.write(path("room.json"), counted("room"));
    ASSERT_TRUE(test::waitUntil([&] { return syncing.load() == 1; }));
    // Ends the sync after 3 s whatever happens, so that a wait for it shows as a long one.
    std::thread releaser([&release] {
        for (int i = 0; i < 300 && !release; ++i)
            std::this_thread::sleep_for(10ms);
        release = true;
    });
    QElapsedTimer waited;
    waited.start();
    writer.discardPending();
    const qint64 elapsed = waited.elapsed();
    release = true;
    releaser.join();
#ifdef Q_OS_WIN
    // There the sync holds the files open, and the folder's removal that follows waits for it.
    EXPECT_GE(elapsed, 2000);
#else
    EXPECT_LT(elapsed, 1000);
#endif
    EXPECT_EQ(content("room.json"), "room");
}

TEST_F(CacheWriterTest, AFileThatCannotBeWrittenIsLoggedAndTheOthersStillAre)
{
    CacheWriter writer(logger, {.window = 1ms, .quiet = 1h});
    writer.write(path("missing-folder/x.json"), counted("x"));
    writer.write(path("y.json"), counted("y"));
    EXPECT_TRUE(writer.flushBlocking(QDeadlineTimer(5s)));
    EXPECT_EQ(content("y.json"), "y");
    EXPECT_EQ(writer.writeCount(), 1);
}

TEST(GuiThreadDiskGuardTest, WritesAndLargeReadsOnTheGuiThreadAreReportedElsewhereNot)
{
    ASSERT_TRUE(GuiThreadDiskGuard::isEnabled()) << "the test harness runs with the guard on";
    QTemporaryDir folder;
    const auto logger = AppLogger::create();
    const QString small = folder.filePath("small.json");
    const QString large = folder.filePath("large.json");
    {
        GuiThreadDiskGuard::Allow setUp;
        ASSERT_TRUE(JsonFile::writeBytes(small, "{}", *logger));
        ASSERT_TRUE(JsonFile::writeBytes(large, QByteArray(64 * 1024, ' ') + "{}", *logger));
    }
    struct Case
    {
        const char *name;
        std::function<void()> access;
        bool reported;
    };
    const Case cases[] = {
        {"a write", [&] { JsonFile::writeBytes(small, "{}", *logger); }, true},
        {"an unsynced write", [&] { JsonFile::replaceBytes(small, "{}", *logger); }, true},
        {"an update",
         [&] {
             JsonFile::update(
                 small, [](QJsonObject &) {}, *logger);
         },
         true},
        {"a large read", [&] { JsonFile::readDocument(large); }, true},
        {"a small read", [&] { JsonFile::readDocument(small); }, false},
        {"a write on another thread",
         [&] { std::thread([&] { JsonFile::writeBytes(small, "{}", *logger); }).join(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ExpectQmlWarning any(QRegularExpression(QStringLiteral("^GUI thread")));
        if (!c.reported) {
            c.access();
            EXPECT_EQ(any.seen(), 0);
            // The expectation fails a test when nothing came; one access that is allowed
            // satisfies it without being the case under test.
            JsonFile::writeBytes(small, "{}", *logger);
        } else {
            c.access();
            EXPECT_GE(any.seen(), 1);
        }
    }
}

} // namespace
