// The board view model against the stand-in: how loads move the state (same target, silent,
// new target, no boards, the kept board), grouping and order, the saved board offline, loads
// that are overtaken, card moves and their failures, ticking cards done, and list changes.

#include "task_board_fixture.h"

#include "core/storage/local_cache_service.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace vesk;
using namespace vesk::test;

namespace {

using Dev = dev::TaskStore;

QString task(const char *id)
{
    return QString::fromLatin1(id);
}

// The cards are added out of order on purpose: "late" has position 7 and "early" position 3, and
// "early" must come first. The state list records what the view model publishes, so its first
// entry shows the loading view and state() the finished one.
TEST_F(TaskBoardTest, FirstLoadShowsLoadingThenGroupsEveryListByPosition)
{
    addTask("late", Dev::kTodoColumnId, 7);
    addTask("early", Dev::kTodoColumnId, 3);
    const QString orphan = addTask("orphan", Dev::kTodoColumnId, 9);
    // addTask gives the card a list, so the stored JSON is changed afterwards to make a card whose
    // list is null. It was added with position 9, yet it is its missing list that decides where it
    // goes.
    store().task(orphan)->insert(QStringLiteral("column_id"), QJsonValue::Null);
    addTask("stray", "no-such-list", 0);

    runTask(viewModel->loadBoards(website()));

    // Stops the test here when nothing was published, since first() on an empty QList is not
    // allowed.
    ASSERT_FALSE(states.isEmpty());
    EXPECT_TRUE(states.first().isLoading);
    EXPECT_TRUE(states.first().columns.isEmpty());
    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().error);
    ASSERT_TRUE(state().selectedBoard);
    EXPECT_EQ(state().selectedBoard->id, QString::fromLatin1(Dev::kWebsiteBoardId));
    // The selected board carries its own copy of the lists next to the one in the state. Code that
    // changes one must change the other, or the two drift apart.
    EXPECT_EQ(state().selectedBoard->columns, state().columns);
    ASSERT_EQ(state().columns.size(), 4);
    // Every list has its entry (the cancelled one empty), the card without a list stands last
    // in the first list, and the card of an unknown list keeps an entry of its own.
    EXPECT_EQ(idsOf(Dev::kTodoColumnId), (QStringList{designTask(), "early", "late", "orphan"}));
    EXPECT_EQ(idsOf(Dev::kDoingColumnId), QStringList{task(Dev::kCopyTaskId)});
    // value() returns an empty list for a missing key as well as for an empty entry. contains()
    // tells the two apart, which matters because each list of the board needs an entry even
    // without cards.
    EXPECT_TRUE(state().tasksByColumn.contains(column(Dev::kCancelledColumnId)));
    EXPECT_TRUE(idsOf(Dev::kCancelledColumnId).isEmpty());
    EXPECT_EQ(idsOf("no-such-list"), QStringList{"stray"});
    // Saved for the workspace and the project of the load.
    const auto saved = taskCache.readTaskBoard(own(), website());
    // The assertion comes before the dereference: an unsaved board gives an empty optional, and
    // reading through it would be undefined.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->tasksByColumn, state().tasksByColumn);
}

// One row of the reload table: how the second load is called, and what its first published state
// must show. The first load is the same in each row, the website project and not silent.
struct ReloadCase
{
    const char *name;
    bool silent;
    bool sameProject;
    // What the first state after the call shows.
    bool showsLoading;
    // Read only when showsLoading is true. For the silent reload of the same target no first state
    // is required, so the value in that row is not compared.
    bool keepsColumns;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the raw bytes of the struct. It has to stay in the namespace of ReloadCase to be
// found.
void PrintTo(const ReloadCase &c, std::ostream *out)
{
    *out << c.name;
}

// Joins the board fixture with the parameter interface, so that a TEST_P body has both the view
// model and GetParam().
class TaskBoardReloadTest : public TaskBoardTest, public ::testing::WithParamInterface<ReloadCase>
{};

// Loads the website board, then loads again with the row's target and silence. A silent load hides
// the loading view only for the same target: "newTargetSilent" passes silent = true and must still
// start from the loading state, because the old board's cards do not belong to the new project.
TEST_P(TaskBoardReloadTest, ReloadShowsWhatTheTargetCallsFor)
{
    const ReloadCase &c = GetParam();
    runTask(viewModel->loadBoards(website()));
    // Gives the state a dragged card besides the board, so the comparison with a plain
    // TaskBoardState below also proves that a new target drops the drag.
    viewModel->setDraggingTask(designTask());
    // Forgets what the first load and the drag published. Without this, first() would return a
    // state from before the reload under test.
    states.clear();
    const QString target =
        c.sameProject ? website() : QString::fromLatin1(dev::WorkspaceStore::kAppProjectId);

    runTask(viewModel->loadBoards(target, c.silent));

    if (!c.showsLoading) {
        // Publishing nothing at all is also accepted here; the loop then has no state to check.
        // What counts is that no state on the way shows the loading view.
        for (const TaskBoardState &shown : states)
            EXPECT_FALSE(shown.isLoading);
    } else {
        ASSERT_FALSE(states.isEmpty());
        EXPECT_TRUE(states.first().isLoading);
        // Both sides are booleans: the lists must be there exactly when the row says so. Reloading
        // the same project keeps the old board visible under the loading flag.
        EXPECT_EQ(!states.first().columns.isEmpty(), c.keepsColumns);
        // A new target starts from the initial state.
        if (!c.sameProject) {
            // A default-built state already has isLoading set, so this equality agrees with the
            // loading check above. Changing that default would change what a new target shows
            // first.
            EXPECT_EQ(states.first(), TaskBoardState{});
        }
    }
    EXPECT_FALSE(state().isLoading);
    ASSERT_TRUE(state().selectedBoard);
    EXPECT_EQ(state().selectedBoard->id,
              QString::fromLatin1(c.sameProject ? Dev::kWebsiteBoardId : Dev::kAppBoardId));
}

// The lambda makes each row's name part of the test name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique, so a new row must follow that.
INSTANTIATE_TEST_SUITE_P(Targets, TaskBoardReloadTest,
                         ::testing::Values(ReloadCase{"sameTarget", false, true, true, true},
                                           ReloadCase{"sameTargetSilent", true, true, false, true},
                                           ReloadCase{"newTarget", false, false, true, false},
                                           ReloadCase{"newTargetSilent", true, false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// An empty answer is a result and not a failure: loading ends, no error is set, and the selected
// board stays an empty optional. Code that reads selectedBoard has to allow for that after a load
// that went well.
TEST_F(TaskBoardTest, ProjectWithoutBoardsIsEmptyWithoutError)
{
    runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kResearchProjectId)));

    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().selectedBoard);
    EXPECT_TRUE(state().boards.isEmpty());
    EXPECT_TRUE(state().columns.isEmpty());
    EXPECT_TRUE(state().tasksByColumn.isEmpty());
}

// Without a project the load covers the workspace's two boards, and the first one is selected. The
// reversal then shows that a silent reload finds the kept board by id: the order [website, app]
// becomes [app, website], and website stays selected although it is now second.
TEST_F(TaskBoardTest, SilentReloadKeepsTheSelectedBoardWhileItExists)
{
    runTask(viewModel->loadBoards(std::nullopt));
    ASSERT_EQ(state().boards.size(), 2);
    ASSERT_EQ(state().selectedBoard->id, QString::fromLatin1(Dev::kWebsiteBoardId));
    QList<QJsonObject> &boards = store().boards[own()];
    std::reverse(boards.begin(), boards.end());

    runTask(viewModel->loadBoards(std::nullopt, true));
    EXPECT_EQ(state().selectedBoard->id, QString::fromLatin1(Dev::kWebsiteBoardId));

    // After the reversal the website board is the last one, so this removes the selected board.
    // The reload must then fall back to the first board left, the app's.
    boards.removeLast();
    runTask(viewModel->loadBoards(std::nullopt, true));
    EXPECT_EQ(state().selectedBoard->id, QString::fromLatin1(Dev::kAppBoardId));
    // The cards have to follow the new selection; a changed board with the previous board's cards
    // would be a mixed state.
    EXPECT_EQ(idsOf(Dev::kBacklogColumnId), QStringList{task(Dev::kAppTaskId)});
}

// The first load succeeds and fills the cache, and the second one gets a 503 for the same target.
// The board has to come back from the cache with boards, lists and cards equal to what was loaded.
TEST_F(TaskBoardTest, BoardsOfflineShowTheSavedBoardOfThatProjectWithoutError)
{
    runTask(viewModel->loadBoards(website()));
    // A copy, not a reference, because the second load replaces the state it is compared with.
    const TaskBoardState loaded = state();
    reply(QStringLiteral("tasks/boards/"), 503, R"({"detail": "busy"})");

    runTask(viewModel->loadBoards(website()));

    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().error);
    EXPECT_EQ(state().boards, loaded.boards);
    EXPECT_EQ(state().columns, loaded.columns);
    EXPECT_EQ(state().tasksByColumn, loaded.tasksByColumn);
    // The user sees no error in this case, so the log is where the failed request remains visible.
    EXPECT_TRUE(logger->allText().contains("Failed to load project boards"));
}

TEST_F(TaskBoardTest, BoardsOfflineWithoutASavedBoardShowTheFailure)
{
    // Nothing was ever loaded for this target.
    ASSERT_FALSE(taskCache.readTaskBoard(own(), std::nullopt));
    // The answer carries its own "error" text, which must reach the user unchanged instead of a
    // general message.
    reply(QStringLiteral("tasks/boards/"), 400, R"({"error": "Boards are closed"})");

    runTask(viewModel->loadBoards(std::nullopt));

    EXPECT_FALSE(state().isLoading);
    // The error is optional, and comparing an empty optional with a string gives false. This line
    // therefore also proves that an error is set.
    EXPECT_EQ(state().error, QStringLiteral("Boards are closed"));
    EXPECT_TRUE(state().loadFailed);
}

// Here the boards arrive and the request for the lists of the selected board is refused. That
// second stage has its own log line, different from the one for failed boards, so the log tells
// which stage broke.
TEST_F(TaskBoardTest, ContentsFailureShowsItsMessage)
{
    reply(QStringLiteral("tasks/boards/") + QString::fromLatin1(Dev::kWebsiteBoardId) +
              QStringLiteral("/columns/"),
          400, R"({"error": "Lists are closed"})");

    runTask(viewModel->loadBoards(website()));

    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().error, QStringLiteral("Lists are closed"));
    EXPECT_TRUE(logger->allText().contains("Failed to load board columns and tasks"));
}

TEST_F(TaskBoardTest, LoadAnsweredAfterAWorkspaceSwitchChangesNothing)
{
    server->script(QStringLiteral("tasks/boards/"), {.delayMs = 300, .passThrough = true});
    // The load starts at the call and runs until it first has to wait. Nothing awaits it here; the
    // variable holds it while the test goes on.
    auto running = viewModel->loadBoards(website());
    shell.workspace = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
    // Taken after the load has begun, so the changes made at its start are already included. From
    // here on nothing may differ, not even the end of the loading flag.
    const TaskBoardState before = state();

    ASSERT_TRUE(waitUntil([&] { return server->callCount("tasks/boards/") == 1; }));
    // Outlasts the 300 ms delay while events are processed, so the late answer really arrives
    // before the state is checked.
    QTest::qWait(450);

    EXPECT_EQ(state(), before);
    // The load must notice the switch as soon as the boards arrive: it may not go on to ask for
    // the lists. Being overtaken is no failure either, so nothing is logged as one.
    EXPECT_EQ(countOf("GET", "/columns/"), 0);
    EXPECT_FALSE(logger->allText().contains("Failed"));
}

TEST_F(TaskBoardTest, NewerLoadWinsOverAnOlderOneThatAnswersLater)
{
    server->script(QStringLiteral("tasks/boards/"), {.delayMs = 300, .passThrough = true});
    auto older = viewModel->loadBoards(website());
    runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId)));
    // The newer load has finished by now. The wait gives the older, delayed answer time to arrive
    // and try to replace the app board.
    QTest::qWait(450);

    ASSERT_TRUE(state().selectedBoard);
    EXPECT_EQ(state().selectedBoard->id, QString::fromLatin1(Dev::kAppBoardId));
}

// Six cards come without a description, more than one batch of four can hold, so a second batch is
// needed. The checks ask for each text in its place and exactly one fetch for each card.
TEST_F(TaskBoardTest, MissingDescriptionsAreFetchedInBatchesOfFour)
{
    QJsonArray tasks;
    QStringList ids;
    for (int i = 0; i < 6; ++i) {
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid during the call. Positions run from 1 to 6, which makes the index of a card
        // in the list equal to i.
        const QString id = addTask(QByteArray("bare-" + QByteArray::number(i)).constData(),
                                   Dev::kTodoColumnId, i + 1);
        store().task(id)->insert(QStringLiteral("description"), QStringLiteral("text %1").arg(i));
        QJsonObject summary = Dev::summary(*store().task(id));
        summary.remove(QStringLiteral("description"));
        tasks.append(summary);
        ids.append(id);
    }
    // This scripted answer replaces the board's real cards, which is why the list later holds
    // exactly six and the design card is not among them.
    reply(QStringLiteral("tasks/boards/") + QString::fromLatin1(Dev::kWebsiteBoardId) +
              QStringLiteral("/tasks/"),
          200, QJsonDocument(QJsonObject{{QStringLiteral("tasks"), tasks}}).toJson());

    runTask(viewModel->loadBoards(website()));

    const QList<TaskItem> todo = state().tasksByColumn.value(column(Dev::kTodoColumnId));
    ASSERT_EQ(todo.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(todo.at(i).description, QStringLiteral("text %1").arg(i));
    for (const QString &id : ids)
        EXPECT_EQ(server->callCount(QStringLiteral("tasks/items/") + id + QLatin1Char('/')), 1);
    // Each fetched task lands in the task cache.
    EXPECT_TRUE(taskCache.readTask(ids.first()));
}

TEST_F(TaskBoardTest, LoadOvertakenDuringADescriptionBatchStops)
{
    const QString bare = addTask("bare", Dev::kTodoColumnId, 1);
    QJsonObject summary = Dev::summary(*store().task(bare));
    summary.remove(QStringLiteral("description"));
    reply(QStringLiteral("tasks/boards/") + QString::fromLatin1(Dev::kWebsiteBoardId) +
              QStringLiteral("/tasks/"),
          200, QJsonDocument(QJsonObject{{QStringLiteral("tasks"), QJsonArray{summary}}}).toJson());
    // Holds back the fetch of the one card without a description, so the load can be overtaken in
    // the middle of its batch instead of at a request for boards.
    server->script(QStringLiteral("tasks/items/bare/"), {.delayMs = 300, .passThrough = true});

    auto older = viewModel->loadBoards(website());
    // Only when this request has reached the server is the older load surely inside the batch.
    // Starting the newer load sooner would test a different moment.
    ASSERT_TRUE(waitUntil([&] { return server->callCount("tasks/items/bare/") == 1; }));
    runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId)));
    QTest::qWait(450);

    EXPECT_EQ(state().selectedBoard->id, QString::fromLatin1(Dev::kAppBoardId));
    // The first list belongs to the website board. Finding it here would mean the older load had
    // written its cards into the app's board after waking up.
    EXPECT_FALSE(state().tasksByColumn.contains(column(Dev::kTodoColumnId)));
}

// One row of the move table: the card, the list and position asked for, and the status, completion
// and place that must result.
struct MoveCase
{
    const char *name;
    const char *taskId;
    const char *target;
    // The position as the caller asks for it, which may lie past the end of the list. The index
    // below is what is left after clamping: 99 in a list with one other card becomes 1.
    qint64 position;
    TaskStatus status;
    bool completedNow;
    // Where the card stands afterwards, locally and on the stand-in: the position sent.
    int index;
};

void PrintTo(const MoveCase &c, std::ostream *out)
{
    *out << c.name;
}

// A suite of its own, because an instantiation runs each TEST_P of its class with each of its
// rows; MoveCase rows cannot feed the reload tests.
class TaskBoardMoveTest : public TaskBoardTest, public ::testing::WithParamInterface<MoveCase>
{};

TEST_P(TaskBoardMoveTest, MovedCardTakesItsListStatusAndPlace)
{
    const MoveCase &c = GetParam();
    runTask(viewModel->loadBoards(website()));
    viewModel->setDraggingTask(task(c.taskId));
    // Remembers the completion time of the card in the done list before it is moved. An empty list
    // gives nullopt, since first() needs an element.
    const std::optional<Timestamp> completedBefore =
        state().tasksByColumn.value(column(Dev::kDoneColumnId)).isEmpty()
            ? std::nullopt
            : state().tasksByColumn.value(column(Dev::kDoneColumnId)).first().completedAt;
    states.clear();

    runTask(viewModel->moveCard(column(c.target), c.position, task(c.taskId)));

    ASSERT_FALSE(states.isEmpty());
    EXPECT_TRUE(states.first().isMovingCard);
    EXPECT_FALSE(states.first().draggingTaskId);
    EXPECT_FALSE(state().isMovingCard);
    EXPECT_FALSE(state().error);
    const QList<TaskItem> list = state().tasksByColumn.value(column(c.target));
    // Guards the at() below, which needs an index smaller than the size.
    ASSERT_GT(list.size(), c.index);
    const TaskItem &moved = list.at(c.index);
    EXPECT_EQ(moved.id, task(c.taskId));
    EXPECT_EQ(moved.columnId, column(c.target));
    EXPECT_EQ(moved.status, c.status);
    if (c.completedNow) {
        ASSERT_TRUE(moved.completedAt);
        EXPECT_EQ(moved.completedAt->date(), QDate::currentDate());
    } else if (QLatin1String(c.taskId) == QLatin1String(Dev::kDoneTaskId)) {
        // Taking the finished card out of the done list changes its status to inProgress but
        // leaves its completion time as it was. The two fields do not always change together.
        EXPECT_EQ(moved.completedAt, completedBefore);
    }
    // The clamped index is what goes to the server, not the position asked for. Sending 99 would
    // leave it to the server to choose a place, which could differ from the one shown.
    EXPECT_EQ(lastBody("POST", "/move/").value("position").toInt(), c.index);
    EXPECT_EQ(storedPlace(task(c.taskId)), std::make_pair(column(c.target), c.index));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TaskBoardMoveTest,
    ::testing::Values(MoveCase{"intoDone", Dev::kDesignTaskId, Dev::kDoneColumnId, 0,
                               TaskStatus::done, true, 0},
                      MoveCase{"doneIntoOrdinary", Dev::kDoneTaskId, Dev::kTodoColumnId, 1,
                               TaskStatus::inProgress, false, 1},
                      MoveCase{"intoCancelled", Dev::kCopyTaskId, Dev::kCancelledColumnId, 0,
                               TaskStatus::cancelled, false, 0},
                      MoveCase{"ordinaryKeepsStatus", Dev::kDesignTaskId, Dev::kDoingColumnId, 0,
                               TaskStatus::todo, false, 0},
                      MoveCase{"pastTheEndIsClamped", Dev::kDesignTaskId, Dev::kDoingColumnId, 99,
                               TaskStatus::todo, false, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// The card is shown in its new list before the server answers, so a refusal has to restore the old
// grouping. The empty body offers no text, and the translated message is used both in the state
// and in the signal.
TEST_F(TaskBoardTest, RefusedMovePutsTheCardBackAndSaysSo)
{
    runTask(viewModel->loadBoards(website()));
    const TaskBoardState before = state();
    reply(QStringLiteral("tasks/items/") + designTask() + QStringLiteral("/move/"), 500, "{}");
    // Connected before the move starts, as a spy does not see signals sent earlier.
    QSignalSpy failed(viewModel.get(), &TaskBoardViewModel::cardChangeFailed);

    runTask(viewModel->moveCard(column(Dev::kDoneColumnId), 0, designTask()));

    EXPECT_EQ(state().tasksByColumn, before.tasksByColumn);
    EXPECT_FALSE(state().isMovingCard);
    EXPECT_EQ(state().error, translated("tasks.error_move_card"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().first().toString(), translated("tasks.error_move_card"));
    EXPECT_TRUE(logger->allText().contains("Failed to move task card in board"));
}

// Two moves overlap. The copy card goes to the first list with its answer delayed, while the
// design card's move to the done list is refused at once. Undoing the second must leave the first
// in place: the list ends as design, then copy, with position 5 cut to 1.
TEST_F(TaskBoardTest, RefusedMoveUndoesOnlyItsOwnCardWhileAnotherIsInFlight)
{
    runTask(viewModel->loadBoards(website()));
    server->script(QStringLiteral("tasks/items/") + task(Dev::kCopyTaskId) +
                       QStringLiteral("/move/"),
                   {.delayMs = 300, .passThrough = true});
    reply(QStringLiteral("tasks/items/") + designTask() + QStringLiteral("/move/"), 500, "{}");

    auto copyMove = viewModel->moveCard(column(Dev::kTodoColumnId), 5, task(Dev::kCopyTaskId));
    runTask(viewModel->moveCard(column(Dev::kDoneColumnId), 0, designTask()));
    // One move has failed but the other is still waiting for its answer, so the flag must stay
    // set. It stands for any move under way, not for the latest one.
    EXPECT_TRUE(state().isMovingCard);
    // A QCoro task can be moved but not copied, so it is handed over to the helper that waits for
    // it.
    runTask(std::move(copyMove));

    EXPECT_EQ(idsOf(Dev::kTodoColumnId), (QStringList{designTask(), task(Dev::kCopyTaskId)}));
    EXPECT_TRUE(idsOf(Dev::kDoingColumnId).isEmpty());
    EXPECT_EQ(idsOf(Dev::kDoneColumnId), QStringList{task(Dev::kDoneTaskId)});
    EXPECT_FALSE(state().isMovingCard);
    EXPECT_EQ(storedPlace(task(Dev::kCopyTaskId)).first, column(Dev::kTodoColumnId));
}

TEST_F(TaskBoardTest, MovingAnUnknownCardDoesNothing)
{
    runTask(viewModel->loadBoards(website()));
    // Cleared so that an empty list afterwards means the move itself published nothing, not even a
    // moving flag.
    states.clear();
    runTask(viewModel->moveCard(column(Dev::kDoneColumnId), 0, QStringLiteral("nope")));
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(countOf("POST", "/move/"), 0);
}

// On a board with a done list, ticking is a move to position 0 of that list. The list gives the
// card its status, so one request is enough.
TEST_F(TaskBoardTest, TickingDoneMovesTheCardToTheTopOfTheDoneList)
{
    runTask(viewModel->loadBoards(website()));

    runTask(viewModel->toggleCompletion(task(Dev::kCopyTaskId), true));

    EXPECT_EQ(idsOf(Dev::kDoneColumnId),
              (QStringList{task(Dev::kCopyTaskId), task(Dev::kDoneTaskId)}));
    EXPECT_EQ(state().tasksByColumn.value(column(Dev::kDoneColumnId)).first().status,
              TaskStatus::done);
    EXPECT_EQ(storedPlace(task(Dev::kCopyTaskId)), std::make_pair(column(Dev::kDoneColumnId), 0));
    // No separate status change may be sent beside the move; two requests for one tick could
    // succeed and fail independently.
    EXPECT_EQ(countOf("PATCH", "tasks/items/"), 0);
}

TEST_F(TaskBoardTest, TickingInPlaceWhenNoDoneListTakesIt)
{
    runTask(viewModel->loadBoards(website()));
    // Unticking never moves; a card already in the done list changes in place.
    runTask(viewModel->toggleCompletion(task(Dev::kDoneTaskId), false));
    EXPECT_EQ(idsOf(Dev::kDoneColumnId), QStringList{task(Dev::kDoneTaskId)});
    EXPECT_EQ(state().tasksByColumn.value(column(Dev::kDoneColumnId)).first().status,
              TaskStatus::inProgress);
    // The whole body is compared, so the change sends the status and no other field. Anything more
    // could overwrite what someone else changed on the card.
    EXPECT_EQ(lastBody("PATCH", task(Dev::kDoneTaskId)), QJsonObject({{"status", "in_progress"}}));
    runTask(viewModel->toggleCompletion(task(Dev::kDoneTaskId), true));
    EXPECT_EQ(idsOf(Dev::kDoneColumnId), QStringList{task(Dev::kDoneTaskId)});
    EXPECT_EQ(lastBody("PATCH", task(Dev::kDoneTaskId)), QJsonObject({{"status", "done"}}));

    // A board without a done list.
    runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId)));
    runTask(viewModel->toggleCompletion(task(Dev::kAppTaskId), true));
    // The app board offers no done list to move to, so the card stays in its backlog list and has
    // its status and completion time set there.
    const TaskItem ticked = state().tasksByColumn.value(column(Dev::kBacklogColumnId)).first();
    EXPECT_EQ(ticked.status, TaskStatus::done);
    ASSERT_TRUE(ticked.completedAt);
    EXPECT_EQ(store().task(task(Dev::kAppTaskId))->value("status").toString(), "done");
}

TEST_F(TaskBoardTest, RefusedTickPutsTheCardBackAndSaysSo)
{
    // The app board is used because ticking there changes the card in place. The refusal below is
    // therefore set on the card's own path and not on its move path.
    runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId)));
    const TaskBoardState before = state();
    reply(QStringLiteral("tasks/items/") + task(Dev::kAppTaskId) + QLatin1Char('/'), 500, "{}");
    QSignalSpy failed(viewModel.get(), &TaskBoardViewModel::cardChangeFailed);

    runTask(viewModel->toggleCompletion(task(Dev::kAppTaskId), true));

    EXPECT_EQ(state().tasksByColumn, before.tasksByColumn);
    EXPECT_EQ(state().error, translated("tasks.error_status_update"));
    EXPECT_EQ(failed.size(), 1);
    EXPECT_TRUE(logger->allText().contains("Failed to toggle task completion"));
}

// The same tick on a board with a done list travels as a move, so the move path is refused. The
// message must still be the one for a status change, because ticking is what the user did.
TEST_F(TaskBoardTest, RefusedTickIntoTheDoneListPutsTheCardBackAndSaysSo)
{
    runTask(viewModel->loadBoards(website()));
    const TaskBoardState before = state();
    reply(QStringLiteral("tasks/items/") + designTask() + QStringLiteral("/move/"), 500, "{}");

    runTask(viewModel->toggleCompletion(designTask(), true));

    EXPECT_EQ(state().tasksByColumn, before.tasksByColumn);
    EXPECT_EQ(state().error, translated("tasks.error_status_update"));
}

TEST_F(TaskBoardTest, DeletedListHandsItsCardsToTheFirstRemainingList)
{
    runTask(viewModel->loadBoards(website()));
    // Copied before the list is deleted, since its entry goes away with it.
    const TaskItem copy = state().tasksByColumn.value(column(Dev::kDoingColumnId)).first();

    const TaskColumnOutcome outcome = runTask(viewModel->deleteColumn(column(Dev::kDoingColumnId)));

    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(state().columns.size(), 3);
    EXPECT_FALSE(state().tasksByColumn.contains(column(Dev::kDoingColumnId)));
    const QList<TaskItem> todo = state().tasksByColumn.value(column(Dev::kTodoColumnId));
    ASSERT_EQ(todo.size(), 2);
    // The whole card is compared with its earlier copy: it is appended behind the design card and
    // otherwise handed over as it was.
    EXPECT_EQ(todo.last(), copy);
}

// With no list left to take the cards, no entry may remain for them; a leftover would hold cards
// under a list that the board no longer has.
TEST_F(TaskBoardTest, DeletingTheLastListDropsItsCards)
{
    loadAppBoardWithoutLists();

    EXPECT_TRUE(state().columns.isEmpty());
    EXPECT_TRUE(state().tasksByColumn.isEmpty());
}

TEST_F(TaskBoardTest, ListChangesAddReplaceAndReportRefusals)
{
    runTask(viewModel->loadBoards(website()));

    const TaskColumnOutcome created = runTask(
        viewModel->createColumn(QStringLiteral("Review"), QStringLiteral("#B84279"), "flag"));
    EXPECT_TRUE(created.ok);
    // Must hold before last() is used. The new list goes to the end and gets an empty entry of its
    // own, so a lookup by its id finds it at once.
    ASSERT_EQ(state().columns.size(), 5);
    const TaskBoardColumn review = state().columns.last();
    EXPECT_EQ(review.title, QStringLiteral("Review"));
    EXPECT_TRUE(state().tasksByColumn.contains(review.id));

    runTask(viewModel->updateColumn(column(Dev::kDoneColumnId), QStringLiteral("Shipped"),
                                    QStringLiteral("#41A375"), QStringLiteral("check"), true,
                                    false));
    // The changed list keeps its index 2 and its card. It is replaced where it stands, and the
    // cards are grouped by its id, which does not change with the title.
    EXPECT_EQ(state().columns.at(2).title, QStringLiteral("Shipped"));
    EXPECT_TRUE(state().columns.at(2).isDoneColumn);
    EXPECT_EQ(state().tasksByColumn.value(column(Dev::kDoneColumnId)).size(), 1);

    // The stand-in refuses a blank name with its own "error" text.
    const TaskColumnOutcome refused =
        runTask(viewModel->createColumn(QStringLiteral(" "), QStringLiteral("#3D4351"), "widget"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.serverError, QStringLiteral("A list needs a name."));
    // A refusal gives two texts: the outcome carries the server's own words for the caller, and
    // the state a translated sentence.
    EXPECT_EQ(state().error, translated("tasks.error_create_column"));

    reply(QStringLiteral("tasks/columns/") + review.id + QLatin1Char('/'), 500, "{}");
    const TaskColumnOutcome failedDelete = runTask(viewModel->deleteColumn(review.id));
    EXPECT_FALSE(failedDelete.ok);
    // The 500 answer has an empty object as its body, so there is no server text to pass on. A
    // caller has to handle a failed outcome without one.
    EXPECT_FALSE(failedDelete.serverError);
    EXPECT_EQ(state().error, translated("tasks.error_delete_column"));
    EXPECT_EQ(state().columns.size(), 5);
    EXPECT_TRUE(logger->allText().contains("Failed to delete column"));
}

// A list created while the page moved on to another project's board belongs to the board it
// was made on: the board shown now does not get it.
TEST_F(TaskBoardTest, ListCreatedAfterTheBoardChangedStaysOffTheBoardShown)
{
    runTask(viewModel->loadBoards(website()));
    const QString websiteBoard = state().selectedBoard->id;
    // Set after the website board is loaded, so the delay meets the request that creates the list
    // and not the load's own request on the same path.
    server->script(QStringLiteral("tasks/boards/") + websiteBoard + QStringLiteral("/columns/"),
                   {.delayMs = 200, .passThrough = true});
    QCoro::Task<TaskColumnOutcome> creating =
        viewModel->createColumn(QStringLiteral("Review"), QStringLiteral("#B84279"), "flag");
    runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId)));
    ASSERT_NE(state().selectedBoard->id, websiteBoard);
    const QList<TaskBoardColumn> shown = state().columns;

    // The outcome tells whether the server made the list, so it is ok even though the board shown
    // now gains nothing from it.
    EXPECT_TRUE(runTask(std::move(creating)).ok);
    EXPECT_EQ(state().columns, shown);
    EXPECT_EQ(countOf("POST", "/columns/"), 1);
}

TEST_F(TaskBoardTest, CreatingWithoutASelectedBoardSendsNothingAndSaysSo)
{
    const TaskColumnOutcome outcome = runTask(
        viewModel->createColumn(QStringLiteral("Review"), QStringLiteral("#B84279"), "flag"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.serverError);
    EXPECT_EQ(countOf("POST", "/columns/"), 0);
    // Nothing was loaded that failed: the screen keeps its empty view.
    EXPECT_FALSE(state().loadFailed);
}

TEST_F(TaskBoardTest, RefusedListChangesOnABoardWithoutListsAreNoLoadFailure)
{
    runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId)));
    // The id has to be read while the app board still has its lists; it is needed below for a
    // change that the server refuses.
    const QString doing = state().columns.at(1).id;
    loadAppBoardWithoutLists();
    ASSERT_TRUE(state().columns.isEmpty());

    // The stand-in refuses a blank name.
    EXPECT_FALSE(
        runTask(viewModel->createColumn(QStringLiteral(" "), QStringLiteral("#3D4351"), "widget"))
            .ok);
    EXPECT_EQ(state().error, translated("tasks.error_create_column"));
    // The error text alone does not say what failed. This separate flag does, and a refused change
    // leaves it unset even when the board has no lists to show.
    EXPECT_FALSE(state().loadFailed);
    reply(QStringLiteral("tasks/columns/") + doing + QLatin1Char('/'), 500, "{}");
    EXPECT_FALSE(runTask(viewModel->updateColumn(doing, QStringLiteral("Doing"),
                                                 QStringLiteral("#3D4351"), "widget", false, false))
                     .ok);
    EXPECT_FALSE(state().loadFailed);

    // A load that fails is one.
    reply(QStringLiteral("tasks/boards/"), 500, "{}");
    // Nothing was saved for this project, so no cached board can cover the failure and it has to
    // be shown.
    runTask(viewModel->loadBoards(QStringLiteral("no-such-project")));
    EXPECT_TRUE(state().loadFailed);
    EXPECT_TRUE(state().error);
}

TEST_F(TaskBoardTest, BoardLoadedWithoutAProjectStandsInWhenTheServerFails)
{
    // Neither the shell nor the load names a project. The saved board must then be filed under "no
    // project" and not under the project of the board that happened to be selected.
    shell.project.reset();
    runTask(viewModel->loadBoards(std::nullopt));
    ASSERT_FALSE(state().columns.isEmpty());
    const TaskBoardState loaded = state();
    // Saved under the load's own target, where the same load reads it.
    EXPECT_TRUE(taskCache.readTaskBoard(own(), std::nullopt));

    // A new view model (a new window) with the server failing.
    makeViewModel();
    reply(QStringLiteral("tasks/boards/"), 500, "{}");
    // The new view model has seen no load of its own, so what it shows here can only come from the
    // cache that outlives the first one.
    runTask(viewModel->loadBoards(std::nullopt));

    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().loadFailed);
    EXPECT_EQ(state().columns, loaded.columns);
    EXPECT_EQ(state().tasksByColumn, loaded.tasksByColumn);
}

TEST_F(TaskBoardTest, FollowsTheShellsWorkspaceAndProject)
{
    shell.project.reset();
    viewModel->start();
    // The initial state counts as loading, so this wait cannot end before the first load has
    // finished.
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading; }));
    EXPECT_EQ(state().boards.size(), 2);

    shell.selectProject(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId));
    // The flag alone would not do: it may still be false from the previous load when the wait
    // begins. Asking for the app board's id as well makes the wait end with the right load.
    ASSERT_TRUE(waitUntil([&] {
        return !state().isLoading && state().selectedBoard &&
               state().selectedBoard->id == QString::fromLatin1(Dev::kAppBoardId);
    }));
    EXPECT_EQ(state().boards.size(), 1);

    // A change the board does not follow (same workspace and project) loads nothing.
    const int loads = server->callCount("tasks/boards/");
    Q_EMIT shell.changed();
    // Gives the event loop a moment in which an unwanted load would send its request; checking at
    // once could miss it.
    QTest::qWait(50);
    EXPECT_EQ(server->callCount("tasks/boards/"), loads);
}

} // namespace
