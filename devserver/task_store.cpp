/*
 * Builds a small in-memory task database out of JSON objects and answers lookups on it. The
 * seeding code fills maps of boards, labels and people keyed by workspace id, columns keyed by
 * board id and project members keyed by project id, while tasks sit in one flat list and point to
 * their board and column by id. Single-entry lookups return pointers into those containers, so a
 * caller's edit changes the store itself. The functions that shape output work on copies and
 * compute checklist, comment, attachment and task counts at call time, so those counts cannot
 * drift from the data. Order within a column comes from each task's "position", which can be
 * rewritten as a gapless sequence.
 */
#include "devserver/task_store.h"

#include "devserver/workspace_store.h"

#include <QJsonArray>

#include <algorithm>

namespace vesk::dev {

namespace {

// Decodes as UTF-8 because several seed titles and names are Persian; a Latin-1 conversion would
// garble them.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The one name fills both "name" and "display_name", and the handle is the username with "@" in
// front, so "sara" gives "@sara". Avatars are explicit nulls, which keeps the keys present in the
// JSON.
QJsonObject person(const char *id, const char *name, const char *username)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("name"), s(name)},
            {QStringLiteral("display_name"), s(name)},
            {QStringLiteral("username"), s(username)},
            {QStringLiteral("username_handle"), QStringLiteral("@") + s(username)},
            {QStringLiteral("avatar"), QJsonValue::Null},
            {QStringLiteral("avatar_url"), QJsonValue::Null}};
}

// Also the default assignee and creator of every task that seedTask builds.
QJsonObject sara()
{
    return person(WorkspaceStore::kDemoUserId, "سارا احمدی", "sara");
}

QJsonObject reza()
{
    return person(WorkspaceStore::kRezaId, "رضا کریمی", "reza");
}

QJsonObject maryam()
{
    return person(WorkspaceStore::kMaryamId, "Maryam Sadeghi", "maryam");
}

// Tasks embed this whole object rather than a label id, so a later change to an entry in the
// store's label list does not reach the copies held by tasks.
QJsonObject label(const char *id, const char *title, const char *color)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("title"), s(title)},
            {QStringLiteral("color"), s(color)}};
}

// The two flags are positional and default to false, so a cancelled column has to pass false for
// done first, as the last column of the website board does.
QJsonObject seedColumn(const char *id, const char *title, int position, const char *color,
                       const char *icon, bool done = false, bool cancelled = false)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("title"), s(title)},
            {QStringLiteral("position"), position},
            {QStringLiteral("is_done_column"), done},
            {QStringLiteral("is_cancelled_column"), cancelled},
            {QStringLiteral("color"), s(color)},
            {QStringLiteral("icon"), s(icon)}};
}

// Holds no column list and no task counts; boardWithColumns adds both when a board is sent out.
QJsonObject seedBoard(const char *id, const char *title, const char *projectId,
                      const char *projectTitle, const char *color, int position)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("title"), s(title)},
            {QStringLiteral("description"), QString()},
            {QStringLiteral("color"), s(color)},
            {QStringLiteral("position"), position},
            {QStringLiteral("status"), QStringLiteral("active")},
            {QStringLiteral("project_id"), s(projectId)},
            {QStringLiteral("project_title"), s(projectTitle)},
            {QStringLiteral("zendaril_sync_enabled"), false},
            {QStringLiteral("created_at"), QStringLiteral("2024-02-01T08:00:00.000000Z")},
            {QStringLiteral("updated_at"), QStringLiteral("2024-03-01T08:00:00.000000Z")}};
}

// Gives a task its full set of common keys with neutral defaults, so the demo code only overrides
// what differs. Status and column are independent arguments and nothing here ties them together: a
// caller must pass a matching pair, such as the done column with "done". The "_workspace" entry
// records which workspace owns the task and is stripped again by detail.
QJsonObject seedTask(const char *id, const char *title, const char *boardId, const char *columnId,
                     const char *projectId, int position, const char *status, const char *priority)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("title"), s(title)},
            {QStringLiteral("board_id"), s(boardId)},
            {QStringLiteral("column_id"), s(columnId)},
            {QStringLiteral("project_id"), s(projectId)},
            {QStringLiteral("parent_id"), QJsonValue::Null},
            {QStringLiteral("assignees"), QJsonArray{sara()}},
            {QStringLiteral("created_by"), sara()},
            {QStringLiteral("mentioned_users"), QJsonArray()},
            {QStringLiteral("mentioned_user_ids"), QJsonArray()},
            {QStringLiteral("priority"), s(priority)},
            {QStringLiteral("status"), s(status)},
            {QStringLiteral("is_pinned"), false},
            {QStringLiteral("start_date"), QJsonValue::Null},
            {QStringLiteral("start_time"), QJsonValue::Null},
            {QStringLiteral("due_date"), QJsonValue::Null},
            {QStringLiteral("due_time"), QJsonValue::Null},
            {QStringLiteral("recurrence_type"), QStringLiteral("none")},
            {QStringLiteral("recurrence_interval"), 1},
            {QStringLiteral("recurrence_days_of_week"), QJsonArray()},
            {QStringLiteral("recurrence_end_type"), QStringLiteral("never")},
            {QStringLiteral("position"), position},
            {QStringLiteral("created_at"), QStringLiteral("2024-03-01T09:30:00.123456Z")},
            {QStringLiteral("updated_at"), QStringLiteral("2024-03-02T10:00:00.000000Z")},
            {QStringLiteral("labels"), QJsonArray()},
            {QStringLiteral("can_edit"), true},
            {QStringLiteral("can_delete"), true},
            {QStringLiteral("can_change_status"), true},
            {QStringLiteral("description"), QString()},
            {QStringLiteral("checklist"), QJsonArray()},
            {QStringLiteral("comments"), QJsonArray()},
            {QStringLiteral("attachments"), QJsonArray()},
            {QStringLiteral("viewers"), QJsonArray()},
            {QStringLiteral("activities"), QJsonArray()},
            {QStringLiteral("views_count"), 0},
            {QStringLiteral("_workspace"), s(WorkspaceStore::kOwnWorkspaceId)}};
}

// JSON numbers are read as doubles, and a missing or non-numeric position reads as 0, so such a
// task sorts alongside the first ones.
qint64 positionOf(const QJsonObject &task)
{
    return qint64(task.value(QStringLiteral("position")).toDouble());
}

} // namespace

// Returns by value, so each call gives a fresh store with the same fixed ids and timestamps, and
// changes to one store do not show in another.
TaskStore TaskStore::demo()
{
    TaskStore store;
    const QString own = s(WorkspaceStore::kOwnWorkspaceId);
    store.boards[own] = {
        seedBoard(kWebsiteBoardId, "وب‌سایت", WorkspaceStore::kWebsiteProjectId, "Website",
                  "#5856D6", 0),
        seedBoard(kAppBoardId, "App", WorkspaceStore::kAppProjectId, "App", "#34C759", 1)};
    // Columns are keyed by board id, not by workspace; the workspace of a column is found through
    // its board.
    store.columns[s(kWebsiteBoardId)] = {
        seedColumn(kTodoColumnId, "برای انجام", 0, "#8E8E93", "widget"),
        seedColumn(kDoingColumnId, "در حال انجام", 1, "#007AFF", "play"),
        seedColumn(kDoneColumnId, "انجام شد", 2, "#34C759", "check", true),
        seedColumn(kCancelledColumnId, "لغو شد", 3, "#FF3B30", "close", false, true)};
    store.columns[s(kAppBoardId)] = {
        seedColumn(kBacklogColumnId, "Backlog", 0, "#8E8E93", "widget"),
        seedColumn("c01a0000-0000-4000-8000-000000000012", "Doing", 1, "#007AFF", "play")};
    store.labels[own] = {label(kUrgentLabelId, "فوری", "#FF3B30"),
                         label(kDesignLabelId, "Design", "#AF52DE")};
    // The workspace list is the full set of people, while each project list is a subset: reza is
    // only in the website project and maryam only in the app one.
    store.workspacePeople[own] = {sara(), reza(), maryam()};
    store.projectPeople[s(WorkspaceStore::kWebsiteProjectId)] = {sara(), reza()};
    store.projectPeople[s(WorkspaceStore::kAppProjectId)] = {sara(), maryam()};

    // This task fills every nested list, so it exercises all the counts and fields that detail
    // produces.
    QJsonObject design = seedTask(kDesignTaskId, "طراحی صفحهٔ اصلی", kWebsiteBoardId, kTodoColumnId,
                                  WorkspaceStore::kWebsiteProjectId, 0, "todo", "high");
    design.insert(QStringLiteral("description"),
                  QStringLiteral("Hero, pricing and the footer, in both languages."));
    // Inserting under an existing key replaces the value, so this drops the default single
    // assignee instead of adding to it.
    design.insert(QStringLiteral("assignees"), QJsonArray{sara(), reza()});
    design.insert(QStringLiteral("mentioned_users"), QJsonArray{maryam()});
    // Repeats the ids of "mentioned_users"; the two lists are stored separately and have to be
    // changed together.
    design.insert(QStringLiteral("mentioned_user_ids"), QJsonArray{s(WorkspaceStore::kMaryamId)});
    design.insert(QStringLiteral("due_date"), QStringLiteral("2024-03-20"));
    design.insert(QStringLiteral("due_time"), QStringLiteral("17:00"));
    design.insert(QStringLiteral("labels"), QJsonArray{label(kUrgentLabelId, "فوری", "#FF3B30"),
                                                       label(kDesignLabelId, "Design", "#AF52DE")});
    // One finished and one open item make detail report a "checklist_total" of 2 and a
    // "checklist_done" of 1. Only the finished item carries "done_by" and "done_at".
    design.insert(QStringLiteral("checklist"),
                  QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("ck-1")},
                                         {QStringLiteral("title"), QStringLiteral("Wireframe")},
                                         {QStringLiteral("is_done"), true},
                                         {QStringLiteral("position"), 0},
                                         {QStringLiteral("done_by"), sara()},
                                         {QStringLiteral("done_at"),
                                          QStringLiteral("2024-03-03T11:00:00.250000Z")}},
                             QJsonObject{{QStringLiteral("id"), QStringLiteral("ck-2")},
                                         {QStringLiteral("title"), QStringLiteral("Colours")},
                                         {QStringLiteral("is_done"), false},
                                         {QStringLiteral("position"), 1}}});
    // The same attachment object is used on the task and on the second comment, but
    // "attachment_count" looks only at the task's own list and so comes out as 1.
    const QJsonObject file{
        {QStringLiteral("id"), QStringLiteral("att-1")},
        {QStringLiteral("file_name"), QStringLiteral("brief.pdf")},
        {QStringLiteral("file_url"), QStringLiteral("/media/tasks/brief.pdf")},
        {QStringLiteral("mime_type"), QStringLiteral("application/pdf")},
        {QStringLiteral("file_size"), 48213},
        {QStringLiteral("uploaded_by"), reza()},
        {QStringLiteral("created_at"), QStringLiteral("2024-03-02T08:15:00.000000Z")}};
    design.insert(QStringLiteral("attachments"), QJsonArray{file});
    // Kept in a variable because the reply below quotes its body.
    const QJsonObject firstComment{
        {QStringLiteral("id"), QStringLiteral("cm-1")},
        {QStringLiteral("body"), QStringLiteral("نسخهٔ اول آماده است.")},
        {QStringLiteral("author"), reza()},
        {QStringLiteral("mentioned_users"), QJsonArray()},
        {QStringLiteral("attachments"), QJsonArray()},
        {QStringLiteral("created_at"), QStringLiteral("2024-03-02T09:00:00.000000Z")},
        {QStringLiteral("can_delete"), false}};
    // The reply holds a shortened copy of the first comment under "reply_to", not a live
    // reference, so editing the first comment would leave the quote as it was.
    design.insert(
        QStringLiteral("comments"),
        QJsonArray{
            firstComment,
            QJsonObject{
                {QStringLiteral("id"), QStringLiteral("cm-2")},
                {QStringLiteral("body"), QStringLiteral("Looks good, thanks!")},
                {QStringLiteral("author"), sara()},
                {QStringLiteral("reply_to"),
                 QJsonObject{{QStringLiteral("id"), QStringLiteral("cm-1")},
                             {QStringLiteral("body"), firstComment.value(QStringLiteral("body"))},
                             {QStringLiteral("author"), reza()}}},
                {QStringLiteral("mentioned_users"), QJsonArray{reza()}},
                {QStringLiteral("attachments"), QJsonArray{file}},
                {QStringLiteral("created_at"), QStringLiteral("2024-03-02T09:05:00.000000Z")},
                {QStringLiteral("can_delete"), true}}});
    // A viewer is an ordinary person object with the time of viewing added.
    QJsonObject viewer = maryam();
    viewer.insert(QStringLiteral("viewed_at"), QStringLiteral("2024-03-02T12:00:00.000000Z"));
    design.insert(QStringLiteral("viewers"), QJsonArray{viewer});
    // Stored as plain data and not derived from "viewers", which has just one entry here.
    design.insert(QStringLiteral("views_count"), 3);
    // The entries agree with the task's other fields: the first has the task's creation time, and
    // the second ends at "high", the priority the task was seeded with.
    design.insert(
        QStringLiteral("activities"),
        QJsonArray{
            QJsonObject{
                {QStringLiteral("id"), QStringLiteral("ac-1")},
                {QStringLiteral("task_id"), s(kDesignTaskId)},
                {QStringLiteral("user"), sara()},
                {QStringLiteral("activity_type"), QStringLiteral("created")},
                {QStringLiteral("message"), QStringLiteral("created the task")},
                {QStringLiteral("old_value"), QString()},
                {QStringLiteral("new_value"), QString()},
                {QStringLiteral("metadata"), QJsonObject()},
                {QStringLiteral("created_at"), QStringLiteral("2024-03-01T09:30:00.123456Z")}},
            QJsonObject{
                {QStringLiteral("id"), QStringLiteral("ac-2")},
                {QStringLiteral("task_id"), s(kDesignTaskId)},
                {QStringLiteral("user"), reza()},
                {QStringLiteral("activity_type"), QStringLiteral("priority_changed")},
                {QStringLiteral("message"), QStringLiteral("changed the priority")},
                {QStringLiteral("old_value"), QStringLiteral("medium")},
                {QStringLiteral("new_value"), QStringLiteral("high")},
                {QStringLiteral("metadata"),
                 QJsonObject{{QStringLiteral("field"), QStringLiteral("priority")}}},
                {QStringLiteral("created_at"), QStringLiteral("2024-03-02T07:00:00.000000Z")}}});
    // The list takes a copy, so the task must be complete by now; later changes to the local
    // object would not reach the store.
    store.tasks.append(design);

    // Position is 0 again because positions count within a column, not across the board.
    QJsonObject copy =
        seedTask(kCopyTaskId, "Write the pricing copy", kWebsiteBoardId, kDoingColumnId,
                 WorkspaceStore::kWebsiteProjectId, 0, "in_progress", "medium");
    copy.insert(QStringLiteral("assignees"), QJsonArray{reza()});
    copy.insert(QStringLiteral("due_date"), QStringLiteral("2024-03-25"));
    store.tasks.append(copy);

    QJsonObject done = seedTask(kDoneTaskId, "خرید دامنه", kWebsiteBoardId, kDoneColumnId,
                                WorkspaceStore::kWebsiteProjectId, 0, "done", "low");
    // Only this demo task has "completed_at"; on the others the key is absent rather than null.
    done.insert(QStringLiteral("completed_at"), QStringLiteral("2024-03-04T16:45:10.500000Z"));
    store.tasks.append(done);

    QJsonObject app = seedTask(kAppTaskId, "Sign-in screen", kAppBoardId, kBacklogColumnId,
                               WorkspaceStore::kAppProjectId, 0, "todo", "urgent");
    app.insert(QStringLiteral("assignees"), QJsonArray{sara(), maryam()});
    app.insert(QStringLiteral("labels"), QJsonArray{label(kUrgentLabelId, "فوری", "#FF3B30")});
    store.tasks.append(app);
    return store;
}

// Scans the list and returns the first match, or null if there is none. The pointer aims into the
// task list, so it must not be kept across adding or removing tasks. The workspace is not checked
// here; a caller that needs that must compare "_workspace" itself.
QJsonObject *TaskStore::task(const QString &id)
{
    for (QJsonObject &entry : tasks)
        if (entry.value(QStringLiteral("id")).toString() == id)
            return &entry;
    return nullptr;
}

// Searches the boards of all workspaces and reports the owner through workspaceId, so the caller
// can reject a board from elsewhere. On a miss it returns null and leaves workspaceId untouched.
QJsonObject *TaskStore::board(const QString &id, QString *workspaceId)
{
    for (auto it = boards.begin(); it != boards.end(); ++it)
        for (QJsonObject &entry : it.value())
            if (entry.value(QStringLiteral("id")).toString() == id) {
                // The out parameter is optional; the map key is the only place the owner is
                // recorded, since board objects do not carry it.
                if (workspaceId)
                    *workspaceId = it.key();
                return &entry;
            }
    return nullptr;
}

// Works like board, but the key handed back is the board id, which can be passed to board to learn
// the workspace.
QJsonObject *TaskStore::column(const QString &id, QString *boardId)
{
    for (auto it = columns.begin(); it != columns.end(); ++it)
        for (QJsonObject &entry : it.value())
            if (entry.value(QStringLiteral("id")).toString() == id) {
                if (boardId)
                    *boardId = it.key();
                return &entry;
            }
    return nullptr;
}

// Works on a copy, so neither the removal nor the added counts touch the stored task. A missing
// list reads as an empty array and counts as 0.
QJsonObject TaskStore::detail(const QJsonObject &task)
{
    QJsonObject copy = task;
    // Internal bookkeeping that must not appear in what callers send out.
    copy.remove(QStringLiteral("_workspace"));
    const QJsonArray checklist = copy.value(QStringLiteral("checklist")).toArray();
    qint64 done = 0;
    for (const QJsonValue &item : checklist)
        done += item.toObject().value(QStringLiteral("is_done")).toBool() ? 1 : 0;
    copy.insert(QStringLiteral("checklist_total"), checklist.size());
    copy.insert(QStringLiteral("checklist_done"), done);
    copy.insert(QStringLiteral("comment_count"),
                copy.value(QStringLiteral("comments")).toArray().size());
    copy.insert(QStringLiteral("attachment_count"),
                copy.value(QStringLiteral("attachments")).toArray().size());
    return copy;
}

// Goes through detail first because the counts are computed from the lists; removing the lists
// earlier would turn them all into 0. Fields such as labels, assignees and "views_count" stay.
QJsonObject TaskStore::summary(const QJsonObject &task)
{
    QJsonObject copy = detail(task);
    for (const char *list : {"checklist", "comments", "attachments", "viewers", "activities"})
        copy.remove(QLatin1String(list));
    return copy;
}

// For the website demo board this gives a "task_count" of 3 and an "open_task_count" of 2, with
// column counts of 1, 1, 1 and 0.
QJsonObject TaskStore::boardWithColumns(const QJsonObject &board) const
{
    QJsonObject copy = board;
    const QString id = board.value(QStringLiteral("id")).toString();
    QJsonArray list;
    // A board id with no entry yields an empty list, so "columns" is still present as an empty
    // array. Columns come out in stored order; their "position" is not used for sorting.
    for (const QJsonObject &entry : columns.value(id)) {
        QJsonObject counted = entry;
        counted.insert(QStringLiteral("task_count"),
                       tasksOfColumn(entry.value(QStringLiteral("id")).toString()).size());
        list.append(counted);
    }
    qint64 total = 0;
    qint64 open = 0;
    // Totals go by "board_id" while the column counts go by "column_id", so a task whose column is
    // not on this board still counts here.
    for (const QJsonObject &entry : tasks) {
        if (entry.value(QStringLiteral("board_id")).toString() != id)
            continue;
        ++total;
        // Openness is decided by the task's status, not by the flags of its column, and a task
        // without a status counts as open.
        const QString status = entry.value(QStringLiteral("status")).toString();
        if (status != QLatin1String("done") && status != QLatin1String("cancelled"))
            ++open;
    }
    copy.insert(QStringLiteral("columns"), list);
    copy.insert(QStringLiteral("task_count"), total);
    copy.insert(QStringLiteral("open_task_count"), open);
    return copy;
}

// Returns copies, so changing them does not change the store. An unknown column gives an empty
// list.
QList<QJsonObject> TaskStore::tasksOfColumn(const QString &columnId) const
{
    QList<QJsonObject> list;
    for (const QJsonObject &entry : tasks)
        if (entry.value(QStringLiteral("column_id")).toString() == columnId)
            list.append(entry);
    // The sort is stable, so tasks with equal positions keep their order in the task list:
    // positions 1, 0, 0 give the two zeros in stored order, then the 1.
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return positionOf(a) < positionOf(b);
    });
    return list;
}

// Closes gaps and breaks ties while keeping the current order: positions 0, 2, 5 become 0, 1, 2. A
// task moved between columns needs its new "column_id" set before this call, or it is numbered
// with its old column.
void TaskStore::renumber(const QString &columnId)
{
    // The order is fixed in a separate list before any position is written, so the updates below
    // cannot disturb it.
    const QList<QJsonObject> ordered = tasksOfColumn(columnId);
    // The sorted entries are copies, so each one is looked up again by id to reach the stored
    // task. This relies on task ids being unique, since the lookup stops at the first match.
    for (qsizetype i = 0; i < ordered.size(); ++i)
        if (QJsonObject *entry = task(ordered.at(i).value(QStringLiteral("id")).toString()))
            entry->insert(QStringLiteral("position"), i);
}

} // namespace vesk::dev
