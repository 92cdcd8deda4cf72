// The task detail's notifier against the stand-in: loading from the cache then the server,
// a task that is gone, failures with and without a task shown, one load per key, a workspace
// switch during a load, comments, the status and checklist reverts, and tags.

#include "task_detail_fixture.h"

#include "tasks/data/task_cache_service.h"

#include <QJsonArray>

using namespace vesk;
using namespace vesk::test;

namespace {

// Keeps the order and any duplicates, so a test can compare the whole list or only ask whether a
// title is in it. No labels give an empty list.
QStringList titlesOf(const QList<TaskLabel> &labels)
{
    QStringList titles;
    for (const TaskLabel &label : labels)
        titles.append(label.title);
    return titles;
}

} // namespace

TEST_F(TaskDetailTest, ShowsTheCachedCopyAtOnceThenTheServers)
{
    // The copy is a real task with only its title changed, so the title alone tells whether the
    // cache or the server filled the state.
    TaskItem cached = runTask(repository->getTask(designTask(), own()));
    cached.title = QStringLiteral("cached title");
    taskCache.cacheTask(cached);
    // The tags and people are stored per user and workspace. The key has to be built from the same
    // pair the notifier runs under, or the load would not find them.
    cache.saveResource(
        TaskDetailNotifier::metadataKey(sara(), own()),
        QJsonObject{{"labels", QJsonArray{TaskLabel{.id = "l", .title = "old tag"}.toJson()}},
                    {"members", QJsonArray{}}});

    // A QCoro task starts running when it is called and returns at its first suspension. What the
    // load takes from the caches is therefore in the state already, while the server's answer
    // still waits for the event loop.
    QCoro::Task<> load = notifier->loadTask(designTask());
    // Before the server answers: the cached task and tags, no loading card.
    ASSERT_TRUE(state().task);
    EXPECT_EQ(state().task->title, QStringLiteral("cached title"));
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(titlesOf(state().labels), QStringList{"old tag"});

    runTask(std::move(load));
    EXPECT_EQ(state().task->title, store().task(designTask())->value("title").toString());
    // The server's tags replace the cached ones; a merge of both lists would leave "old tag"
    // behind.
    EXPECT_FALSE(titlesOf(state().labels).contains("old tag"));
    EXPECT_FALSE(state().labels.isEmpty());
    EXPECT_FALSE(state().columns.isEmpty());
    EXPECT_FALSE(state().members.isEmpty());
    // The tags and people are kept for the next opening.
    const QJsonObject metadata = cache.loadResource(TaskDetailNotifier::metadataKey(sara(), own()));
    EXPECT_EQ(metadata.value("labels").toArray().size(), state().labels.size());
    EXPECT_TRUE(taskCache.hasFullTaskDetail(designTask()));
}

TEST_F(TaskDetailTest, UncachedTaskLoadsBehindTheLoadingCard)
{
    // Nothing was cached for this task, so the state before the first answer has no task and has
    // to show that it is loading.
    QCoro::Task<> load = notifier->loadTask(designTask());
    EXPECT_TRUE(state().isLoading);
    EXPECT_FALSE(state().task);
    runTask(std::move(load));
    EXPECT_FALSE(state().isLoading);
    ASSERT_TRUE(state().task);
    // The list's title comes from the board's lists when the task lacks it.
    EXPECT_FALSE(state().task->columnTitle.value_or(QString()).isEmpty());
}

// A task that is gone, or that this user may no longer see, is not shown from the copy held:
// it is forgotten and the error says why.
TEST_F(TaskDetailTest, TaskThatIsGoneOrForbiddenIsForgottenAndSaysSo)
{
    const struct
    {
        int status;
        QByteArray body;
        QString error;
    } cases[] = {
        {404, R"({"detail": "Not found."})", translated("tasks.task_not_found")},
        {403, R"({"detail": "Not yours"})", QStringLiteral("Not yours")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        // Fetched before the failure is scripted, because this request goes to the same path and
        // would otherwise receive the refusal itself.
        TaskItem shown = runTask(repository->getTask(designTask(), own()));
        // A task has to be on screen first, so that the empty state below proves it was removed
        // and not merely never shown.
        notifier->showInitialTask(shown);
        reply(taskPath(), c.status, c.body);

        // Not forced, yet it must reach the server: showing an initial task does not count as
        // having loaded it. In the second case this holds even though the retry of the first case
        // has just loaded the same task.
        runTask(notifier->loadTask(designTask()));
        EXPECT_FALSE(state().task);
        EXPECT_FALSE(state().isLoading);
        // The two refusals differ in where the text comes from: a 404 gives the translated message
        // and drops the server's "Not found.", while a 403 shows the server's own detail.
        EXPECT_EQ(state().error, c.error);
        EXPECT_FALSE(taskCache.readTask(designTask()));

        // Retry runs the same key again.
        runTask(notifier->loadTask(designTask(), true));
        EXPECT_TRUE(state().task);
        EXPECT_FALSE(state().error);
    }
}

// A sign-out empties the window's detail and drops the load under way; the next load runs.
TEST_F(TaskDetailTest, EndOfSessionDropsTheTaskAndTheLoadUnderWay)
{
    runTask(notifier->loadTask(designTask()));
    ASSERT_TRUE(state().task);
    // The delayed answer is the server's real one, so a load that was not dropped would bring the
    // task back after the session ended.
    server->script(taskPath(), {.delayMs = 200, .passThrough = true});
    QCoro::Task<> late = notifier->loadTask(designTask(), true);

    notifier->endSession();
    EXPECT_FALSE(state().task);
    EXPECT_FALSE(state().isLoading);
    // Runs the dropped load to its end, so the checks after it see what its late answer did to the
    // emptied state.
    runTask(std::move(late));
    EXPECT_FALSE(state().task);
    EXPECT_TRUE(state().labels.isEmpty());

    // Not forced, so it also shows that ending the session released the key; a key still held
    // would make this load do nothing.
    runTask(notifier->loadTask(designTask()));
    EXPECT_TRUE(state().task);
}

TEST_F(TaskDetailTest, OtherFailuresKeepAShownTaskOrShowTheirText)
{
    // Without a task to show, the failure's text (without "Exception: ") is the error.
    reply(QStringLiteral("tasks/labels/"), 400, R"({"detail": "Exception: Labels are closed"})");
    // The task's own request is not refused here, only the one for the tags; that is enough to
    // make the whole load fail.
    runTask(notifier->loadTask(designTask()));
    EXPECT_FALSE(state().isLoading);
    ASSERT_TRUE(state().error);
    EXPECT_FALSE(state().error->contains("Exception: "));
    EXPECT_TRUE(state().error->contains("Labels are closed")) << state().error->toStdString();

    // With a task shown, the copy stays and nothing is reported.
    runTask(notifier->loadTask(designTask(), true));
    ASSERT_TRUE(state().task);
    reply(QStringLiteral("tasks/labels/"), 400, R"({"detail": "Labels are closed"})");
    runTask(notifier->loadTask(designTask(), true));
    EXPECT_TRUE(state().task);
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().isLoading);
    // The user sees no error in this case, so the log is the only trace of the failed refresh.
    EXPECT_TRUE(logger->allText().contains(QStringLiteral("Failed to load fresh task details")));
}

TEST_F(TaskDetailTest, OneLoadPerKeyUnlessForced)
{
    // The delay keeps the first load under way while the second one is asked for.
    server->script(taskPath(), {.delayMs = 200, .passThrough = true});
    QCoro::Task<> first = notifier->loadTask(designTask());
    QCoro::Task<> second = notifier->loadTask(designTask());
    // The second load is awaited first: it has to finish by itself, without a request of its own.
    runTask(std::move(second));
    runTask(std::move(first));
    EXPECT_EQ(server->callCount(taskPath()), 1);

    // The count goes from 1 to 2: force sends a request for a key that was already loaded.
    runTask(notifier->loadTask(designTask(), true));
    EXPECT_EQ(server->callCount(taskPath()), 2);
}

TEST_F(TaskDetailTest, WorkspaceSwitchDropsTheLoadAndLetsTheNextOneRun)
{
    server->script(taskPath(), {.delayMs = 200, .passThrough = true});
    QCoro::Task<> load = notifier->loadTask(designTask());
    shell.switchTo(QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId));
    runTask(std::move(load));
    EXPECT_FALSE(state().task);
    // The dropped load leaves the state as it was at the switch, loading flag included. Clearing
    // the flag is left to the next load.
    EXPECT_TRUE(state().isLoading);

    shell.switchTo(own());
    // Not forced and for the same task as the dropped load, so the key must not stay taken by it.
    runTask(notifier->loadTask(designTask()));
    EXPECT_TRUE(state().task);
    EXPECT_FALSE(state().isLoading);
}

TEST_F(TaskDetailTest, ForgetAndShowInitialTouchOnlyTheirTask)
{
    runTask(notifier->loadTask(designTask()));
    notifier->forgetTask(QStringLiteral("another"));
    EXPECT_TRUE(state().task);
    EXPECT_TRUE(taskCache.readTask(designTask()));

    TaskItem other;
    other.id = QStringLiteral("another");
    notifier->showInitialTask(other);
    EXPECT_EQ(state().task->id, QStringLiteral("another"));
    // The tags came with the earlier task's load; showing a different task starts from a state
    // without them.
    EXPECT_TRUE(state().labels.isEmpty());
}

TEST_F(TaskDetailTest, CommentsArePostedAndDeletedOnlyWhereAllowed)
{
    runTask(notifier->loadTask(designTask()));
    const qsizetype before = state().task->comments->size();

    // The text is trimmed before it is sent, so "  hello  " becomes "hello", and the last argument
    // is the id of the comment being answered.
    runTask(notifier->postComment(designTask(), QStringLiteral("  hello  "), {},
                                  QStringLiteral("cm-1")));
    ASSERT_EQ(state().task->comments->size(), before + 1);
    EXPECT_EQ(state().task->comments->last().body, QStringLiteral("hello"));
    EXPECT_EQ(state().task->comments->last().replyTo->id, QStringLiteral("cm-1"));
    EXPECT_EQ(state().task->commentCount, before + 1);
    EXPECT_FALSE(state().isPostingComment);

    // cm-1 may not be deleted: nothing is sent.
    server->resetCounters();
    // The counters were cleared just before, so the DELETE requests counted below are those of
    // this block alone.
    runTask(notifier->deleteComment(QStringLiteral("cm-1")));
    // An id that is not among the task's comments is handled like a forbidden one: no request goes
    // out.
    runTask(notifier->deleteComment(QStringLiteral("no-such")));
    EXPECT_TRUE(sentWith("DELETE").isEmpty());
    runTask(notifier->deleteComment(QStringLiteral("cm-2")));
    EXPECT_EQ(sentWith("DELETE").size(), 1);
    // One comment was posted and one deleted, so the count is back where it started.
    EXPECT_EQ(state().task->comments->size(), before);

    reply(QStringLiteral("tasks/items/") + designTask() + QStringLiteral("/comments/"), 500,
          R"({"detail": "down"})");
    runTask(notifier->postComment(designTask(), QStringLiteral("again"), {}, std::nullopt));
    // A 500 shows the translated message instead of the server's "down"; the details go to the
    // log.
    EXPECT_EQ(state().error, translated("tasks.error_send_comment"));
    EXPECT_FALSE(state().isPostingComment);
    EXPECT_TRUE(logger->allText().contains(QStringLiteral("Failed to post comment")));
}

TEST_F(TaskDetailTest, RefusedStatusAndChecklistChangesAreReverted)
{
    runTask(notifier->loadTask(designTask()));
    ASSERT_EQ(state().task->status, TaskStatus::todo);

    reply(taskPath(), 400, R"({"detail": "Status is locked"})");
    QCoro::Task<> change = notifier->changeStatus(designTask(), TaskStatus::done);
    // At once, before the server answers.
    EXPECT_EQ(state().task->status, TaskStatus::done);
    EXPECT_TRUE(state().task->completedAt);
    EXPECT_TRUE(state().isSaving);
    runTask(std::move(change));
    EXPECT_EQ(state().task->status, TaskStatus::todo);
    EXPECT_FALSE(state().isSaving);
    ASSERT_TRUE(state().error);
    // Unlike the 500 on the checklist below, a 400 carries a reason meant for the user, and that
    // reason is shown.
    EXPECT_TRUE(state().error->contains("Status is locked"));

    reply(QStringLiteral("tasks/checklist/ck-2/"), 500, R"({})");
    QCoro::Task<> tick = notifier->toggleChecklistItem(QStringLiteral("ck-2"), true);
    // ck-1 is done from the start, so the tick on ck-2 takes the count from 1 to 2 before the
    // server answers.
    EXPECT_EQ(state().task->checklistDone, 2);
    runTask(std::move(tick));
    EXPECT_FALSE(state().task->checklist->at(1).isDone);
    EXPECT_EQ(state().error, translated("tasks.error_toggle_checklist"));

    runTask(notifier->toggleChecklistItem(QStringLiteral("ck-2"), true));
    EXPECT_TRUE(state().task->checklist->at(1).isDone);
    // Read from the server's own store, to show that the tick was saved and not only drawn.
    EXPECT_TRUE(store().task(designTask())->value("checklist").toArray().at(1)["is_done"].toBool());
}

// A refusal that comes after other changes were taken puts back only what it changed: a comment
// posted, or another checklist item ticked, meanwhile stays.
TEST_F(TaskDetailTest, ALateRefusalRevertsOnlyItsOwnChange)
{
    runTask(notifier->loadTask(designTask()));
    ASSERT_EQ(state().task->status, TaskStatus::todo);
    const qsizetype comments = state().task->comments->size();
    // The refusal is held back for 300 ms, which leaves time for the comment below to be posted
    // and answered first.
    server->script(taskPath(), {400, R"({"detail": "Locked"})", 300, false, "application/json", 1});
    QCoro::Task<> change = notifier->changeStatus(designTask(), TaskStatus::done);
    ASSERT_TRUE(runTask(
        notifier->postComment(designTask(), QStringLiteral("meanwhile"), {}, std::nullopt)));
    runTask(std::move(change));
    EXPECT_EQ(state().task->status, TaskStatus::todo);
    EXPECT_FALSE(state().task->completedAt);
    // Putting back a whole copy of the task taken before the status change would lose the comment;
    // only the status and its completion time may be restored.
    EXPECT_EQ(state().task->comments->size(), comments + 1);
    EXPECT_TRUE(state().error);

    // ck-1 is done and ck-2 is not: ck-2's tick is refused after ck-1 was unticked.
    server->script(QStringLiteral("tasks/checklist/ck-2/"),
                   {500, R"({})", 300, false, "application/json", 1});
    QCoro::Task<> tick = notifier->toggleChecklistItem(QStringLiteral("ck-2"), true);
    runTask(notifier->toggleChecklistItem(QStringLiteral("ck-1"), false));
    runTask(std::move(tick));
    ASSERT_EQ(state().task->checklist->size(), 2);
    EXPECT_FALSE(state().task->checklist->at(0).isDone);
    EXPECT_FALSE(state().task->checklist->at(1).isDone);
    // The count goes 1, then 2 with ck-2 ticked, 1 with ck-1 unticked, and 0 once ck-2's tick is
    // refused. Restoring the count from before the tick would give 1 and disagree with the items.
    EXPECT_EQ(state().task->checklistDone, 0);
    EXPECT_EQ(state().error, translated("tasks.error_toggle_checklist"));
}

TEST_F(TaskDetailTest, TagsChangeInTheWorkspaceAndOnTheTask)
{
    runTask(notifier->loadTask(designTask()));
    // A title of spaces only is empty once trimmed, so no tag is created and the result is empty.
    EXPECT_FALSE(runTask(notifier->createLabel(QStringLiteral("   "), QStringLiteral("#112233"))));
    const std::optional<TaskLabel> created =
        runTask(notifier->createLabel(QStringLiteral(" New "), QStringLiteral("#112233")));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->title, QStringLiteral("New"));
    EXPECT_TRUE(titlesOf(state().labels).contains("New"));

    const QString urgent = QString::fromLatin1(dev::TaskStore::kUrgentLabelId);
    runTask(notifier->updateLabel(TaskLabel{.id = urgent, .title = "Hot", .color = "#FF0000"}));
    // The task holds its own copies of its tags, so a change to a workspace tag has to be carried
    // into them as well as into the workspace's list.
    EXPECT_TRUE(titlesOf(state().task->labels).contains("Hot"));
    runTask(notifier->deleteLabel(urgent));
    EXPECT_FALSE(titlesOf(state().task->labels).contains("Hot"));
    EXPECT_FALSE(titlesOf(state().labels).contains("Hot"));
}

TEST_F(TaskDetailTest, DeleteForgetsTheTaskOnlyWhenTheServerTookIt)
{
    runTask(notifier->loadTask(designTask()));
    reply(taskPath(), 403, R"({"detail": "Not yours"})");
    EXPECT_FALSE(runTask(notifier->deleteTask(designTask())));
    // The task is removed only after the server agrees; a refusal leaves it on screen together
    // with the error.
    EXPECT_TRUE(state().task);
    EXPECT_TRUE(state().error);

    EXPECT_TRUE(runTask(notifier->deleteTask(designTask())));
    EXPECT_FALSE(state().task);
    EXPECT_FALSE(store().task(designTask()));
}

TEST_F(TaskDetailTest, LateStatusAndChecklistAnswersTouchOnlyTheirTask)
{
    const QString member = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
    TaskItem another;
    another.id = QStringLiteral("another");
    another.title = QStringLiteral("another task");
    // Each case starts one operation with a delayed answer and moves away before it arrives:
    // checklist picks the tick or the status change, refused picks the answer, and switchWorkspace
    // picks the way of leaving.
    struct Case
    {
        const char *name;
        bool checklist;
        bool refused;
        bool switchWorkspace;
    };
    const Case cases[] = {
        {"refused status, another task shown", false, true, false},
        {"refused status, workspace switched", false, true, true},
        {"taken status, another task shown", false, false, false},
        {"refused tick, another task shown", true, true, false},
        {"refused tick, workspace switched", true, true, true},
        {"taken tick, another task shown", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shell.switchTo(own());
        // Forced, because the case before has left another task on screen, a switched workspace or
        // a change the server never took; each case needs the server's current copy.
        runTask(notifier->loadTask(designTask(), true));
        ASSERT_TRUE(state().task);
        const QString path = c.checklist ? QStringLiteral("tasks/checklist/ck-2/") : taskPath();
        if (c.refused)
            server->script(path,
                           {400, R"({"detail": "Too late"})", 200, false, "application/json", 1});
        else
            server->script(path, {.delayMs = 200, .passThrough = true});
        const bool done = c.checklist ? !state().task->checklist->at(1).isDone
                                      : state().task->status != TaskStatus::done;
        QCoro::Task<> operation =
            c.checklist
                ? notifier->toggleChecklistItem(QStringLiteral("ck-2"), done)
                : notifier->changeStatus(designTask(), done ? TaskStatus::done : TaskStatus::todo);
        if (c.switchWorkspace)
            shell.switchTo(member);
        else
            notifier->showInitialTask(another);
        // The answer arrives only here, after the move, since both ways of leaving ran while the
        // operation was waiting.
        runTask(std::move(operation));

        ASSERT_TRUE(state().task);
        // A refusal that comes after the move is not reported, as its text would appear over a
        // task it has nothing to do with.
        EXPECT_FALSE(state().error);
        // The saving flag has to end even when the answer is ignored, or the dialog would stay
        // busy.
        EXPECT_FALSE(state().isSaving);
        if (!c.switchWorkspace) {
            EXPECT_EQ(state().task->id, another.id);
            EXPECT_EQ(state().task->title, another.title);
            EXPECT_FALSE(state().task->checklist);
        } else {
            // The answer belongs to the other workspace: the shown task is not put back.
            EXPECT_EQ(state().task->id, designTask());
            // The value set at once on the tap stays, even in the refused case, because the revert
            // is skipped after a switch.
            if (c.checklist)
                EXPECT_EQ(state().task->checklist->at(1).isDone, done);
            else
                EXPECT_EQ(state().task->status == TaskStatus::done, done);
        }
    }
}

TEST_F(TaskDetailTest, OperationsMeantForAnotherTaskAreRefused)
{
    runTask(notifier->loadTask(designTask()));
    // Read while the design task's columns are loaded, so that the move below is refused for its
    // task and not for an unknown column.
    const QString columnId = state().columns.last().id;
    TaskItem another;
    another.id = QStringLiteral("another");
    notifier->showInitialTask(another);
    server->resetCounters();

    runTask(notifier->changeStatus(designTask(), TaskStatus::done));
    EXPECT_FALSE(
        runTask(notifier->postComment(designTask(), QStringLiteral("hi"), {}, std::nullopt)));
    EXPECT_FALSE(runTask(notifier->moveToColumn(designTask(), columnId)));
    EXPECT_FALSE(runTask(notifier->deleteTask(designTask())));

    // The refusals happen before anything is sent: each operation compares its task id with the
    // one shown.
    EXPECT_TRUE(server->requests().isEmpty());
    ASSERT_TRUE(state().task);
    EXPECT_EQ(state().task->id, another.id);
    EXPECT_EQ(state().task->status, another.status);
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().isSaving);
}

TEST_F(TaskDetailTest, UpdateReplyFromAnotherWorkspaceEndsTheSave)
{
    runTask(notifier->loadTask(designTask()));
    TaskItem edited = *state().task;
    // The title as it was before the edit, to compare with once the reply has been dropped.
    const QString before = edited.title;
    edited.title = QStringLiteral("Renamed");
    server->script(taskPath(), {.delayMs = 200, .passThrough = true});
    QCoro::Task<bool> update = notifier->updateTask(edited);
    EXPECT_TRUE(state().isSaving);
    shell.switchTo(QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId));
    // False although the server was allowed to answer normally: a reply that arrives in another
    // workspace does not count as a save here.
    EXPECT_FALSE(runTask(std::move(update)));
    EXPECT_FALSE(state().isSaving);
    // The new title is not applied to the shown task, since the reply that carries it is ignored.
    EXPECT_EQ(state().task->title, before);
}
