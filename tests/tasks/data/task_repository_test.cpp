// Every task call against the stand-in: what goes on the wire (method, encoded path, query in
// order, body keys, the workspace header), what comes back, and the cache behind the reads.

#include "task_repository_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>

using namespace vesk;
using namespace vesk::test;

namespace {

using Dev = dev::TaskStore;

QString id(const char *text)
{
    return QString::fromLatin1(text);
}

// An empty body or a multipart form is not JSON and yields an empty set, since a document that
// failed to parse has no object.
QSet<QString> keysOf(const QByteArray &body)
{
    const QStringList keys = QJsonDocument::fromJson(body).object().keys();
    return {keys.begin(), keys.end()};
}

// One call and the single request it must produce. Path and query are compared in their encoded
// form, so the order of the query parameters counts.
struct Operation
{
    const char *name;
    // The second argument holds the paths to upload, joined by a vertical bar; only the
    // uploadAttachments row uses it.
    std::function<void(DioTaskRepository &, const QString &files)> call;
    const char *method;
    QString path;
    QString query;
    // Only the names are compared, not the values. Left empty, the body isn't checked at all, as
    // for reads, deletions and the form upload.
    QSet<QString> bodyKeys;
};

// The rows run in order against one store and their effects add up, so the order matters: the
// checks after the loop count on moveTask and uploadAttachments having run, and on no later row
// moving or deleting the task.
TEST_F(TaskRepositoryTest, EveryOperationSendsWhatTheContractSays)
{
    QTemporaryDir scratch;
    // Opening a file for writing creates it, and the temporary closes it again at the end of the
    // statement, so this leaves an empty photo.png to upload.
    QFile(scratch.filePath("photo.png")).open(QIODevice::WriteOnly);
    QFile notes(scratch.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
    notes.close();
    const QString w = own();
    const QString design = designTask();
    const QString website = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
    const QString board = id(Dev::kWebsiteBoardId);
    // Waits for a call of any result type and drops the result; a failure comes through as an
    // exception, which ASSERT_NO_THROW below catches.
    const auto run = [](auto task) { runTask(std::move(task)); };

    const Operation operations[] = {
        {"createTask",
         [&](DioTaskRepository &r, const QString &) {
             // Title, project and assignees are set here, yet the body must also carry the
             // priority, recurrence, label, mention and sync keys: a new task is sent with its
             // defaults spelled out.
             TaskCreateRequest request;
             request.title = QStringLiteral(" New ");
             request.projectId = website;
             request.assigneeIds = {QString::fromLatin1(dev::WorkspaceStore::kRezaId)};
             run(r.createTask(request, w));
         },
         "POST",
         "tasks/items/",
         {},
         {"title", "project_id", "assignee_ids", "priority", "recurrence_type",
          "recurrence_interval", "recurrence_days_of_week", "recurrence_end_type", "label_ids",
          "mentioned_user_ids", "sync_to_zendaril"}},
        {"getTask",
         [&](DioTaskRepository &r, const QString &) { run(r.getTask(design, w)); },
         "GET",
         "tasks/items/" + design + "/",
         {},
         {}},
        {"updateTask",
         [&](DioTaskRepository &r, const QString &) {
             // Unlike creation, a change sends only the fields that were set, so one status gives
             // a body with one key.
             run(r.updateTask(design, {.status = TaskStatus::inProgress}, w));
         },
         "PATCH",
         "tasks/items/" + design + "/",
         {},
         {"status"}},
        {"moveTask",
         [&](DioTaskRepository &r, const QString &) {
             run(r.moveTask(w, design, id(Dev::kDoingColumnId), 1));
         },
         "POST",
         "tasks/items/" + design + "/move/",
         {},
         {"column_id", "position"}},
        {"uploadAttachments",
         [&](DioTaskRepository &r, const QString &files) {
             run(r.uploadAttachments(design, files.split(QLatin1Char('|')), w));
         },
         "POST",
         "tasks/items/" + design + "/attachments/",
         {},
         {}},
        {"addComment",
         [&](DioTaskRepository &r, const QString &) {
             // An empty file list makes this a JSON body; with files the comment would go out as a
             // form, which keysOf can't read.
             run(r.addComment(design, QStringLiteral("hi"), QStringLiteral("cm-1"), {}, w));
         },
         "POST",
         "tasks/items/" + design + "/comments/",
         {},
         {"body", "reply_to_id"}},
        {"deleteComment",
         [&](DioTaskRepository &r, const QString &) { run(r.deleteComment("cm-2", w)); },
         "DELETE",
         "tasks/comments/cm-2/",
         {},
         {}},
        {"addChecklistItem",
         [&](DioTaskRepository &r, const QString &) {
             run(r.addChecklistItem(design, QStringLiteral("Fonts"), w));
         },
         "POST",
         "tasks/items/" + design + "/checklist/",
         {},
         {"title"}},
        {"setChecklistItemDone",
         [&](DioTaskRepository &r, const QString &) {
             run(r.setChecklistItemDone("ck-2", true, w));
         },
         "PATCH",
         "tasks/checklist/ck-2/",
         {},
         {"is_done"}},
        {"deleteChecklistItem",
         [&](DioTaskRepository &r, const QString &) { run(r.deleteChecklistItem("ck-1", w)); },
         "DELETE",
         "tasks/checklist/ck-1/",
         {},
         {}},
        {"getBoards",
         [&](DioTaskRepository &r, const QString &) { run(r.getBoards(w, website)); },
         "GET",
         "tasks/boards/",
         "status=active&project_id=" + website + "&business_id=" + w,
         {}},
        {"getBoardTasks",
         [&](DioTaskRepository &r, const QString &) { run(r.getBoardTasks(board, w)); },
         "GET",
         "tasks/boards/" + board + "/tasks/",
         "tab=mine&sort=default&business_id=" + w,
         {}},
        {"getColumns",
         [&](DioTaskRepository &r, const QString &) { run(r.getColumns(board, w)); },
         "GET",
         "tasks/boards/" + board + "/columns/",
         {},
         {}},
        {"createColumn",
         [&](DioTaskRepository &r, const QString &) {
             // Colour and icon are left out of the call, but their keys still have to be in the
             // body.
             run(r.createColumn(board, QStringLiteral("Review"), std::nullopt, std::nullopt, w));
         },
         "POST",
         "tasks/boards/" + board + "/columns/",
         {},
         {"title", "color", "icon", "is_done_column", "is_cancelled_column"}},
        {"updateColumn",
         [&](DioTaskRepository &r, const QString &) {
             run(r.updateColumn(id(Dev::kDoingColumnId), QStringLiteral("Doing"),
                                QStringLiteral("#007AFF"), QStringLiteral("play"), false, false,
                                w));
         },
         "PATCH",
         "tasks/columns/" + id(Dev::kDoingColumnId) + "/",
         {},
         {"title", "color", "icon", "is_done_column", "is_cancelled_column"}},
        {"deleteColumn",
         [&](DioTaskRepository &r, const QString &) {
             run(r.deleteColumn(id(Dev::kCancelledColumnId), w));
         },
         "DELETE",
         "tasks/columns/" + id(Dev::kCancelledColumnId) + "/",
         {},
         {}},
        {"getLabels",
         [&](DioTaskRepository &r, const QString &) { run(r.getLabels(w)); },
         "GET",
         "tasks/labels/",
         {},
         {}},
        {"createLabel",
         [&](DioTaskRepository &r, const QString &) {
             run(r.createLabel(QStringLiteral("Bug"), QStringLiteral("#FF0000"), w));
         },
         "POST",
         "tasks/labels/",
         {},
         {"title", "color"}},
        {"updateLabel",
         [&](DioTaskRepository &r, const QString &) {
             run(r.updateLabel(id(Dev::kDesignLabelId), QStringLiteral("UI"),
                               QStringLiteral("#AF52DE"), w));
         },
         "PATCH",
         "tasks/labels/" + id(Dev::kDesignLabelId) + "/",
         {},
         {"title", "color"}},
        {"deleteLabel",
         [&](DioTaskRepository &r, const QString &) {
             run(r.deleteLabel(id(Dev::kDesignLabelId), w));
         },
         "DELETE",
         "tasks/labels/" + id(Dev::kDesignLabelId) + "/",
         {},
         {}},
        {"getMembers",
         [&](DioTaskRepository &r, const QString &) { run(r.getMembers(w, website)); },
         "GET",
         "tasks/members/",
         "project_id=" + website + "&business_id=" + w,
         {}},
        {"getFeed",
         [&](DioTaskRepository &r, const QString &) {
             // Tab, sort, project and search are all set, which fixes the order of the parameters,
             // with the workspace last. The search text is trimmed and then encoded, so " a b "
             // travels as q=a%20b.
             TaskFeedFilter filter;
             filter.tab = TaskFeedTab::following;
             filter.sort = TaskSortOption::due;
             filter.projectId = website;
             filter.searchText = QStringLiteral(" a b ");
             run(r.getFeed(filter, w));
         },
         "GET",
         "tasks/feed/",
         "tab=following&sort=due&project_id=" + website + "&q=a%20b&business_id=" + w,
         {}},
        {"deleteTask",
         [&](DioTaskRepository &r, const QString &) { run(r.deleteTask(id(Dev::kDoneTaskId), w)); },
         "DELETE",
         "tasks/items/" + id(Dev::kDoneTaskId) + "/",
         {},
         {}},
    };
    const QString files = scratch.filePath("photo.png") + "|" + scratch.filePath("notes.txt");
    for (const Operation &operation : operations) {
        SCOPED_TRACE(operation.name);
        // The count starts at zero for each row, so the check for exactly one request also catches
        // a call that sends an extra one.
        server->resetCounters();
        ASSERT_NO_THROW(operation.call(*repository, files));
        ASSERT_EQ(server->requests().size(), 1);
        const dev::LoggedRequest request = server->requests().first();
        EXPECT_EQ(request.method, QLatin1String(operation.method));
        EXPECT_EQ(request.rawPath, operation.path);
        EXPECT_EQ(request.rawQuery, operation.query);
        EXPECT_EQ(request.businessIdHeader, w.toUtf8());
        if (!operation.bodyKeys.isEmpty()) {
            EXPECT_EQ(keysOf(request.body), operation.bodyKeys);
        }
    }
    // The store saw the effects the replies reported.
    EXPECT_FALSE(store().task(id(Dev::kDoneTaskId)));
    // The count includes the two files sent by the uploadAttachments row.
    EXPECT_EQ(store().task(design)->value("attachments").toArray().size(), 3);
    EXPECT_EQ(store().task(design)->value("column_id").toString(), id(Dev::kDoingColumnId));
}

// The board and task figures hold for the store as it is seeded, so they are read before the move
// and the column deletion, which change it.
TEST_F(TaskRepositoryTest, RepliesReadIntoTheRecords)
{
    const TaskItem design = runTask(repository->getTask(designTask(), own()));
    EXPECT_EQ(design.assignees.size(), 2);
    EXPECT_EQ(design.checklistTotal, 2);
    EXPECT_EQ(design.checklistDone, 1);
    ASSERT_TRUE(design.comments);
    ASSERT_TRUE(design.comments->at(1).replyTo);
    EXPECT_EQ(design.comments->at(1).replyTo->id, "cm-1");
    // All six fractional digits must survive reading and writing; milliseconds alone would give
    // .123.
    EXPECT_EQ(design.createdAt->toIsoString(), "2024-03-01T09:30:00.123456Z");
    EXPECT_EQ(design.labels.size(), 2);
    ASSERT_TRUE(design.activities);
    EXPECT_EQ(design.activities->size(), 2);

    const auto boards = runTask(repository->getBoards(own(), std::nullopt));
    ASSERT_EQ(boards.size(), 2);
    EXPECT_EQ(boards[0].columns.size(), 4);
    EXPECT_TRUE(boards[0].columns[2].isDoneColumn);
    const auto tasks = runTask(repository->getBoardTasks(boards[0].id, own()));
    EXPECT_EQ(tasks.size(), 3);
    // Tasks in a list are summaries: the checklist is absent, which is not the same as empty.
    EXPECT_FALSE(tasks[0].checklist);
    const auto members = runTask(repository->getMembers(own(), std::nullopt));
    EXPECT_EQ(members.workspaceMembers.size(), 3);
    // The task goes from the to-do column to the top of the done column. The server sets the
    // status to fit, and the reply names the old column and gives the new order, where position 0
    // puts the task first.
    const TaskMoveResult moved =
        runTask(repository->moveTask(own(), designTask(), id(Dev::kDoneColumnId), 0));
    EXPECT_EQ(moved.task.status, TaskStatus::done);
    EXPECT_EQ(moved.sourceColumnId, id(Dev::kTodoColumnId));
    EXPECT_EQ(moved.order.value(id(Dev::kDoneColumnId)).first(), designTask());
    // Deleting a column returns the one that takes over its tasks, here the to-do column for the
    // doing column.
    EXPECT_EQ(runTask(repository->deleteColumn(id(Dev::kDoingColumnId), own())),
              id(Dev::kTodoColumnId));
    const TaskFeedResponse feed = runTask(repository->getFeed({}, own()));
    EXPECT_EQ(feed.tab, "mine");
    EXPECT_EQ(feed.counts.value("mine"), qint64(feed.tasks.size()));
    EXPECT_EQ(feed.totalCount, feed.tasks.size());
}

TEST_F(TaskRepositoryTest, IdentifiersTravelAsOneSegmentAndBlankOnesAreNeverSent)
{
    // The slash is encoded and the dots are kept, so "../boards" asks for a task of that name and
    // gets a 404 instead of reaching the boards.
    EXPECT_EQ(outcomeOf(repository->getTask(QStringLiteral("../boards"), own())).passedOnStatus,
              404);
    EXPECT_TRUE(outcomeOf(repository->deleteComment(QStringLiteral("a/b?c#d"), own())).threw);
    // Dots alone need more, as a ".." segment would be resolved away as the parent path. The wire
    // shows %252E%252E: each dot is written as %2E and the percent sign is encoded once more.
    EXPECT_TRUE(outcomeOf(repository->getColumns(QStringLiteral(".."), own())).threw);
    EXPECT_EQ(sent(),
              QStringList({"GET tasks/items/..%2Fboards/", "DELETE tasks/comments/a%2Fb%3Fc%23d/",
                           "GET tasks/boards/%252E%252E/columns/"}));

    server->resetCounters();
    // All four calls have run before the loop body starts, since the list is built first. A blank
    // id gives the same message as a missing record, and it is found on the client: no request
    // goes out.
    for (const Outcome &outcome :
         {outcomeOf(repository->getTask(QStringLiteral(" "), own())),
          outcomeOf(repository->updateTask(QString(), {}, own())),
          outcomeOf(repository->moveTask(own(), QString(), QStringLiteral("c"), 0)),
          outcomeOf(repository->updateLabel(QString(), QStringLiteral("t"), QString(), own()))}) {
        EXPECT_TRUE(outcome.threw);
        EXPECT_EQ(outcome.message, translated("errors.not_found"));
    }
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(TaskRepositoryTest, WithoutAWorkspaceNoHeaderAndNoBusinessIdIsSent)
{
    outcomeOf(repository->getBoards(QString(), std::nullopt));
    // Two spaces count as no workspace, and an empty project is dropped like a missing one, which
    // leaves the query empty.
    outcomeOf(repository->getMembers(QStringLiteral("  "), QString()));
    ASSERT_EQ(server->requests().size(), 2);
    EXPECT_EQ(server->requests()[0].rawQuery, "status=active");
    EXPECT_TRUE(server->requests()[0].businessIdHeader.isEmpty());
    EXPECT_EQ(server->requests()[1].rawQuery, "");
    EXPECT_TRUE(server->requests()[1].businessIdHeader.isEmpty());
}

TEST_F(TaskRepositoryTest, UploadsNameFilesByTheirLastSegmentAndStopOnAnUnreadableOne)
{
    // Both separators count on any platform, so the name starts after whichever comes last: a
    // slash followed later by a backslash still gives "c.doc".
    const struct
    {
        const char *path, *name;
    } names[] = {{"C:\\work\\plan.pdf", "plan.pdf"},
                 {"/home/u/photo.png", "photo.png"},
                 {"notes.txt", "notes.txt"},
                 {"a/b\\c.doc", "c.doc"}};
    for (const auto &c : names)
        EXPECT_EQ(DioTaskRepository::uploadFileName(QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.name));

    QTemporaryDir scratch;
    QFile file(scratch.filePath("plan.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();
    // The first file can be read, but the missing second one fails the whole upload before
    // anything is sent.
    const Outcome missing = outcomeOf(repository->uploadAttachments(
        designTask(), {scratch.filePath("plan.pdf"), scratch.filePath("gone.png")}, own()));
    EXPECT_TRUE(missing.threw);
    EXPECT_EQ(missing.message, translated("errors.file_unreadable"));
    EXPECT_TRUE(outcomeOf(repository->addComment(designTask(), QStringLiteral("x"), std::nullopt,
                                                 {scratch.filePath("gone.png")}, own()))
                    .threw);
    EXPECT_TRUE(sent().isEmpty());

    // A comment with files is a form: the text fields first, then one part per file.
    const TaskComment comment =
        runTask(repository->addComment(designTask(), QStringLiteral("see file"), std::nullopt,
                                       {scratch.filePath("plan.pdf")}, own()));
    EXPECT_EQ(comment.body, "see file");
    ASSERT_EQ(comment.attachments.size(), 1);
    EXPECT_EQ(comment.attachments[0].fileName, "plan.pdf");
    const QByteArray form = server->requests().last().body;
    // No reply target was given, so its field is left out instead of being sent empty.
    EXPECT_FALSE(form.contains("reply_to_id"));
    EXPECT_LT(form.indexOf("name=\"body\""),
              form.indexOf("name=\"attachments\"; filename=\"plan.pdf\""));
    // Without files it is JSON, and the reply target only when there is one.
    runTask(repository->addComment(designTask(), QStringLiteral("plain"), std::nullopt, {}, own()));
    EXPECT_EQ(keysOf(server->requests().last().body), QSet<QString>({"body"}));
}

TEST_F(TaskRepositoryTest, TasksAreCachedAsTheyAreReadAndLeaveWhenDeleted)
{
    runTask(repository->getFeed({}, own()));
    // A feed answer is one file, its page: no task gets a file of its own from a list. Looked
    // at once the queued writes are on the disk.
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    const QStringList files =
        QDir(*cache.cacheDirectory()).entryList({QStringLiteral("task_*.json")}, QDir::Files);
    EXPECT_EQ(files.size(), 1) << files.join(' ').toStdString();
    // value(0) gives an empty string when the list is empty, so a missing file shows up as a
    // failed check and not as a crash.
    EXPECT_TRUE(files.value(0).startsWith(QLatin1String("task_feed_")));
    // Listed tasks are summaries: they never replace a full detail.
    EXPECT_TRUE(taskCache.readTask(designTask()));
    EXPECT_FALSE(taskCache.hasFullTaskDetail(designTask()));
    EXPECT_TRUE(taskCache.readTaskFeed(own(), std::nullopt, QStringLiteral("mine")));
    // A read of the single task brings the full detail and replaces the summary in the cache.
    runTask(repository->getTask(designTask(), own()));
    EXPECT_TRUE(taskCache.hasFullTaskDetail(designTask()));

    const TaskItem updated =
        runTask(repository->updateTask(designTask(), {.title = QStringLiteral("Renamed")}, own()));
    // The reply to a change is written to the cache, so the new title is there without another
    // read.
    EXPECT_EQ(taskCache.readTask(designTask())->title, "Renamed");
    EXPECT_EQ(updated.title, "Renamed");

    runTask(repository->deleteTask(designTask(), own()));
    EXPECT_FALSE(taskCache.readTask(designTask()));
    // The page stays cached after the deletion; only the deleted task is taken out of it.
    const auto feed = taskCache.readTaskFeed(own(), std::nullopt, QStringLiteral("mine"));
    for (const TaskItem &task : feed->tasks)
        EXPECT_NE(task.id, designTask());

    // A late read of a deleted task still answers, but does not put it back.
    store().tasks.append(QJsonObject{{"id", designTask()}, {"_workspace", own()}});
    // The row was put straight into the store, behind the repository's back, so the server answers
    // for an id the client has deleted. The value is returned, but the cache remembers the
    // deletion and refuses to take the task in again.
    EXPECT_EQ(runTask(repository->getTask(designTask(), own())).id, designTask());
    EXPECT_FALSE(taskCache.readTask(designTask()));
}

} // namespace
