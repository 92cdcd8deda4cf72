// Every reply shape the task calls accept, and the ones that fail them: wrapped and bare
// records, lists in each accepted form, non-object bodies, wrong kinds under strict keys, and
// the failures that fall back on the caches (or, for a task that is gone, must not).

#include "task_repository_fixture.h"

#include "support/held_pool.h"

#include <QFileInfo>

using namespace vesk;
using namespace vesk::test;

namespace {

using Dev = dev::TaskStore;

// One row of the table below: the body served with status 200 at path, the call that reads it, and
// the text that call must come to.
struct ReplyCase
{
    const char *name;
    QString path;
    QByteArray body;
    // What the call gave, as a short text; "!<message>" when it threw.
    std::function<QString(DioTaskRepository &)> call;
    QString expected;
};

// Boils a reply down to text so that rows for different record types fit one table. T is spelled
// out by the callers, since it can't be deduced from a lambda passed as a std::function. Only an
// ApiException becomes a "!" text; another exception leaves the helper and fails the test.
template <typename T> QString describe(QCoro::Task<T> task, std::function<QString(const T &)> show)
{
    try {
        return show(runTask(std::move(task)));
    } catch (const ApiException &error) {
        return QLatin1Char('!') + error.message();
    }
}

QString count(qsizetype n)
{
    return QString::number(n);
}

TEST_F(TaskRepositoryTest, EveryAcceptedReplyShapeIsReadAndTheOthersFail)
{
    const QString w = own();
    const QString invalid = QLatin1Char('!') + translated("errors.invalid_response");
    const auto boards = [w](DioTaskRepository &r) {
        return describe<QList<TaskBoard>>(r.getBoards(w, std::nullopt),
                                          [](const auto &list) { return count(list.size()); });
    };
    const auto labels = [w](DioTaskRepository &r) {
        return describe<QList<TaskLabel>>(r.getLabels(w),
                                          [](const auto &list) { return count(list.size()); });
    };
    const auto created = [w](DioTaskRepository &r) {
        return describe<TaskItem>(r.createTask({}, w), [](const TaskItem &t) { return t.id; });
    };
    const auto column = [w](DioTaskRepository &r) {
        return describe<TaskBoardColumn>(
            r.createColumn(QStringLiteral("b"), QStringLiteral("t"), std::nullopt, std::nullopt, w),
            [](const TaskBoardColumn &c) { return c.id; });
    };
    // A dash stands for no target column, which keeps it apart from an empty id.
    const auto movedTo = [w](DioTaskRepository &r) {
        return describe<std::optional<QString>>(
            r.deleteColumn(QStringLiteral("c"), w),
            [](const std::optional<QString> &to) { return to.value_or(QStringLiteral("-")); });
    };
    // The id is empty when the task in the reply is not an object, so {"task": "t", "order": {"c":
    // ["t"]}} comes out as "/1": no id, one column in the order.
    const auto move = [w](DioTaskRepository &r) {
        return describe<TaskMoveResult>(r.moveTask(w, QStringLiteral("t"), QStringLiteral("c"), 0),
                                        [](const TaskMoveResult &m) {
                                            return m.task.id + QLatin1Char('/') +
                                                   count(m.order.size());
                                        });
    };
    // Both lists are counted, so a reply that carries only members gives "1+0", and one that isn't
    // an object gives "0+0" instead of an error.
    const auto members = [w](DioTaskRepository &r) {
        return describe<TaskMembersResponse>(r.getMembers(w, std::nullopt),
                                             [](const TaskMembersResponse &m) {
                                                 return count(m.members.size()) + QLatin1Char('+') +
                                                        count(m.workspaceMembers.size());
                                             });
    };
    const auto uploaded = [w](DioTaskRepository &r) {
        return describe<QList<TaskAttachment>>(r.uploadAttachments(QStringLiteral("t"), {}, w),
                                               [](const auto &list) { return count(list.size()); });
    };
    const auto item = [w](DioTaskRepository &r) {
        return describe<TaskChecklistItem>(r.setChecklistItemDone(QStringLiteral("i"), true, w),
                                           [](const TaskChecklistItem &i) { return i.id; });
    };
    const auto feed = [w](DioTaskRepository &r) {
        return describe<TaskFeedResponse>(r.getFeed({}, w), [](const TaskFeedResponse &f) {
            return f.tab + QLatin1Char('/') + count(f.tasks.size());
        });
    };
    const QString boardsPath = QStringLiteral("tasks/boards/");
    const QString itemsPath = QStringLiteral("tasks/items/");
    const QString columnsPath = QStringLiteral("tasks/boards/b/columns/");
    const QString columnPath = QStringLiteral("tasks/columns/c/");
    const QString movePath = QStringLiteral("tasks/items/t/move/");

    // Neighbouring rows differ in one detail that decides the result. For boards a null key is
    // passed over, so {"boards": null, "data": [one]} gives 1, but {"results": {}, "data": [one]}
    // gives 0, because the first key that isn't null is taken even when it holds no list. Boards
    // accept a bare list, while labels read one as empty. For a created task the presence of the
    // key decides: {"task": null, "id": "t7"} fails although the id beside it would do for a bare
    // record.
    const ReplyCase cases[] = {
        {"bare list", boardsPath, R"([{"id": "b1"}, {"id": "b2"}])", boards, "2"},
        {"wrapped list", boardsPath, R"({"boards": [{"id": "b1"}]})", boards, "1"},
        {"later list key", boardsPath, R"({"boards": null, "data": [{"id": "b1"}]})", boards, "1"},
        {"first key not a list", boardsPath, R"({"results": {}, "data": [{"id": "b1"}]})", boards,
         "0"},
        {"text body", boardsPath, R"("nothing")", boards, "0"},
        {"non-object element", boardsPath, R"({"boards": [{"id": "b1"}, 7]})", boards, invalid},
        {"wrong kind in element", boardsPath, R"([{"id": "b1", "position": "3"}])", boards,
         invalid},
        {"labels wrapped", "tasks/labels/", R"({"labels": [{"id": "l"}]})", labels, "1"},
        {"labels bare", "tasks/labels/", R"([{"id": "l"}])", labels, "0"},
        {"record wrapped", itemsPath, R"({"task": {"id": "t9"}})", created, "t9"},
        {"record bare", itemsPath, R"({"id": "t8"})", created, "t8"},
        {"record key null", itemsPath, R"({"task": null, "id": "t7"})", created, invalid},
        {"record not an object", itemsPath, R"(["t"])", created, invalid},
        {"record wrong kind", itemsPath, R"({"task": {"position": "3"}})", created, invalid},
        {"column wrapped", columnsPath, R"({"column": {"id": "c9"}})", column, "c9"},
        {"column key is text", columnsPath, R"({"column": "c9"})", column, invalid},
        {"checklist item bare", "tasks/checklist/i/", R"({"id": "i", "is_done": true})", item, "i"},
        {"moved to", columnPath, R"({"moved_to": 5})", movedTo, "5"},
        {"empty delete body", columnPath, "", movedTo, "-"},
        {"delete body a list", columnPath, "[1]", movedTo, "-"},
        {"move with task text", movePath, R"({"task": "t", "order": {"c": ["t"]}})", move, "/1"},
        {"move order a list", movePath, R"({"order": []})", move, invalid},
        {"move not an object", movePath, R"("ok")", move, invalid},
        {"members", "tasks/members/", R"({"members": [{"id": "u"}]})", members, "1+0"},
        {"members not an object", "tasks/members/", R"([{"id": "u"}])", members, "0+0"},
        {"members wrong kind", "tasks/members/", R"({"workspace_members": {}})", members, invalid},
        {"uploads", "tasks/items/t/attachments/", R"({"attachments": [{"id": "a"}]})", uploaded,
         "1"},
        {"uploads not a list", "tasks/items/t/attachments/", R"({"attachments": {}})", uploaded,
         "0"},
        {"feed not an object", "tasks/feed/", R"([])", feed, "mine/0"},
        {"feed tasks an object", "tasks/feed/", R"({"tasks": {}})", feed, invalid},
        {"feed counts a list", "tasks/feed/", R"({"counts": [1]})", feed, invalid},
    };
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.path, 200, c.body);
        EXPECT_EQ(c.call(*repository), c.expected);
        // Scripts are cleared after each row because many rows share a path, and a leftover reply
        // would answer the next one.
        server->clearScripts();
    }
    // A feed that could not be read was neither cached nor answered from a cache.
    EXPECT_FALSE(taskCache.readTaskFeed(w, std::nullopt, QStringLiteral("mine")));
}

TEST_F(TaskRepositoryTest, ATaskThatIsGoneOrForbiddenLeavesTheCacheAndFails)
{
    const QString path = QStringLiteral("tasks/items/") + designTask() + QLatin1Char('/');
    const struct
    {
        int status;
        // The ApiError itself is passed on (its status), else the mapped message.
        int passedOn;
        bool cachedAfter;
        bool answeredFromCache;
    } cases[] = {
        {404, 404, false, false}, {410, 410, false, false}, {403, 403, false, false},
        {500, 0, true, true},     {401, 0, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        runTask(repository->getTask(designTask(), own()));
        ASSERT_TRUE(taskCache.readTask(designTask()));
        // 401 twice: the refresh runs and the repeat fails too.
        reply(path, c.status, R"({"detail": "server says no"})");
        if (c.status == 401)
            reply(path, c.status, R"({"detail": "server says no"})");
        const Outcome outcome = outcomeOf(repository->getTask(designTask(), own()));
        EXPECT_EQ(outcome.threw, !c.answeredFromCache);
        EXPECT_EQ(outcome.passedOnStatus, c.passedOn);
        if (c.status == 403) {
            EXPECT_EQ(outcome.message, "server says no");
        }
        EXPECT_EQ(taskCache.readTask(designTask()).has_value(), c.cachedAfter);
        // Nor does a restarted client find it on disk (looked at, not read: a read of the whole
        // task here would be the GUI thread's).
        cache.waitForPendingWork();
        EXPECT_EQ(
            QFileInfo::exists(*cache.cacheFile(TaskCacheService::taskCacheFileName(designTask()))),
            c.cachedAfter);
        server->clearScripts();
    }

    // No cached copy: any failure is reported.
    taskCache.removeTask(designTask());
    reply(path, 500, R"({"detail": "down"})");
    const Outcome uncached = outcomeOf(repository->getTask(designTask(), own()));
    EXPECT_TRUE(uncached.threw);
    EXPECT_EQ(uncached.message, "down");
}

// The fallback works per page: the first, live answer caches the page for this workspace, no
// project and the tab mine, and a 503 afterwards is covered only for that same combination.
TEST_F(TaskRepositoryTest, AFailedFeedFallsBackOnTheCachedPageOfItsWorkspaceProjectAndTab)
{
    TaskFeedFilter filter;
    filter.businessId = own();
    // The workspace comes from the filter when the call has none: header, query and cache.
    const TaskFeedResponse fresh = runTask(repository->getFeed(filter, QString()));
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(server->requests()[0].businessIdHeader, own().toUtf8());
    EXPECT_EQ(server->requests()[0].rawQuery,
              QStringLiteral("tab=mine&sort=default&business_id=") + own());
    EXPECT_TRUE(taskCache.readTaskFeed(own(), std::nullopt, QStringLiteral("mine")));

    reply(QStringLiteral("tasks/feed/"), 503, R"({"detail": "busy"})");
    EXPECT_EQ(runTask(repository->getFeed(filter, QString())), fresh);

    // A page of another tab is not a stand-in.
    filter.tab = TaskFeedTab::daily;
    reply(QStringLiteral("tasks/feed/"), 503, R"({"detail": "busy"})");
    EXPECT_EQ(outcomeOf(repository->getFeed(filter, QString())).message, "busy");

    // Without any workspace nothing is cached and a failure is reported even with pages cached.
    filter = {};
    reply(QStringLiteral("tasks/feed/"), 503, R"({"detail": "busy"})");
    // The reset filter is back on the tab mine, whose page for the test's workspace is cached; it
    // is not used, because the call names no workspace.
    EXPECT_TRUE(outcomeOf(repository->getFeed(filter, QString())).threw);
}

// The feed's tasks are read into values on the file pool, not on the GUI thread: while the pool
// is held the answer waits, then comes as it would have.
TEST_F(TaskRepositoryTest, TheFeedIsReadIntoTasksOffTheGuiThread)
{
    TaskFeedFilter filter;
    filter.businessId = own();
    bool done = false;
    std::optional<TaskFeedResponse> feed;
    test::HeldPool held;
    // The coroutine uses the lambda's captures after it has suspended, so the lambda must be a
    // named local that outlives it; a temporary would be gone by then.
    auto asking = [&]() -> QCoro::Task<> {
        feed = co_await repository->getFeed(filter, own());
        done = true;
    };
    // A QCoro task starts running as soon as it is created, so the request goes out while the test
    // carries on below.
    QCoro::Task<> waiting = asking();
    ASSERT_TRUE(waitUntil([&] { return server->requests().size() == 1; }));
    // The request has arrived, so the 100 ms give the reply time to come back; done staying false
    // then points to the held pool and not to the network.
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(done);
    held.release();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(feed->tasks.isEmpty());
}

} // namespace
