// The board, task and feed caches: where their files go, what counts as an entry, how a list
// summary yields to a full detail, and how a removed task leaves every cached page.

#include "tasks/data/task_cache_service.h"

#include "core/logging/app_logger.h"
#include "core/storage/local_cache_service.h"
#include "support/held_pool.h"
#include "support/json_text.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

class TaskCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cache.setClock([this] { return clock; });
        cache.cacheFile(QStringLiteral("warm-up"));
        ASSERT_TRUE(test::waitUntil([&] { return !cache.isCleanupRunning(); }));
    }

    QString folder() const { return *cache.cacheDirectory(); }
    // On disk, once the writes held back are done.
    bool exists(const QString &name)
    {
        cache.waitForPendingWork();
        return QFileInfo::exists(folder() + "/" + name);
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file the next clean-up deletes.
    void makeExpired()
    {
        QFile file(folder() + "/resources_old.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(clock.addYears(-1), QFileDevice::FileModificationTime));
    }
    // A second service over the same folder: what a restarted client reads.
    TaskCacheService restarted() { return TaskCacheService(cache, logger); }

    static TaskItem task(const char *id, const char *title = "T")
    {
        TaskItem t;
        t.id = QString::fromLatin1(id);
        t.title = QString::fromLatin1(title);
        return t;
    }

    static TaskBoardCacheEntry boardEntry()
    {
        TaskBoard board;
        board.id = QStringLiteral("b1");
        board.projectId = QStringLiteral("p7");
        TaskBoardColumn column;
        column.id = QStringLiteral("c1");
        TaskItem item = task("t1");
        item.columnId = QStringLiteral("c1");
        return {{board}, {column}, {{QStringLiteral("c1"), {item}}}};
    }

    test::TempHome home;
    QDateTime clock = QDateTime::currentDateTimeUtc();
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    LocalCacheService cache{logger};
    TaskCacheService tasks{cache, logger};
};

TEST_F(TaskCacheTest, FileNamesTrimEncodeAndNeverLeaveTheFolder)
{
    const struct
    {
        QString name, expected;
    } cases[] = {
        {TaskCacheService::taskBoardFileName(" ws1 ", std::nullopt), "task_board_ws1_all.json"},
        {TaskCacheService::taskBoardFileName("ws1", QStringLiteral(" ")),
         "task_board_ws1_all.json"},
        {TaskCacheService::taskBoardFileName("ws1", QStringLiteral("p7")),
         "task_board_ws1_p7.json"},
        {TaskCacheService::taskBoardFileName("../w", QStringLiteral("a/b")),
         "task_board_..%2Fw_a%2Fb.json"},
        {TaskCacheService::taskCacheFileName(" 42 "), "task_42.json"},
        {TaskCacheService::taskCacheFileName("../../etc/x"), "task_..%2F..%2Fetc%2Fx.json"},
        {TaskCacheService::taskFeedCacheFileName("w", std::nullopt, "Mine"),
         "task_feed_w_all_mine.json"},
        {TaskCacheService::taskFeedCacheFileName("w\\x", QStringLiteral("p"), "daily"),
         "task_feed_w%5Cx_p_daily.json"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.name, c.expected);

    // The badge key "<user>:<workspace>" is encoded like every identifier.
    cache.setModuleBadge(QStringLiteral("u/..:../w"), QStringLiteral("tasks"), 3);
    EXPECT_TRUE(exists("module_badges_u%2F..%3A..%2Fw.json"));

    tasks.cacheTask(task("../../escape"));
    EXPECT_TRUE(exists("task_..%2F..%2Fescape.json"));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/../../escape.json"));
}

TEST_F(TaskCacheTest, BoardEntriesAppearUnderTheLoadsProjectAndSurviveARestart)
{
    // A board loaded without a project is found by the offline read without a project, even
    // though the board itself names its project.
    tasks.saveTaskBoard(QStringLiteral(" ws1 "), std::nullopt, boardEntry());
    EXPECT_TRUE(exists("task_board_ws1_all.json"));
    EXPECT_EQ(tasks.readTaskBoard(QStringLiteral("ws1"), std::nullopt), boardEntry());
    EXPECT_FALSE(tasks.readTaskBoard(QStringLiteral("ws1"), QStringLiteral("p7")));
    EXPECT_EQ(restarted().readTaskBoard(QStringLiteral("ws1"), QString()), boardEntry());

    // No workspace: nothing stored, nothing found.
    tasks.saveTaskBoard(QStringLiteral("  "), std::nullopt, boardEntry());
    EXPECT_FALSE(exists("task_board__all.json"));
    EXPECT_FALSE(tasks.readTaskBoard(QString(), std::nullopt));
}

TEST_F(TaskCacheTest, DamagedOrEmptyBoardFilesAreNoEntry)
{
    const struct
    {
        QByteArray bytes;
        bool entry;
    } cases[] = {
        {"", false},
        {"{not json", false},
        {"[]", false},
        {R"({"boards": [], "columns": []})", true},
        {R"({"boards": [{"id": "b", "position": "1"}]})", false},
        {R"({"columnsTasksMap": {"c": [{"id": "t"}]}, "columns": [{"id": "c"}]})", true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const QString workspace = QStringLiteral("w%1").arg(n++);
        write(TaskCacheService::taskBoardFileName(workspace, std::nullopt), c.bytes);
        EXPECT_EQ(tasks.readTaskBoard(workspace, std::nullopt).has_value(), c.entry);
    }
    const auto entry = tasks.readTaskBoard(QStringLiteral("w5"), std::nullopt);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->tasksByColumn.value("c").size(), 1);
}

TEST_F(TaskCacheTest, CacheFilesExpireAfterAWeekUnused)
{
    tasks.saveTaskBoard(QStringLiteral("ws1"), QStringLiteral("p7"), boardEntry());
    tasks.cacheTask(task("t1"));
    cache.waitForPendingWork();
    clock = clock.addDays(8);
    TaskCacheService later = restarted();
    EXPECT_FALSE(later.readTaskBoard(QStringLiteral("ws1"), QStringLiteral("p7")));
    EXPECT_FALSE(later.readTask(QStringLiteral("t1")));
    EXPECT_FALSE(exists("task_board_ws1_p7.json"));
    EXPECT_FALSE(exists("task_t1.json"));
}

TEST_F(TaskCacheTest, AListSummaryNeverReplacesAFullDetail)
{
    tasks.cacheTask(task("t1", "detail"));
    tasks.cacheTask(task("t1", "summary"), false);
    EXPECT_EQ(tasks.readTask(QStringLiteral("t1"))->title, "detail");
    TaskCacheService later = restarted();
    EXPECT_TRUE(later.hasFullTaskDetail(QStringLiteral(" t1 ")));
    EXPECT_EQ(later.readTask(QStringLiteral("t1"))->title, "detail");

    tasks.cacheTask(task("t2", "summary"), false);
    EXPECT_FALSE(tasks.hasFullTaskDetail(QStringLiteral("t2")));
    tasks.cacheTask(task("t2", "detail"));
    EXPECT_EQ(restarted().readTask(QStringLiteral("t2"))->title, "detail");

    // An id of blanks is neither written, read nor removed.
    tasks.cacheTask(task("  "));
    EXPECT_FALSE(tasks.readTask(QStringLiteral("  ")));
    tasks.removeTask(QStringLiteral("  "));
    EXPECT_FALSE(exists("task_.json"));
}

TEST_F(TaskCacheTest, ARemovedTaskLeavesEveryCachedPageInMemoryAndOnDisk)
{
    TaskFeedResponse mine;
    mine.tasks = {task("t1"), task("t2")};
    mine.counts = {{"mine", 2}};
    mine.totalCount = 2;
    tasks.cacheTaskFeed(QStringLiteral("w"), mine, std::nullopt, QStringLiteral("mine"));
    tasks.cacheTask(task("t1"), false);
    // A page cached in an earlier session and not read in this one.
    TaskFeedResponse following;
    following.tab = QStringLiteral("following");
    following.tasks = {task("t1")};
    restarted().cacheTaskFeed(QStringLiteral("w"), following, QStringLiteral("p"),
                              QStringLiteral("following"));
    // That session ended with its writes done.
    cache.waitForPendingWork();

    {
        // The page held in memory is rewritten at once; the page only on disk is searched on
        // the file pool, never on the GUI thread (held here, so that the search cannot be done
        // before the removal returns).
        test::HeldPool pool;
        tasks.removeTask(QStringLiteral(" t1 "));
        EXPECT_TRUE(tasks.isRemovingFromFiles());
    }
    ASSERT_TRUE(test::waitUntil([&] { return !tasks.isRemovingFromFiles(); }));
    const auto held = tasks.readTaskFeed(QStringLiteral("w"), std::nullopt, QStringLiteral("mine"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->tasks.size(), 1);
    EXPECT_EQ(held->tasks.first().id, "t2");
    // Counts, tab and total stay as the server said.
    EXPECT_EQ(held->counts.value("mine"), 2);
    EXPECT_EQ(held->totalCount, 2);
    EXPECT_FALSE(tasks.readTask(QStringLiteral("t1")));
    EXPECT_FALSE(exists("task_t1.json"));

    // After a restart, neither page brings it back.
    TaskCacheService later = restarted();
    EXPECT_EQ(
        later.readTaskFeed(QStringLiteral("w"), std::nullopt, QStringLiteral("mine"))->tasks.size(),
        1);
    EXPECT_TRUE(
        later.readTaskFeed(QStringLiteral("w"), QStringLiteral("p"), QStringLiteral("following"))
            ->tasks.isEmpty());
}

TEST_F(TaskCacheTest, ClearingTheCacheDropsTheCopiesHere)
{
    tasks.cacheTask(task("t1"));
    cache.waitForPendingWork();
    QFile::remove(folder() + "/task_t1.json");
    EXPECT_TRUE(tasks.readTask(QStringLiteral("t1")));
    cache.clear();
    EXPECT_FALSE(tasks.readTask(QStringLiteral("t1")));
}

// A page only on disk is searched for a removed task off the GUI thread. What happens while the
// search is out decides what the page keeps: another removal, or the page read meanwhile, takes
// its task out as well, and a clean-up changes nothing; a cache given up meanwhile is not
// written to.
TEST_F(TaskCacheTest, WhatHappensWhileARemovalSearchesTheDiskKeepsThePageRight)
{
    struct Case
    {
        const char *name;
        std::function<void(TaskCacheService &)> meanwhile;
        QStringList kept;
    };
    const Case cases[] = {
        {"another removal",
         [](TaskCacheService &t) { t.removeTask(QStringLiteral("t2")); },
         {QStringLiteral("t3")}},
        {"the page read",
         [](TaskCacheService &t) {
             t.readTaskFeed(QStringLiteral("w"), std::nullopt, QStringLiteral("mine"));
         },
         {QStringLiteral("t2"), QStringLiteral("t3")}},
        {"a clean-up",
         [this](TaskCacheService &) {
             makeExpired();
             cache.cleanup();
         },
         {QStringLiteral("t2"), QStringLiteral("t3")}},
        {"the cache given up",
         [this](TaskCacheService &) { cache.clear(); },
         {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        TaskFeedResponse page;
        page.tasks = {task("t1"), task("t2"), task("t3")};
        restarted().cacheTaskFeed(QStringLiteral("w"), page, std::nullopt, QStringLiteral("mine"));
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        TaskCacheService service = restarted();
        {
            test::HeldPool pool;
            service.removeTask(QStringLiteral("t1"));
            row.meanwhile(service);
        }
        ASSERT_TRUE(test::waitUntil([&] { return !service.isRemovingFromFiles(); }));
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        const auto stored =
            restarted().readTaskFeed(QStringLiteral("w"), std::nullopt, QStringLiteral("mine"));
        ASSERT_TRUE(stored);
        QStringList onDisk;
        for (const TaskItem &t : stored->tasks)
            onDisk.append(t.id);
        EXPECT_EQ(onDisk, row.kept);
        if (const auto held =
                service.heldTaskFeed(QStringLiteral("w"), std::nullopt, QStringLiteral("mine"))) {
            QStringList inMemory;
            for (const TaskItem &t : held->tasks)
                inMemory.append(t.id);
            EXPECT_EQ(inMemory, row.kept);
        }
    }
}

// The tasks of a list answer are kept in memory, never written one file each: their page is
// their file. They never hide a full detail on disk, and a full detail replaces them.
TEST_F(TaskCacheTest, ListedTasksAreRememberedWithoutAFileEach)
{
    tasks.cacheTask(task("t1", "detail"));
    TaskCacheService later = restarted();
    QList<TaskItem> listed;
    for (int i = 0; i < 50; ++i)
        listed.append(task(QByteArray("l" + QByteArray::number(i)).constData(), "listed"));
    listed.append(task("t1", "summary"));
    later.rememberListedTasks(listed);
    // Everything queued has reached the disk: a listed task that asked for a file would show.
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    const QStringList files = QDir(folder()).entryList({QStringLiteral("task_*.json")});
    EXPECT_EQ(files, QStringList{QStringLiteral("task_t1.json")});
    EXPECT_EQ(later.readTask(QStringLiteral("l7"))->title, "listed");
    EXPECT_FALSE(later.hasFullTaskDetail(QStringLiteral("l7")));
    EXPECT_EQ(later.readTask(QStringLiteral("t1"))->title, "detail");
    EXPECT_TRUE(later.hasFullTaskDetail(QStringLiteral("t1")));

    later.cacheTask(task("l7", "opened"));
    EXPECT_EQ(later.readTask(QStringLiteral("l7"))->title, "opened");
    later.removeTask(QStringLiteral("l8"));
    EXPECT_FALSE(later.readTask(QStringLiteral("l8")));
    ASSERT_TRUE(test::waitUntil([&] { return !later.isRemovingFromFiles(); }));
}

} // namespace
