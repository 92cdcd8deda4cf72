// The feed view model against the stand-in: the first state with and without a saved page,
// first loads and reloads with their failures, tab switches and late answers, the search pause,
// counts of a searching answer, project changes, optimistic completion and deletion, and the
// tasks badge with its stored key.

#include "task_feed_fixture.h"

#include "core/storage/local_cache_service.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace vesk;
using namespace vesk::test;

namespace {

TEST_F(TaskFeedTest, FirstStartWithoutSavedPageLoadsLabelsPeopleAndTheList)
{
    makeViewModel();
    EXPECT_TRUE(state().isLoading);
    EXPECT_TRUE(state().tasks.isEmpty());
    EXPECT_EQ(state().filter.businessId, own());
    // Nothing is loaded until the shell asks.
    QTest::qWait(50);
    EXPECT_EQ(feedRequests(), 0);

    runTask(viewModel->ensureFeedLoaded(true));

    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().tasks.isEmpty());
    EXPECT_FALSE(state().labels.isEmpty());
    EXPECT_FALSE(state().members.isEmpty());
    EXPECT_EQ(state().counts.value("mine"), state().tasks.size());
    EXPECT_TRUE(state().counts.contains("following"));
    ASSERT_TRUE(viewModel->tabFeed(TaskFeedTab::mine));
    EXPECT_EQ(viewModel->tabFeed(TaskFeedTab::mine)->tasks, state().tasks);
}

TEST_F(TaskFeedTest, FirstLoadAskedTwiceForOneWorkspaceRunsOnce)
{
    makeViewModel();
    server->script(QStringLiteral("tasks/feed/"), {.delayMs = 200, .passThrough = true});
    auto first = viewModel->ensureFeedLoaded(true);
    runTask(viewModel->ensureFeedLoaded(true));

    EXPECT_EQ(feedRequests(), 1);
    EXPECT_EQ(server->callCount(QStringLiteral("tasks/labels/")), 1);
    EXPECT_FALSE(state().tasks.isEmpty());
}

TEST_F(TaskFeedTest, SavedPageShowsAtOnceAndAFailedSilentLoadKeepsIt)
{
    const TaskFeedResponse saved{.tasks = {TaskItem{.id = "saved", .title = "Saved"}},
                                 .tab = "mine",
                                 .counts = {{"mine", 1}}};
    taskCache.cacheTaskFeed(own(), saved, std::nullopt, "mine");
    reply(QStringLiteral("tasks/labels/"), 503, R"({"detail": "busy"})");

    makeViewModel();
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(idsOf(state().tasks), QStringList{"saved"});
    EXPECT_EQ(state().counts.value("mine"), 1);

    // The silent first load was scheduled by the start itself.
    ASSERT_TRUE(waitUntil([&] { return server->callCount(QStringLiteral("tasks/labels/")) == 1; }));
    ASSERT_TRUE(
        waitUntil([&] { return logger->allText().contains("Failed to load initial tasks feed"); }));
    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().error);
    EXPECT_EQ(idsOf(state().tasks), QStringList{"saved"});
}

TEST_F(TaskFeedTest, FailedLoadWithNothingToShowGivesTheTextWithoutExceptionPrefix)
{
    makeViewModel();
    reply(QStringLiteral("tasks/feed/"), 400, R"({"error": "Exception: The list is closed"})");

    runTask(viewModel->loadFeed());

    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().error, QStringLiteral("The list is closed"));
    EXPECT_TRUE(logger->allText().contains("Failed to load task feed"));
}

TEST_F(TaskFeedTest, RefreshMarksTheBadgeStaleAndShowsRefreshing)
{
    makeLoadedViewModel();
    QSignalSpy badgeChanges(badge.get(), &TaskBadgeCount::changed);

    runTask(viewModel->loadFeed(true));

    ASSERT_FALSE(states.isEmpty());
    EXPECT_TRUE(states.first().isRefreshing);
    EXPECT_FALSE(states.first().isLoading);
    EXPECT_FALSE(state().isRefreshing);
    EXPECT_FALSE(badgeChanges.isEmpty());
}

TEST_F(TaskFeedTest, TabSwitchBackShowsTheKeptCopyAndDropsTheLateAnswerOfTheOtherTab)
{
    makeLoadedViewModel();
    const QStringList mine = idsOf(state().tasks);
    server->script(QStringLiteral("tasks/feed/"), {.delayMs = 300, .passThrough = true});

    viewModel->setTab(TaskFeedTab::following);
    // Never loaded: an empty list that shows loading.
    EXPECT_TRUE(state().isLoading);
    EXPECT_TRUE(state().tasks.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 1; }));

    viewModel->setTab(TaskFeedTab::mine);
    // At once from memory, without the loading form.
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(idsOf(state().tasks), mine);

    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 2; }));
    QTest::qWait(450);
    EXPECT_EQ(state().filter.tab, TaskFeedTab::mine);
    EXPECT_EQ(idsOf(state().tasks), mine);
    EXPECT_FALSE(state().isLoading);
    // The answer for "following" arrived after the switch back and was not kept.
    EXPECT_FALSE(viewModel->tabFeed(TaskFeedTab::following));
}

TEST_F(TaskFeedTest, TabSwitchShowsTheSavedPageOfThatTab)
{
    makeLoadedViewModel();
    const TaskFeedResponse saved{.tasks = {TaskItem{.id = "followed"}}, .tab = "following"};
    taskCache.cacheTaskFeed(own(), saved, std::nullopt, "following");
    server->script(QStringLiteral("tasks/feed/"), {.status = 503, .times = -1});

    viewModel->setTab(TaskFeedTab::following);

    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(idsOf(state().tasks), QStringList{"followed"});
    ASSERT_TRUE(waitUntil([&] { return feedRequests() >= 1; }));
    QTest::qWait(100);
    EXPECT_EQ(idsOf(state().tasks), QStringList{"followed"});
    EXPECT_FALSE(state().error);
}

TEST_F(TaskFeedTest, ThreeCharactersTypedWithinThePauseAskOnce)
{
    makeLoadedViewModel();

    viewModel->setSearchQuery("d");
    QTest::qWait(80);
    viewModel->setSearchQuery("de");
    QTest::qWait(80);
    viewModel->setSearchQuery("des");
    // The filter follows the field at once.
    EXPECT_EQ(state().filter.searchText, QStringLiteral("des"));
    EXPECT_TRUE(viewModel->isSearching());
    QTest::qWait(200);
    EXPECT_EQ(feedRequests(), 0);

    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 1; }));
    QTest::qWait(150);
    EXPECT_EQ(feedRequests(), 1);
    EXPECT_TRUE(lastFeedQuery().contains("q=des"));
    EXPECT_TRUE(waitUntil([&] { return !state().isLoading; }));

    // Clearing the field waits too, then loads the whole tab.
    viewModel->setSearchQuery("");
    QTest::qWait(150);
    EXPECT_EQ(feedRequests(), 1);
    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 2; }));
    EXPECT_FALSE(lastFeedQuery().contains("q="));
}

TEST_F(TaskFeedTest, SearchEditDropsTheAnswerStillUnderWay)
{
    makeLoadedViewModel();
    const TaskFeedState before = state();
    server->script(QStringLiteral("tasks/feed/"),
                   {.body = feedReply({designTask()}, {}), .delayMs = 250});
    auto running = viewModel->loadFeed(false, true);
    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 1; }));

    viewModel->setSearchQuery("zz");
    viewModel->setSearchQuery("");
    QTest::qWait(200);
    // The late answer (a single task) was dropped; the pause's own load follows.
    EXPECT_EQ(idsOf(state().tasks), idsOf(before.tasks));
    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 2 && !state().isLoading; }));
    EXPECT_EQ(idsOf(state().tasks), idsOf(before.tasks));
}

// A reload whose answer the server gave before it took the user's own tick or deletion does not
// undo it; the list is asked for again once the change is settled, and shows the server's word.
TEST_F(TaskFeedTest, AnAnswerOlderThanTheUsersOwnChangeDoesNotUndoIt)
{
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "delete" : "tick");
        makeLoadedViewModel();
        const QStringList before = idsOf(state().tasks);
        const QString first = before.first();
        // The list as it stood before the change, answered late.
        server->script(QStringLiteral("tasks/feed/"),
                       {.body = feedReply(before, {}), .delayMs = 300});
        auto reloading = viewModel->loadFeed(false, true);
        ASSERT_TRUE(waitUntil([&] { return feedRequests() == 1; }));
        runTask(remove ? viewModel->deleteTask(first) : viewModel->toggleCompletion(first));
        runTask(std::move(reloading));

        const auto shownAsChanged = [&] {
            for (const TaskItem &task : state().tasks)
                if (task.id == first)
                    return !remove && task.status == TaskStatus::done;
            return remove;
        };
        EXPECT_TRUE(shownAsChanged());
        // Asked again: the server's own list keeps the change.
        ASSERT_TRUE(waitUntil([&] { return feedRequests() == 2; }));
        ASSERT_TRUE(waitUntil([&] { return !state().isLoading && !state().isRefreshing; }));
        test::spin(std::chrono::milliseconds(100));
        EXPECT_TRUE(shownAsChanged());
        EXPECT_FALSE(state().error);
    }
}

TEST_F(TaskFeedTest, SearchingAnswerNeverSetsTheTabsOwnCountNorItsKeptCopy)
{
    makeLoadedViewModel();
    const qint64 mineCount = state().counts.value("mine");
    const TaskFeedResponse kept = *viewModel->tabFeed(TaskFeedTab::mine);
    ASSERT_GT(mineCount, 1);
    // A searching answer with one task, the other tab's count and no count of its own.
    reply(QStringLiteral("tasks/feed/"), 200,
          feedReply({designTask()}, {{QStringLiteral("following"), 7}}));

    viewModel->setSearchQuery("design");
    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 1 && !state().isLoading; }));

    EXPECT_EQ(idsOf(state().tasks), QStringList{designTask()});
    EXPECT_EQ(state().counts.value("mine"), mineCount);
    EXPECT_EQ(state().counts.value("following"), 7);
    EXPECT_EQ(viewModel->tabFeed(TaskFeedTab::mine), kept);

    // The same answer without a search sets the tab's count from its length.
    reply(QStringLiteral("tasks/feed/"), 200, feedReply({designTask()}, {}));
    viewModel->setSearchQuery("  ");
    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 2 && !state().isLoading; }));
    EXPECT_EQ(state().counts.value("mine"), 1);
}

TEST_F(TaskFeedTest, SortChangeKeepsTheListWhileItReloads)
{
    makeLoadedViewModel();
    const QStringList shown = idsOf(state().tasks);

    viewModel->setSort(TaskSortOption::title);
    EXPECT_TRUE(state().isLoading);
    EXPECT_EQ(idsOf(state().tasks), shown);
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading; }));
    EXPECT_TRUE(lastFeedQuery().contains("sort=title"));

    viewModel->setSort(TaskSortOption::title);
    QTest::qWait(50);
    EXPECT_EQ(feedRequests(), 1);
}

TEST_F(TaskFeedTest, ProjectChangeClearsTheListAndTheSameProjectReloadsOnlyWhileLoading)
{
    makeLoadedViewModel();
    const QString project = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);

    shell.project = project;
    Q_EMIT shell.changed();
    ASSERT_FALSE(states.isEmpty());
    EXPECT_TRUE(states.first().isLoading);
    EXPECT_TRUE(states.first().tasks.isEmpty());
    EXPECT_TRUE(states.first().counts.isEmpty());
    EXPECT_EQ(state().projectId, project);
    EXPECT_EQ(state().filter.projectId, project);
    EXPECT_FALSE(viewModel->tabFeed(TaskFeedTab::mine));

    // The same project while that load runs asks again.
    viewModel->setProject(project);
    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 2 && !state().isLoading; }));
    EXPECT_TRUE(lastFeedQuery().contains("project_id=" + project));
    // With nothing running it does nothing.
    viewModel->setProject(project);
    QTest::qWait(50);
    EXPECT_EQ(feedRequests(), 2);

    viewModel->setProject(std::nullopt);
    EXPECT_FALSE(state().projectId);
    EXPECT_TRUE(state().filter.projectId.isEmpty());
}

TEST_F(TaskFeedTest, WorkspaceChangeKeepsTheListUntilTheNewAnswer)
{
    makeLoadedViewModel();
    const QStringList shown = idsOf(state().tasks);
    const QString other = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
    server->script(QStringLiteral("tasks/feed/"), {.delayMs = 200, .passThrough = true});

    shell.workspace = other;
    Q_EMIT shell.changed();
    EXPECT_EQ(state().filter.businessId, other);
    EXPECT_EQ(idsOf(state().tasks), shown);
    EXPECT_FALSE(state().isLoading);

    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return idsOf(state().tasks) != shown; }));
    EXPECT_TRUE(lastFeedQuery().contains("business_id=" + other));

    // Losing the workspace is ignored; coming back to the same one loads it again.
    shell.workspace.reset();
    Q_EMIT shell.changed();
    QTest::qWait(50);
    EXPECT_EQ(feedRequests(), 1);
    shell.workspace = other;
    Q_EMIT shell.changed();
    EXPECT_TRUE(waitUntil([&] { return feedRequests() == 2; }));
}

TEST_F(TaskFeedTest, WorkspaceAndProjectChangedTogetherKeepTheNewWorkspacesLabelsAndPeople)
{
    shell.workspace = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
    makeViewModel();
    ASSERT_TRUE(state().labels.isEmpty());

    shell.workspace = own();
    shell.project = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
    Q_EMIT shell.changed();
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading; }));

    EXPECT_EQ(state().projectId, shell.project);
    EXPECT_TRUE(lastFeedQuery().contains(*shell.project));
    EXPECT_FALSE(state().labels.isEmpty());
    EXPECT_FALSE(state().members.isEmpty());
    EXPECT_FALSE(state().error);
}

// A refused tick or deletion that comes back after the user moved to another workspace, or to
// another tab, leaves the list now shown, and that list's kept copy, alone.
TEST_F(TaskFeedTest, RefusalAfterAMoveElsewhereLeavesTheListsShownThere)
{
    enum class Move
    {
        workspace,
        tab
    };
    const struct
    {
        const char *name;
        bool remove;
        Move move;
    } cases[] = {
        {"tick, then another workspace", false, Move::workspace},
        {"delete, then another workspace", true, Move::workspace},
        {"tick, then another tab", false, Move::tab},
        {"delete, then another tab", true, Move::tab},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shell.workspace = own();
        makeLoadedViewModel();
        const QList<TaskItem> before = state().tasks;
        const QString first = before.first().id;
        const QString path = QStringLiteral("tasks/items/") + first + QLatin1Char('/');
        server->script(path, {.status = 403, .body = R"({"error": "Not yours"})", .delayMs = 300});

        auto refused = c.remove ? viewModel->deleteTask(first) : viewModel->toggleCompletion(first);
        if (c.move == Move::workspace) {
            shell.workspace = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
            Q_EMIT shell.changed();
            runTask(viewModel->ensureFeedLoaded(true));
        } else {
            viewModel->setTab(TaskFeedTab::following);
            ASSERT_TRUE(waitUntil([&] { return !state().isLoading; }));
        }
        const QList<TaskItem> shown = state().tasks;
        const std::optional<TaskFeedResponse> keptShown = viewModel->tabFeed(state().filter.tab);
        runTask(std::move(refused));

        EXPECT_EQ(state().tasks, shown);
        EXPECT_FALSE(state().error);
        EXPECT_EQ(viewModel->tabFeed(state().filter.tab), keptShown);
        if (c.move == Move::tab) {
            // The tab the change was made in has its copy back as it was.
            ASSERT_TRUE(viewModel->tabFeed(TaskFeedTab::mine));
            EXPECT_EQ(viewModel->tabFeed(TaskFeedTab::mine)->tasks, before);
        }
        server->clearScripts();
    }
}

TEST_F(TaskFeedTest, CompletionChangesAtOnceAndARefusalPutsTheTaskBack)
{
    makeLoadedViewModel();
    const qsizetype index = idsOf(state().tasks).indexOf(designTask());
    ASSERT_GE(index, 0);
    const TaskItem before = state().tasks.at(index);
    ASSERT_NE(before.status, TaskStatus::done);
    reply(QStringLiteral("tasks/items/") + designTask() + QLatin1Char('/'), 403,
          R"({"error": "Not yours"})");

    auto running = viewModel->toggleCompletion(designTask());
    const TaskItem changed = state().tasks.at(index);
    EXPECT_EQ(changed.status, TaskStatus::done);
    ASSERT_TRUE(changed.completedAt);
    EXPECT_EQ(viewModel->tabFeed(TaskFeedTab::mine)->tasks.at(index), changed);
    runTask(std::move(running));

    EXPECT_EQ(state().tasks.at(index), before);
    EXPECT_EQ(viewModel->tabFeed(TaskFeedTab::mine)->tasks.at(index), before);
    EXPECT_EQ(state().error, translated("tasks.error_status_update"));
    EXPECT_TRUE(logger->allText().contains("Failed to toggle task completion"));
    // No reload follows.
    EXPECT_EQ(feedRequests(), 0);

    // Accepted: the server holds the new status and the list keeps it.
    runTask(viewModel->toggleCompletion(designTask()));
    EXPECT_EQ(state().tasks.at(index).status, TaskStatus::done);
    EXPECT_EQ(store().task(designTask())->value("status").toString(), QStringLiteral("done"));

    // Reopened: the completion time stays as it was.
    const std::optional<Timestamp> completedAt = state().tasks.at(index).completedAt;
    runTask(viewModel->toggleCompletion(designTask()));
    EXPECT_EQ(state().tasks.at(index).status, TaskStatus::todo);
    EXPECT_EQ(state().tasks.at(index).completedAt, completedAt);
}

TEST_F(TaskFeedTest, DeletionEmptiesAtOnceAndARefusalBringsTheListBack)
{
    makeLoadedViewModel();
    const QList<TaskItem> before = state().tasks;
    const QString first = before.first().id;
    reply(QStringLiteral("tasks/items/") + first + QLatin1Char('/'), 403,
          R"({"error": "Not yours"})");

    auto refused = viewModel->deleteTask(first);
    EXPECT_FALSE(idsOf(state().tasks).contains(first));
    EXPECT_FALSE(idsOf(viewModel->tabFeed(TaskFeedTab::mine)->tasks).contains(first));
    runTask(std::move(refused));

    EXPECT_EQ(state().tasks, before);
    EXPECT_EQ(viewModel->tabFeed(TaskFeedTab::mine)->tasks, before);
    EXPECT_EQ(state().error, translated("tasks.error_delete_task"));
    EXPECT_TRUE(logger->allText().contains("Failed to delete task"));
    EXPECT_TRUE(forgotten.isEmpty());

    // Accepted, down to the last task: the list is empty before the server answers.
    startBadge();
    ASSERT_TRUE(badge->value());
    const qint64 counted = *badge->value();
    for (const TaskItem &task : before) {
        auto running = viewModel->deleteTask(task.id);
        EXPECT_FALSE(idsOf(state().tasks).contains(task.id));
        EXPECT_FALSE(state().error);
        runTask(std::move(running));
    }
    EXPECT_TRUE(state().tasks.isEmpty());
    EXPECT_FALSE(store().task(first));
    EXPECT_EQ(forgotten, idsOf(before));
    // The badge counted again.
    runTask(badge->settled());
    EXPECT_EQ(badge->value(), counted - qint64(before.size()));
}

// The task repository over the stand-in, except that a tick or a deletion waits until the test
// answers it, accepted or refused, so that several overlap in the order the test chooses.
class HandAnsweredRepository : public DioTaskRepository
{
public:
    using DioTaskRepository::DioTaskRepository;

    QCoro::Task<TaskItem> updateTask(QString taskId, TaskUpdateRequest, QString) override
    {
        QFuture<bool> answer = held(QStringLiteral("tick ") + taskId);
        const bool accepted = co_await std::move(answer);
        if (!accepted)
            throw ApiException(QStringLiteral("Refused"));
        co_return TaskItem{};
    }

    QCoro::Task<void> deleteTask(QString taskId, QString) override
    {
        QFuture<bool> answer = held(QStringLiteral("delete ") + taskId);
        const bool accepted = co_await std::move(answer);
        if (!accepted)
            throw ApiException(QStringLiteral("Refused"));
    }

    void answer(const QString &call, bool accepted)
    {
        const std::shared_ptr<QPromise<bool>> promise = calls_.take(call);
        ASSERT_TRUE(promise) << call.toStdString();
        promise->addResult(accepted);
        promise->finish();
    }

private:
    QFuture<bool> held(const QString &call)
    {
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        calls_.insert(call, promise);
        return promise->future();
    }

    QHash<QString, std::shared_ptr<QPromise<bool>>> calls_;
};

class TaskFeedOverlapTest : public TaskFeedTest
{
protected:
    void SetUp() override
    {
        TaskFeedTest::SetUp();
        auto held =
            std::make_unique<HandAnsweredRepository>(*client, taskCache, translations, logger);
        answers = held.get();
        repository = std::move(held);
    }

    HandAnsweredRepository *answers = nullptr;
};

// A refused tick or deletion puts back only what it changed, into the list as it is by then:
// the tick finds its task by id (one deleted meanwhile stays deleted), the deletion brings back
// its task alone (another task's accepted tick stays), in the list and in the tab's kept copy.
TEST_F(TaskFeedOverlapTest, ARefusalAfterOtherChangesPutsBackOnlyItsOwnChange)
{
    // A change started on the task at this place of the first list, and its answer.
    struct Change
    {
        bool remove;
        int task;
    };
    struct Answer
    {
        bool remove;
        int task;
        bool accepted;
    };
    const struct
    {
        const char *name;
        QList<Change> changes;
        QList<Answer> answers;
        QList<int> gone;
        QList<int> ticked;
        const char *error;
    } cases[] = {
        {"tick X, delete X, the tick refused",
         {{false, 1}, {true, 1}},
         {{true, 1, true}, {false, 1, false}},
         {1},
         {},
         "tasks.error_status_update"},
        {"tick X, delete another before it, the tick refused",
         {{false, 1}, {true, 0}},
         {{true, 0, true}, {false, 1, false}},
         {0},
         {},
         "tasks.error_status_update"},
        {"delete A, tick another, the deletion refused",
         {{true, 0}, {false, 1}},
         {{false, 1, true}, {true, 0, false}},
         {},
         {1},
         "tasks.error_delete_task"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeLoadedViewModel();
        const QList<TaskItem> before = state().tasks;
        ASSERT_GE(before.size(), 3);
        std::vector<QCoro::Task<>> running;
        for (const Change &change : c.changes) {
            const QString id = before.at(change.task).id;
            if (change.remove)
                running.push_back(viewModel->deleteTask(id));
            else
                running.push_back(viewModel->toggleCompletion(id));
        }
        for (const Answer &answer : c.answers)
            answers->answer(QString::fromLatin1(answer.remove ? "delete " : "tick ") +
                                before.at(answer.task).id,
                            answer.accepted);
        for (QCoro::Task<> &task : running)
            runTask(std::move(task));

        QStringList expected;
        for (int i = 0; i < before.size(); ++i)
            if (!c.gone.contains(i))
                expected.append(before.at(i).id);
        EXPECT_EQ(idsOf(state().tasks), expected);
        ASSERT_TRUE(viewModel->tabFeed(TaskFeedTab::mine));
        EXPECT_EQ(idsOf(viewModel->tabFeed(TaskFeedTab::mine)->tasks), expected);
        for (const TaskItem &task : state().tasks) {
            const TaskItem &was = before.at(idsOf(before).indexOf(task.id));
            const bool ticked = c.ticked.contains(int(idsOf(before).indexOf(task.id)));
            const TaskStatus flipped =
                was.status == TaskStatus::done ? TaskStatus::todo : TaskStatus::done;
            EXPECT_EQ(task.status, ticked ? flipped : was.status) << task.id.toStdString();
        }
        EXPECT_EQ(state().error, translated(c.error));
    }
}

TEST_F(TaskFeedTest, BadgeCountsTheOwnTasksAndStoresThemUnderUserAndWorkspace)
{
    makeViewModel();
    startBadge();
    runTask(viewModel->ensureFeedLoaded(true));

    ASSERT_TRUE(badge->value());
    EXPECT_EQ(*badge->value(), state().counts.value("mine"));
    const QString key = QString::fromLatin1(dev::WorkspaceStore::kDemoUserId) + ":" + own();
    EXPECT_EQ(TaskBadgeCount::badgeKey(*shell.user, own()), key);
    EXPECT_EQ(cache.getModuleBadges(key).value("tasks", -1), *badge->value());

    // Without a count under "mine" the total counts, else the length.
    reply(QStringLiteral("tasks/feed/"), 200,
          R"({"tasks": [], "counts": {"following": 2}, "pagination": {"total_count": 9}})");
    badge->invalidate();
    runTask(badge->settled());
    EXPECT_EQ(badge->value(), 9);
    EXPECT_EQ(cache.getModuleBadges(key).value("tasks"), 9);

    // Without a user the count is kept but not stored.
    shell.user.reset();
    reply(QStringLiteral("tasks/feed/"), 200, feedReply({designTask()}, {}));
    Q_EMIT shell.changed();
    runTask(badge->settled());
    EXPECT_EQ(badge->value(), 1);
    EXPECT_EQ(cache.getModuleBadges(key).value("tasks"), 9);
}

TEST_F(TaskFeedTest, WithoutWorkspaceNothingIsReadAndTheBadgeIsNone)
{
    const TaskFeedResponse saved{.tasks = {TaskItem{.id = "saved"}}};
    taskCache.cacheTaskFeed(own(), saved, std::nullopt, "mine");
    shell.workspace.reset();

    makeViewModel();
    startBadge();

    EXPECT_TRUE(state().isLoading);
    EXPECT_TRUE(state().tasks.isEmpty());
    EXPECT_FALSE(badge->value());
    EXPECT_EQ(feedRequests(), 0);
}

// A count overtaken by a newer one is dropped when its answer comes, however late it comes.
TEST_F(TaskFeedTest, OnlyTheNewestBadgeCountIsKept)
{
    makeBadge();
    startBadge();
    server->script(QStringLiteral("tasks/feed/"),
                   {.body = R"({"tasks": [], "counts": {"mine": 40}})", .delayMs = 250});
    badge->invalidate();
    ASSERT_TRUE(waitUntil([&] { return feedRequests() == 1; }));
    reply(QStringLiteral("tasks/feed/"), 200, R"({"tasks": [], "counts": {"mine": 5}})");
    badge->invalidate();
    runTask(badge->settled());
    // The overtaken answer has arrived: the repository kept it as the saved page.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<TaskFeedResponse> saved =
            taskCache.heldTaskFeed(own(), std::nullopt, QStringLiteral("mine"));
        return saved && saved->counts.value("mine") == 40;
    }));

    EXPECT_EQ(feedRequests(), 2);
    EXPECT_EQ(badge->value(), 5);
    const QString key = TaskBadgeCount::badgeKey(*shell.user, own());
    EXPECT_EQ(cache.getModuleBadges(key).value("tasks"), 5);
}

} // namespace
