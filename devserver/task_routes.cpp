// Task area of the stand-in backend: tasks with their moves, files, comments and checklists,
// boards with their lists, labels, the people a task can be given to, and the personal task
// list, all served from one TaskStore. Every caller with a bearer token is the demo user.

#include "devserver/task_routes.h"

#include "devserver/dev_server.h"
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QMimeDatabase>
#include <QUuid>

#include <algorithm>

namespace vesk::dev {

namespace {

using Store = std::shared_ptr<TaskStore>;
using Handler = std::function<DevResponse(TaskStore &, const DevRequest &, const QString &)>;

// The feed tabs compare people against this id, so a task shows up there only if its assignees,
// author or mentions carry it.
const QString kUser = QString::fromLatin1(WorkspaceStore::kDemoUserId);

QString newId()
{
    // Without the braces the id is plain hex digits and dashes, so it can stand in a URL path
    // segment unescaped.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString now()
{
    // UTC with milliseconds gives a fixed-width form such as 2025-01-15T09:30:00.000Z, so sortFeed
    // can order these times by comparing strings.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QString text(const QJsonObject &object, const char *key)
{
    // A missing key, a null and a value that is not a string all read as an empty string. Code
    // that must tell a key left out from one sent as null, as the PATCH routes do, has to ask
    // contains() instead.
    return object.value(QLatin1String(key)).toString();
}

DevResponse notFound(const QString &what)
{
    // The task and board lookups give this same 404 for a record of another workspace as for one
    // that does not exist, so the client cannot tell the two apart.
    return DevResponse::json({{QStringLiteral("detail"), what + QStringLiteral(" not found.")}},
                             404);
}

DevResponse wrapped(const char *key, const QJsonObject &record, int status = 200)
{
    return DevResponse::json({{QLatin1String(key), record}}, status);
}

// No entries still give the key with an empty array, so a client can loop over the result without
// testing for null.
DevResponse listOf(const char *key, const QList<QJsonObject> &entries)
{
    QJsonArray array;
    for (const QJsonObject &entry : entries)
        array.append(entry);
    return DevResponse::json({{QLatin1String(key), array}});
}

// Falls back to a record with the id alone when the workspace's people do not include the demo
// user. The id is what follows() compares, so tasks created that way still count as the user's
// own.
QJsonObject demoPerson(const TaskStore &store, const QString &workspace)
{
    for (const QJsonObject &entry : store.workspacePeople.value(workspace))
        if (text(entry, "id") == kUser)
            return entry;
    return {{QStringLiteral("id"), kUser}};
}

// The outer loop runs over the ids, so people come out in the order the client sent them. An
// unknown id is dropped without an error, and an id sent twice gives the person twice. The result
// holds copies, so a later change to the store's people does not reach a task that was filled from
// here.
QJsonArray peopleNamed(const TaskStore &store, const QString &workspace, const QJsonArray &ids)
{
    QJsonArray people;
    for (const QJsonValue &id : ids)
        for (const QJsonObject &entry : store.workspacePeople.value(workspace))
            if (text(entry, "id") == id.toString())
                people.append(entry);
    return people;
}

// Follows the same rules as peopleNamed. A task is given a copy of the label as it is at that
// moment; the label routes further down edit the workspace's label list, not the copies.
QJsonArray labelsNamed(const TaskStore &store, const QString &workspace, const QJsonArray &ids)
{
    QJsonArray labels;
    for (const QJsonValue &id : ids)
        for (const QJsonObject &entry : store.labels.value(workspace))
            if (text(entry, "id") == id.toString())
                labels.append(entry);
    return labels;
}

// The task of the call's workspace, or null.
QJsonObject *taskOf(TaskStore &store, const QString &id, const QString &workspace)
{
    // Callers change the stored record through this pointer, so do not add or remove tasks while
    // holding it. A task whose "_workspace" differs is treated as missing, which is why the routes
    // need just one null check.
    QJsonObject *task = store.task(id);
    return task && text(*task, "_workspace") == workspace ? task : nullptr;
}

// Reads only the id from the task, so it also works on a record that is not in the store yet,
// provided the id is already set. The message repeats the type code; the old and new values are
// filled for changes and left empty for a creation.
QJsonObject activity(const QJsonObject &task, const QJsonObject &user, const QString &type,
                     const QString &oldValue, const QString &newValue)
{
    return {{QStringLiteral("id"), newId()},         {QStringLiteral("task_id"), text(task, "id")},
            {QStringLiteral("user"), user},          {QStringLiteral("activity_type"), type},
            {QStringLiteral("message"), type},       {QStringLiteral("old_value"), oldValue},
            {QStringLiteral("new_value"), newValue}, {QStringLiteral("metadata"), QJsonObject()},
            {QStringLiteral("created_at"), now()}};
}

void appendTo(QJsonObject &object, const char *key, const QJsonValue &value)
{
    // QJsonObject::value returns a copy, so the longer array has to be inserted again; appending
    // alone would leave the object as it was. A missing key reads as an empty array and so starts
    // a new list.
    QJsonArray list = object.value(QLatin1String(key)).toArray();
    list.append(value);
    object.insert(QLatin1String(key), list);
}

// A task's list entry (checklist item, comment) by id, with the task that holds it.
QJsonObject *taskHolding(TaskStore &store, const char *listKey, const QString &entryId,
                         const QString &workspace, int *index)
{
    // Comments and checklist items are stored inside their task, so finding one by id means
    // scanning the workspace's tasks. The index is written only on a hit; when the result is null
    // it still holds the caller's value, so test the pointer before using it.
    for (QJsonObject &task : store.tasks) {
        if (text(task, "_workspace") != workspace)
            continue;
        const QJsonArray list = task.value(QLatin1String(listKey)).toArray();
        for (int i = 0; i < list.size(); ++i)
            if (text(list.at(i).toObject(), "id") == entryId) {
                *index = i;
                return &task;
            }
    }
    return nullptr;
}

QJsonObject attachmentFor(const MultipartPart &part, const QJsonObject &uploader)
{
    const QString id = newId();
    QByteArray type = part.contentType;
    // A specific type sent by the client is kept. Only a missing type or the generic octet-stream
    // is replaced, by one worked out from the file name and the content together.
    if (type.isEmpty() || type == "application/octet-stream")
        type = QMimeDatabase().mimeTypeForFileNameAndData(part.fileName, part.data).name().toUtf8();
    // The record holds the size but not the bytes. The id in the address keeps two files of the
    // same name apart, and percent-encoding keeps the name to one path segment: "a b.txt" becomes
    // "a%20b.txt".
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("file_name"), part.fileName},
        {QStringLiteral("file_url"), QStringLiteral("/media/tasks/") + id + QLatin1Char('/') +
                                         QString::fromUtf8(QUrl::toPercentEncoding(part.fileName))},
        {QStringLiteral("mime_type"), QString::fromUtf8(type)},
        {QStringLiteral("file_size"), part.data.size()},
        {QStringLiteral("uploaded_by"), uploader},
        {QStringLiteral("created_at"), now()}};
}

// Lower ranks sort first: urgent is 0, high 1, medium 2 and low 3. A missing or unknown priority
// gives 4, which puts it after low.
int priorityRank(const QJsonObject &task)
{
    static const QStringList order{QStringLiteral("urgent"), QStringLiteral("high"),
                                   QStringLiteral("medium"), QStringLiteral("low")};
    const qsizetype rank = order.indexOf(text(task, "priority"));
    return rank < 0 ? int(order.size()) : int(rank);
}

bool assignedTo(const QJsonObject &task, const QString &userId)
{
    for (const QJsonValue &person : task.value(QStringLiteral("assignees")).toArray())
        if (text(person.toObject(), "id") == userId)
            return true;
    return false;
}

// Following means having created the task or being mentioned in it; being assigned does not count.
// Mentions are compared as plain ids, whereas created_by and the assignees are person objects.
bool follows(const QJsonObject &task, const QString &userId)
{
    if (text(task.value(QStringLiteral("created_by")).toObject(), "id") == userId)
        return true;
    for (const QJsonValue &id : task.value(QStringLiteral("mentioned_user_ids")).toArray())
        if (id.toString() == userId)
            return true;
    return false;
}

bool inTab(const QJsonObject &task, const QString &tab)
{
    if (tab == QLatin1String("following"))
        return follows(task, kUser);
    // The date is the server's local one and the whole string must match, so "2025-01-15" counts
    // on that day, while a value with a time part would not.
    if (tab == QLatin1String("daily"))
        return assignedTo(task, kUser) &&
               text(task, "due_date") == QDate::currentDate().toString(Qt::ISODate);
    // "mine" has no branch of its own and ends here.
    return assignedTo(task, kUser);
}

void sortFeed(QList<QJsonObject> &tasks, const QString &sort)
{
    // Takes a function that turns a task into its sort key, and sorts ascending. The sort is
    // stable, so tasks with equal keys keep their order from the store; a sort name that matches
    // no branch leaves the list untouched.
    const auto by = [&](auto key) {
        std::stable_sort(
            tasks.begin(), tasks.end(),
            [&](const QJsonObject &a, const QJsonObject &b) { return key(a) < key(b); });
    };
    if (sort == QLatin1String("due"))
        by([](const QJsonObject &t) {
            // ISO dates sort correctly as text, and "9999" compares greater than a date such as
            // "2025-01-15", so tasks without a due date come last.
            const QString due = text(t, "due_date");
            return due.isEmpty() ? QStringLiteral("9999") : due;
        });
    else if (sort == QLatin1String("priority"))
        by(priorityRank);
    else if (sort == QLatin1String("title"))
        by([](const QJsonObject &t) { return text(t, "title").toLower(); });
    else if (sort == QLatin1String("created"))
        std::stable_sort(tasks.begin(), tasks.end(),
                         [](const QJsonObject &a, const QJsonObject &b) {
                             // Newest first. The helper above sorts upwards only, so this case
                             // needs a comparison of its own.
                             return text(a, "created_at") > text(b, "created_at");
                         });
}

// Lists of tasks go out in the summary form, while the routes that read, create or edit a single
// task reply with TaskStore::detail.
QJsonArray summaries(const QList<QJsonObject> &tasks)
{
    QJsonArray array;
    for (const QJsonObject &task : tasks)
        array.append(TaskStore::summary(task));
    return array;
}

} // namespace

// The registered handlers hold the shared pointer, so the store outlives this call and the routes
// all work on the same data. A change made through one route is therefore seen by the next request
// to another.
void addTaskRoutes(DevServer &server, Store store)
{
    // Every route answers the demo user only, with a bearer token, inside a workspace.
    const auto add = [&server, store](const char *method, const QString &pattern, Handler handler) {
        // The order of the checks decides the error: a request with neither token nor workspace
        // gets the 401, not the 400. Handlers can rely on a workspace that is not empty.
        server.route(QLatin1String(method), pattern, [store, handler](const DevRequest &request) {
            if (request.bearerToken().isEmpty())
                return DevResponse::json(
                    {{QStringLiteral("detail"),
                      QStringLiteral("Authentication credentials were not provided.")}},
                    401);
            // The header wins; the query parameter is read only when the header is absent or
            // empty.
            QString workspace = QString::fromUtf8(request.header("X-Business-Id"));
            if (workspace.isEmpty())
                workspace = request.queryValue(QStringLiteral("business_id"));
            if (workspace.isEmpty())
                return DevResponse::error(400, QStringLiteral("X-Business-Id is required."));
            return handler(*store, request, workspace);
        });
    };
    // The name must be spelt as in the angle brackets of the route's pattern, since the path
    // values are looked up by it.
    const auto param = [](const DevRequest &request, const char *name) {
        return request.params.value(QLatin1String(name));
    };

    // ---- Tasks ----
    add("POST", QStringLiteral("tasks/items/"),
        [](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QJsonObject body = request.json();
            const QString title = text(body, "title").trimmed();
            // The title was trimmed first, so one made of spaces counts as missing. The error is
            // keyed by the field and holds a list of messages, unlike the "detail" form of the
            // 404s.
            if (title.isEmpty())
                return DevResponse::json({{QStringLiteral("title"),
                                           QJsonArray{QStringLiteral("This field is required.")}}},
                                         400);
            const QString projectId = text(body, "project_id");
            QString columnId = text(body, "column_id");
            QString boardId;
            // Without a column the task goes to the first list of the first board whose project_id
            // equals the one sent; no project matches a board without one. If no board fits, both
            // ids stay empty. If the board has no lists, the task gets the board but no column.
            // The break keeps a later board of the same project from taking over.
            if (columnId.isEmpty()) {
                for (const QJsonObject &board : s.boards.value(workspace))
                    if (text(board, "project_id") == projectId) {
                        boardId = text(board, "id");
                        const auto lists = s.columns.value(boardId);
                        if (!lists.isEmpty())
                            columnId = text(lists.first(), "id");
                        break;
                    }
            } else if (!s.column(columnId, &boardId)) {
                // The lookup in the condition does two jobs: it proves that the column exists and
                // fills boardId, so a task placed by column takes its board from there.
                return notFound(QStringLiteral("Column"));
            }
            const QJsonObject me = demoPerson(s, workspace);
            // The position is the number of tasks already in the list, counted from 0, so in a
            // list of two the new task gets 2 and stands last. A priority or due date missing from
            // the body reads as undefined, which QJsonObject does not store, so the key is simply
            // left out; text() then reads it as empty.
            QJsonObject task{
                {QStringLiteral("id"), newId()},
                {QStringLiteral("title"), title},
                {QStringLiteral("board_id"), boardId},
                {QStringLiteral("column_id"), columnId.isEmpty() ? QJsonValue() : columnId},
                {QStringLiteral("project_id"), projectId},
                {QStringLiteral("parent_id"), QJsonValue::Null},
                {QStringLiteral("assignees"),
                 peopleNamed(s, workspace, body.value(QStringLiteral("assignee_ids")).toArray())},
                {QStringLiteral("created_by"), me},
                {QStringLiteral("mentioned_users"), QJsonArray()},
                {QStringLiteral("mentioned_user_ids"), QJsonArray()},
                {QStringLiteral("priority"), body.value(QStringLiteral("priority"))},
                {QStringLiteral("status"), QStringLiteral("todo")},
                {QStringLiteral("is_pinned"), false},
                {QStringLiteral("due_date"), body.value(QStringLiteral("due_date"))},
                {QStringLiteral("recurrence_type"), QStringLiteral("none")},
                {QStringLiteral("recurrence_interval"), 1},
                {QStringLiteral("recurrence_days_of_week"), QJsonArray()},
                {QStringLiteral("recurrence_end_type"), QStringLiteral("never")},
                {QStringLiteral("position"), s.tasksOfColumn(columnId).size()},
                {QStringLiteral("created_at"), now()},
                {QStringLiteral("updated_at"), now()},
                {QStringLiteral("labels"),
                 labelsNamed(s, workspace, body.value(QStringLiteral("label_ids")).toArray())},
                {QStringLiteral("can_edit"), true},
                {QStringLiteral("can_delete"), true},
                {QStringLiteral("can_change_status"), true},
                {QStringLiteral("description"), text(body, "description")},
                {QStringLiteral("checklist"), QJsonArray()},
                {QStringLiteral("comments"), QJsonArray()},
                {QStringLiteral("attachments"), QJsonArray()},
                {QStringLiteral("viewers"), QJsonArray()},
                {QStringLiteral("views_count"), 0},
                {QStringLiteral("_workspace"), workspace}};
            // Added in a second step because the activity refers to the task's id, which exists
            // only once the record above is built.
            task.insert(QStringLiteral("activities"),
                        QJsonArray{activity(task, me, QStringLiteral("created"), {}, {})});
            // The store takes a copy here, so any further field must be set before this line, or
            // it would appear in the reply but not in the store.
            s.tasks.append(task);
            return wrapped("task", TaskStore::detail(task), 201);
        });
    add("GET", QStringLiteral("tasks/items/<task>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            QJsonObject *task = taskOf(s, param(request, "task"), workspace);
            if (!task)
                return notFound(QStringLiteral("Task"));
            return wrapped("task", TaskStore::detail(*task));
        });
    add("PATCH", QStringLiteral("tasks/items/<task>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            QJsonObject *task = taskOf(s, param(request, "task"), workspace);
            if (!task)
                return notFound(QStringLiteral("Task"));
            const QJsonObject body = request.json();
            const QJsonObject me = demoPerson(s, workspace);
            // contains() separates a key that was sent from one left out: {"due_date": null}
            // clears the date, while a body without due_date keeps it. The values are stored as
            // sent.
            for (const char *key : {"title", "description", "project_id", "priority", "due_date"})
                if (body.contains(QLatin1String(key)))
                    task->insert(QLatin1String(key), body.value(QLatin1String(key)));
            if (body.contains(QStringLiteral("status"))) {
                const QString status = text(body, "status");
                // Must come before the status is overwritten, because the old value is read from
                // the task. An entry is written even when the new status equals the old one.
                appendTo(*task, "activities",
                         activity(*task, me, QStringLiteral("status_changed"),
                                  text(*task, "status"), status));
                task->insert(QStringLiteral("status"), status);
                // Any status other than done sets this to null, so reopening a task removes its
                // completion time. Sending done again moves the time to now.
                task->insert(QStringLiteral("completed_at"),
                             status == QLatin1String("done") ? QJsonValue(now()) : QJsonValue());
            }
            // The ids replace the earlier assignees instead of adding to them, so an empty array
            // unassigns everyone. The labels below work the same way.
            if (body.contains(QStringLiteral("assignee_ids")))
                task->insert(QStringLiteral("assignees"),
                             peopleNamed(s, workspace,
                                         body.value(QStringLiteral("assignee_ids")).toArray()));
            if (body.contains(QStringLiteral("label_ids")))
                task->insert(
                    QStringLiteral("labels"),
                    labelsNamed(s, workspace, body.value(QStringLiteral("label_ids")).toArray()));
            // Set even if the body held none of the keys handled above.
            task->insert(QStringLiteral("updated_at"), now());
            return wrapped("task", TaskStore::detail(*task));
        });
    add("DELETE", QStringLiteral("tasks/items/<task>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString id = param(request, "task");
            // The removal below goes by id alone, so this check is what confines it to the
            // caller's workspace.
            if (!taskOf(s, id, workspace))
                return notFound(QStringLiteral("Task"));
            // Comments, checklist and attachment records live inside the task and go with it.
            s.tasks.removeIf([&](const QJsonObject &t) { return text(t, "id") == id; });
            return DevResponse::json({});
        });
    add("POST", QStringLiteral("tasks/items/<task>/move/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            QJsonObject *task = taskOf(s, param(request, "task"), workspace);
            if (!task)
                return notFound(QStringLiteral("Task"));
            const QJsonObject body = request.json();
            const QString target = text(body, "column_id");
            QJsonObject *column = s.column(target);
            if (!column)
                return notFound(QStringLiteral("Column"));
            const QString source = text(*task, "column_id");
            const QString id = text(*task, "id");
            // The position counts in the list without the moved task, so that task is taken out of
            // this copy first. A move within a list and one from another list then work alike: in
            // A, B, C, moving A to position 1 leaves B, C and inserts at 1, which gives B, A, C.
            QList<QJsonObject> ordered = s.tasksOfColumn(target);
            ordered.removeIf([&](const QJsonObject &t) { return text(t, "id") == id; });
            // A position equal to the size means the end, so the upper bound is the size and not
            // one less. With two other tasks, 9 becomes 2 and -1 becomes 0; a missing position
            // reads as 0 and puts the task on top.
            const qsizetype at = std::clamp<qsizetype>(
                qsizetype(body.value(QStringLiteral("position")).toDouble()), 0, ordered.size());
            ordered.insert(at, *task);
            // The ordered list holds copies, so the new positions are written back to the stored
            // tasks by id. The moved task is among them, although its column_id is changed only
            // after the loop.
            for (qsizetype i = 0; i < ordered.size(); ++i)
                if (QJsonObject *entry = s.task(text(ordered.at(i), "id")))
                    entry->insert(QStringLiteral("position"), i);
            task = s.task(id);
            task->insert(QStringLiteral("column_id"), target);
            // The list sets the status of a task dropped on it. The done flag is tested first, so
            // a list with both flags counts as done.
            if (column->value(QStringLiteral("is_done_column")).toBool()) {
                task->insert(QStringLiteral("status"), QStringLiteral("done"));
                task->insert(QStringLiteral("completed_at"), now());
            } else if (column->value(QStringLiteral("is_cancelled_column")).toBool()) {
                task->insert(QStringLiteral("status"), QStringLiteral("cancelled"));
            }
            // The target was numbered in the loop above, so a move within one list needs nothing
            // more. Otherwise the list left behind still has positions that counted the moved
            // task.
            if (source != target)
                s.renumber(source);
            // Maps each list's id to its task ids as they stand after the move, so the client can
            // redraw both lists without asking again. When source and target are the same, the
            // second insert overwrites the first and one entry remains.
            QJsonObject order;
            for (const QString &list : {source, target}) {
                QJsonArray ids;
                for (const QJsonObject &entry : s.tasksOfColumn(list))
                    ids.append(text(entry, "id"));
                order.insert(list, ids);
            }
            return DevResponse::json({{QStringLiteral("task"), TaskStore::summary(*task)},
                                      {QStringLiteral("order"), order},
                                      {QStringLiteral("source_column_id"), source}});
        });
    add("POST", QStringLiteral("tasks/items/<task>/attachments/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            QJsonObject *task = taskOf(s, param(request, "task"), workspace);
            if (!task)
                return notFound(QStringLiteral("Task"));
            QJsonArray added;
            for (const MultipartPart &part : request.multipart()) {
                // Parts with another name, or without a file name, are skipped and do not fail the
                // request.
                if (part.name != QLatin1String("attachments") || part.fileName.isEmpty())
                    continue;
                const QJsonObject file = attachmentFor(part, demoPerson(s, workspace));
                appendTo(*task, "attachments", file);
                added.append(file);
            }
            // The task is still unchanged here, since an accepted file is added to both the task
            // and this list in the same step.
            if (added.isEmpty())
                return DevResponse::error(400, QStringLiteral("No files were sent."));
            // Lists only the files of this request, not those the task had before.
            return DevResponse::json({{QStringLiteral("attachments"), added}}, 201);
        });
    add("POST", QStringLiteral("tasks/items/<task>/comments/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            QJsonObject *task = taskOf(s, param(request, "task"), workspace);
            if (!task)
                return notFound(QStringLiteral("Task"));
            const QJsonObject me = demoPerson(s, workspace);
            QString body;
            QString replyTo;
            QJsonArray files;
            const QList<MultipartPart> parts = request.multipart();
            // A comment may come as JSON or as a multipart form. No parts means JSON, and then the
            // loop below has nothing to do; with parts present the JSON fields are not read.
            if (parts.isEmpty()) {
                body = text(request.json(), "body");
                replyTo = text(request.json(), "reply_to_id");
            }
            for (const MultipartPart &part : parts) {
                // A text field is recognised by having no file name, so an uploaded file in a part
                // called "body" does not become the comment's text.
                if (part.name == QLatin1String("body") && part.fileName.isEmpty())
                    body = QString::fromUtf8(part.data);
                else if (part.name == QLatin1String("reply_to_id") && part.fileName.isEmpty())
                    replyTo = QString::fromUtf8(part.data);
                else if (part.name == QLatin1String("attachments"))
                    files.append(attachmentFor(part, me));
            }
            QJsonObject comment{{QStringLiteral("id"), newId()},
                                {QStringLiteral("body"), body},
                                {QStringLiteral("author"), me},
                                {QStringLiteral("mentioned_users"), QJsonArray()},
                                {QStringLiteral("attachments"), files},
                                {QStringLiteral("created_at"), now()},
                                {QStringLiteral("can_delete"), true}};
            // The quoted body and author are copied into the new comment, so the quote stays
            // readable after the earlier comment is deleted. Only comments of this same task are
            // searched; an id that is not among them is ignored and the comment is saved without
            // reply_to.
            if (!replyTo.isEmpty()) {
                for (const QJsonValue &earlier : task->value(QStringLiteral("comments")).toArray())
                    if (text(earlier.toObject(), "id") == replyTo)
                        comment.insert(
                            QStringLiteral("reply_to"),
                            QJsonObject{{QStringLiteral("id"), replyTo},
                                        {QStringLiteral("body"),
                                         earlier.toObject().value(QStringLiteral("body"))},
                                        {QStringLiteral("author"),
                                         earlier.toObject().value(QStringLiteral("author"))}});
            }
            appendTo(*task, "comments", comment);
            return wrapped("comment", comment, 201);
        });
    add("DELETE", QStringLiteral("tasks/comments/<comment>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            // The path names the comment but not its task, so taskHolding finds the task and the
            // place in its list together. The index may be used only after the null check.
            int index = -1;
            QJsonObject *task =
                taskHolding(s, "comments", param(request, "comment"), workspace, &index);
            if (!task)
                return notFound(QStringLiteral("Comment"));
            // toArray() gives a copy, so the shortened list has to be inserted again to take
            // effect.
            QJsonArray comments = task->value(QStringLiteral("comments")).toArray();
            comments.removeAt(index);
            task->insert(QStringLiteral("comments"), comments);
            return DevResponse::json({});
        });
    add("POST", QStringLiteral("tasks/items/<task>/checklist/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            QJsonObject *task = taskOf(s, param(request, "task"), workspace);
            if (!task)
                return notFound(QStringLiteral("Task"));
            // The position is the number of items before this one is added, so the first item gets
            // 0 and the third gets 2.
            const QJsonObject item{{QStringLiteral("id"), newId()},
                                   {QStringLiteral("title"), text(request.json(), "title")},
                                   {QStringLiteral("is_done"), false},
                                   {QStringLiteral("position"),
                                    task->value(QStringLiteral("checklist")).toArray().size()}};
            appendTo(*task, "checklist", item);
            return wrapped("item", item, 201);
        });
    add("PATCH", QStringLiteral("tasks/checklist/<item>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            int index = -1;
            QJsonObject *task =
                taskHolding(s, "checklist", param(request, "item"), workspace, &index);
            if (!task)
                return notFound(QStringLiteral("Checklist item"));
            QJsonArray list = task->value(QStringLiteral("checklist")).toArray();
            QJsonObject item = list.at(index).toObject();
            // Callers must send is_done each time: a body without it reads as false and unticks
            // the item.
            const bool done = request.json().value(QStringLiteral("is_done")).toBool();
            item.insert(QStringLiteral("is_done"), done);
            // done_by and done_at are present only while the item is ticked. Unticking removes the
            // keys instead of setting them to null, and ticking again records a new time.
            if (done) {
                item.insert(QStringLiteral("done_by"), demoPerson(s, workspace));
                item.insert(QStringLiteral("done_at"), now());
            } else {
                item.remove(QStringLiteral("done_by"));
                item.remove(QStringLiteral("done_at"));
            }
            // The item is a copy taken from a copy of the list, so both have to be written back:
            // the item into the list, then the list into the task. Leaving out either step would
            // lose the change, though the reply would still show it.
            list.replace(index, item);
            task->insert(QStringLiteral("checklist"), list);
            return wrapped("item", item);
        });
    add("DELETE", QStringLiteral("tasks/checklist/<item>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            int index = -1;
            QJsonObject *task =
                taskHolding(s, "checklist", param(request, "item"), workspace, &index);
            if (!task)
                return notFound(QStringLiteral("Checklist item"));
            QJsonArray list = task->value(QStringLiteral("checklist")).toArray();
            // The index still fits, because nothing has touched the list since taskHolding found
            // it.
            list.removeAt(index);
            task->insert(QStringLiteral("checklist"), list);
            return DevResponse::json({});
        });

    // ---- Boards and lists ----
    add("GET", QStringLiteral("tasks/boards/"),
        [](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString project = request.queryValue(QStringLiteral("project_id"));
            const QString status = request.queryValue(QStringLiteral("status"));
            QList<QJsonObject> boards;
            // The two filters are independent and a board must pass both. A parameter that is
            // absent or empty does not filter.
            for (const QJsonObject &board : s.boards.value(workspace)) {
                if (!project.isEmpty() && text(board, "project_id") != project)
                    continue;
                if (!status.isEmpty() && text(board, "status") != status)
                    continue;
                boards.append(s.boardWithColumns(board));
            }
            return listOf("boards", boards);
        });
    add("GET", QStringLiteral("tasks/boards/<board>/tasks/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString id = param(request, "board");
            QString owner;
            // The lookup goes by id alone and reports the board's workspace in owner, which is
            // then compared with the caller's. The order matters: owner has a value only after
            // s.board() has run and found something.
            if (!s.board(id, &owner) || owner != workspace)
                return notFound(QStringLiteral("Board"));
            // Goes by the task's own board_id, so tasks on the board without a column are
            // included. They come in the store's order, not sorted by list or position.
            QList<QJsonObject> tasks;
            for (const QJsonObject &task : s.tasks)
                if (text(task, "board_id") == id)
                    tasks.append(task);
            return DevResponse::json({{QStringLiteral("tasks"), summaries(tasks)}});
        });
    add("GET", QStringLiteral("tasks/boards/<board>/columns/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString id = param(request, "board");
            QString owner;
            if (!s.board(id, &owner) || owner != workspace)
                return notFound(QStringLiteral("Board"));
            return listOf("columns", s.columns.value(id));
        });
    add("POST", QStringLiteral("tasks/boards/<board>/columns/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString id = param(request, "board");
            QString owner;
            if (!s.board(id, &owner) || owner != workspace)
                return notFound(QStringLiteral("Board"));
            const QJsonObject body = request.json();
            // Trimmed for the test and again when stored, so a name of spaces is refused and a
            // name such as " Done " is kept as "Done".
            if (text(body, "title").trimmed().isEmpty())
                return DevResponse::error(400, QStringLiteral("A list needs a name."));
            // The position is the number of lists the board has so far, so the new one goes last.
            // The default colour is used when the body's colour is missing or not a string; the
            // flags read as false when missing.
            QJsonObject column{
                {QStringLiteral("id"), newId()},
                {QStringLiteral("title"), text(body, "title").trimmed()},
                {QStringLiteral("position"), s.columns.value(id).size()},
                {QStringLiteral("is_done_column"),
                 body.value(QStringLiteral("is_done_column")).toBool()},
                {QStringLiteral("is_cancelled_column"),
                 body.value(QStringLiteral("is_cancelled_column")).toBool()},
                {QStringLiteral("color"),
                 body.value(QStringLiteral("color")).toString(QStringLiteral("#8E8E93"))},
                {QStringLiteral("icon"), body.value(QStringLiteral("icon"))}};
            s.columns[id].append(column);
            return wrapped("column", column, 201);
        });
    add("PATCH", QStringLiteral("tasks/columns/<column>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            QString boardId;
            // A list is tied to a workspace only through its board, so the check takes two steps:
            // column to board, then board to owner. The || below stops at the first step that
            // fails, so boardId is used only once it has been filled.
            QJsonObject *column = s.column(param(request, "column"), &boardId);
            QString owner;
            if (!column || !s.board(boardId, &owner) || owner != workspace)
                return notFound(QStringLiteral("Column"));
            const QJsonObject body = request.json();
            // Writes into the stored list through the pointer. Changing a done or cancelled flag
            // does not touch the tasks already in the list; the flags act when a task is moved.
            for (const char *key :
                 {"title", "color", "icon", "is_done_column", "is_cancelled_column"})
                if (body.contains(QLatin1String(key)))
                    column->insert(QLatin1String(key), body.value(QLatin1String(key)));
            return wrapped("column", *column);
        });
    add("DELETE", QStringLiteral("tasks/columns/<column>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString id = param(request, "column");
            QString boardId;
            QString owner;
            if (!s.column(id, &boardId) || !s.board(boardId, &owner) || owner != workspace)
                return notFound(QStringLiteral("Column"));
            // The reference is needed: value() would return a copy, and the removal would not
            // reach the store.
            QList<QJsonObject> &lists = s.columns[boardId];
            lists.removeIf([&](const QJsonObject &c) { return text(c, "id") == id; });
            // The board's last list has no neighbour to take its tasks, so they are deleted with
            // it. The reply then lacks moved_to, which is how a client can tell this case from the
            // one below.
            if (lists.isEmpty()) {
                s.tasks.removeIf([&](const QJsonObject &t) { return text(t, "column_id") == id; });
                return DevResponse::json({});
            }
            // The list's tasks go to the end of the first remaining list.
            const QString target = text(lists.first(), "id");
            // Read once, before any task moves, and then counted up. With three tasks in the
            // target and two arriving, the new positions are 3 and 4, after those already there.
            qsizetype next = s.tasksOfColumn(target).size();
            for (const QJsonObject &moved : s.tasksOfColumn(id))
                if (QJsonObject *task = s.task(text(moved, "id"))) {
                    task->insert(QStringLiteral("column_id"), target);
                    task->insert(QStringLiteral("position"), next++);
                }
            return DevResponse::json({{QStringLiteral("moved_to"), target}});
        });

    // ---- Labels ----
    add("GET", QStringLiteral("tasks/labels/"),
        [](TaskStore &s, const DevRequest &, const QString &workspace) {
            return listOf("labels", s.labels.value(workspace));
        });
    add("POST", QStringLiteral("tasks/labels/"),
        [](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QJsonObject body = request.json();
            if (text(body, "title").trimmed().isEmpty())
                return DevResponse::error(400, QStringLiteral("A label needs a title."));
            const QJsonObject label{
                {QStringLiteral("id"), newId()},
                {QStringLiteral("title"), text(body, "title").trimmed()},
                {QStringLiteral("color"),
                 body.value(QStringLiteral("color")).toString(QStringLiteral("#007AFF"))}};
            // operator[] creates the workspace's list if this is its first label.
            s.labels[workspace].append(label);
            return wrapped("label", label, 201);
        });
    add("PATCH", QStringLiteral("tasks/labels/<label>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString id = param(request, "label");
            // Iterates by reference so that the edit lands in the store. The loop returns at the
            // first match, so getting past it means that the id is not among this workspace's
            // labels.
            for (QJsonObject &label : s.labels[workspace]) {
                if (text(label, "id") != id)
                    continue;
                const QJsonObject body = request.json();
                for (const char *key : {"title", "color"})
                    if (body.contains(QLatin1String(key)))
                        label.insert(QLatin1String(key), body.value(QLatin1String(key)));
                return wrapped("label", label);
            }
            return notFound(QStringLiteral("Label"));
        });
    add("DELETE", QStringLiteral("tasks/labels/<label>/"),
        [param](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString id = param(request, "label");
            // removeIf returns how many entries it removed, so a count of 0 doubles as the test
            // for an unknown label.
            if (!s.labels[workspace].removeIf(
                    [&](const QJsonObject &label) { return text(label, "id") == id; }))
                return notFound(QStringLiteral("Label"));
            return DevResponse::json({});
        });

    // ---- People and the personal list ----
    add("GET", QStringLiteral("tasks/members/"),
        [](TaskStore &s, const DevRequest &request, const QString &workspace) {
            const QString project = request.queryValue(QStringLiteral("project_id"));
            const QList<QJsonObject> workspacePeople = s.workspacePeople.value(workspace);
            // With a project, "members" holds that project's people, and without one the whole
            // workspace. An unknown project gives an empty list, not an error. "workspace_members"
            // is the full workspace in both cases.
            const QList<QJsonObject> members =
                project.isEmpty() ? workspacePeople : s.projectPeople.value(project);
            QJsonArray m;
            for (const QJsonObject &entry : members)
                m.append(entry);
            QJsonArray w;
            for (const QJsonObject &entry : workspacePeople)
                w.append(entry);
            return DevResponse::json(
                {{QStringLiteral("members"), m}, {QStringLiteral("workspace_members"), w}});
        });
    add("GET", QStringLiteral("tasks/feed/"),
        [](TaskStore &s, const DevRequest &request, const QString &workspace) {
            QString tab = request.queryValue(QStringLiteral("tab"));
            if (tab.isEmpty())
                tab = QStringLiteral("mine");
            const QString project = request.queryValue(QStringLiteral("project_id"));
            const QString search = request.queryValue(QStringLiteral("q")).trimmed();
            QJsonObject counts;
            QList<QJsonObject> listed;
            // The three tabs are counted whichever one was asked for, but only the requested one
            // fills the list. A tab name outside these three gives the usual counts and an empty
            // list.
            for (const QString &name :
                 {QStringLiteral("mine"), QStringLiteral("following"), QStringLiteral("daily")}) {
                int count = 0;
                for (const QJsonObject &task : s.tasks) {
                    if (text(task, "_workspace") != workspace ||
                        (!project.isEmpty() && text(task, "project_id") != project) ||
                        !inTab(task, name))
                        continue;
                    // Counted before the search is applied, so the tab numbers follow the project
                    // filter but not the search text. With five assigned tasks, two of them
                    // matching q, "mine" is 5 while total_count is 2.
                    ++count;
                    if (name == tab && (search.isEmpty() ||
                                        text(task, "title").contains(search, Qt::CaseInsensitive)))
                        listed.append(task);
                }
                counts.insert(name, count);
            }
            // Sorts the collected copies, so the order of the tasks in the store stays as it is.
            sortFeed(listed, request.queryValue(QStringLiteral("sort")));
            // The matching tasks go out in one reply without being cut into pages, so total_count
            // equals the length of "tasks".
            return DevResponse::json(
                {{QStringLiteral("tasks"), summaries(listed)},
                 {QStringLiteral("tab"), tab},
                 {QStringLiteral("counts"), counts},
                 {QStringLiteral("pagination"),
                  QJsonObject{{QStringLiteral("total_count"), listed.size()}}}});
        });
}

} // namespace vesk::dev
