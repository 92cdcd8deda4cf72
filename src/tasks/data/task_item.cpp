/*
 * Reads a task from JSON, writes it back and makes changed copies. fromJson() reads the plain keys
 * and the lists first and the counts last, because a count that was not sent is worked out from a
 * list already read. toJson() uses the keys that fromJson() tries first, so its output can be read
 * again; an absent value is written as null or left out, and both read back as absent. copyWith()
 * lays the given changes over a copy and keeps the rest.
 */
#include "task_item.h"

#include "task_fields.h"

#include <algorithm>

namespace vesk {

namespace F = TaskFields;

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The server's count when it sent one, else the length the list gives, else 0.
template <typename Entry>
qint64 countOr(const QJsonObject &json, const char *name, const std::optional<QList<Entry>> &list)
{
    // A sent count wins even when it differs from the list: with "comment_count" 12 and three
    // comments in the list, the result is 12. Null counts as not sent, and another kind throws.
    if (const auto count = F::integer(json, name))
        return *count;
    return list ? list->size() : 0;
}

template <typename T> void apply(T &member, const std::optional<T> &change)
{
    if (change)
        member = *change;
}

// Taken when the member and the change are optionals of the same type. An absent change keeps the
// old value, so this overload can set a member but never empty it.
template <typename T> void apply(std::optional<T> &member, const std::optional<T> &change)
{
    if (change)
        member = change;
}

} // namespace

// Texts, dates and single people are read leniently, but a list, an integer or "is_pinned" of the
// wrong kind throws and no task comes back.
TaskItem TaskItem::fromJson(const QJsonObject &json)
{
    TaskItem t;
    t.id = F::textOr(json, "id");
    t.title = F::textOr(json, "title");
    // Never absent: a missing board id reads as an empty text, unlike the optional column and
    // project ids.
    t.boardId = F::textOr(json, "board_id");
    t.boardTitle = F::text(json, "board_title");
    t.columnId = F::text(json, "column_id");
    t.columnTitle = F::text(json, "column_title");
    // The title is looked for under "column_title", then "column_name", then as the "title" inside
    // a "column" object. An empty text counts as found and ends the search.
    if (!t.columnTitle)
        t.columnTitle = F::text(json, "column_name");
    if (!t.columnTitle) {
        if (const auto column = F::objectIfAny(json, "column"))
            t.columnTitle = F::text(*column, "title");
    }
    t.projectId = F::text(json, "project_id");
    t.parentId = F::text(json, "parent_id");
    t.assignees = F::records<TaskUser>(json, "assignees");
    // A "created_by" that is there but no object names nobody; "creator" stands in only for
    // a missing one.
    const QJsonValue createdBy = json.value(key("created_by"));
    t.createdBy = createdBy.isUndefined() || createdBy.isNull()
                      ? F::recordIfObject<TaskUser>(json, "creator")
                      : F::recordIfObject<TaskUser>(json, "created_by");
    t.mentionedUsers = F::records<TaskUser>(json, "mentioned_users");
    t.mentionedUserIds = F::texts(json, "mentioned_user_ids");
    t.priority = TaskWire::priority(json.value(key("priority")));
    t.status = TaskWire::status(json.value(key("status")));
    t.isPinned = F::strictBoolean(json, "is_pinned", false);
    t.startDate = F::text(json, "start_date");
    t.startTime = F::text(json, "start_time");
    t.dueDate = F::text(json, "due_date");
    t.dueTime = F::text(json, "due_time");
    t.recurrenceType = TaskWire::recurrenceType(json.value(key("recurrence_type")));
    t.recurrenceInterval = F::integerOr(json, "recurrence_interval", 1);
    t.recurrenceDaysOfWeek = F::integers(json, "recurrence_days_of_week");
    t.recurrenceEndType = TaskWire::recurrenceEndType(json.value(key("recurrence_end_type")));
    t.recurrenceCount = F::integer(json, "recurrence_count");
    t.recurrenceUntilDate = F::text(json, "recurrence_until_date");
    t.recurrenceCreatedCount = F::integerOr(json, "recurrence_created_count", 0);
    t.recurrenceNextDate = F::text(json, "recurrence_next_date");
    t.recurrenceParentId = F::text(json, "recurrence_parent_id");
    t.position = F::integerOr(json, "position", 0);
    t.completedAt = F::date(json, "completed_at");
    t.createdAt = F::date(json, "created_at");
    t.updatedAt = F::date(json, "updated_at");
    t.zendarilReportId = F::integer(json, "zendaril_report_id");
    t.zendarilSyncedAt = F::date(json, "zendaril_synced_at");
    t.labels = F::records<TaskLabel>(json, "labels");
    // Rights that are not sent differ: editing and changing the status count as allowed, while
    // "can_delete" stays absent, so callers can tell it from a refusal.
    t.canEdit = F::unlessFalse(json, "can_edit");
    t.canDelete = F::booleanIfAny(json, "can_delete");
    t.canChangeStatus = F::unlessFalse(json, "can_change_status");
    t.description = F::text(json, "description");
    t.checklist = F::optionalRecords<TaskChecklistItem>(json, "checklist");
    t.comments = F::optionalRecords<TaskComment>(json, "comments");
    t.attachments = F::optionalRecords<TaskAttachment>(json, "attachments");
    t.viewers = F::optionalRecords<TaskViewer>(json, "viewers");
    t.activities = F::optionalRecords<TaskActivity>(json, "activities");
    // Listed tasks carry the server's counts and no lists; a cached detail may carry lists
    // and no counts: either way the numbers shown are right.
    t.checklistTotal = countOr(json, "checklist_total", t.checklist);
    // The list's length would count open entries too, so this count has its own rule. Without a
    // sent number, three entries of which two are done give 2; without a list the member keeps its
    // default.
    if (const auto done = F::integer(json, "checklist_done"))
        t.checklistDone = *done;
    else if (t.checklist)
        t.checklistDone = std::count_if(t.checklist->cbegin(), t.checklist->cend(),
                                        [](const TaskChecklistItem &i) { return i.isDone; });
    t.commentCount = countOr(json, "comment_count", t.comments);
    t.attachmentCount = countOr(json, "attachment_count", t.attachments);
    // Not worked out from a list like the counts above: a missing number gives 0 even when viewers
    // were sent.
    t.viewsCount = F::integerOr(json, "views_count", 0);
    return t;
}

QJsonObject TaskItem::toJson() const
{
    // The keys in this block are written for every task, with null for absent values; those
    // inserted one by one further down depend on their member being set.
    QJsonObject json{
        {key("id"), id},
        {key("title"), title},
        {key("board_id"), boardId},
        {key("column_id"), F::writeText(columnId)},
        {key("project_id"), F::writeText(projectId)},
        {key("parent_id"), F::writeText(parentId)},
        {key("assignees"), F::toArray(assignees)},
        {key("mentioned_users"), F::toArray(mentionedUsers)},
        {key("mentioned_user_ids"), F::writeTexts(mentionedUserIds)},
        {key("priority"), TaskWire::priorityWord(priority)},
        {key("status"), TaskWire::statusWord(status)},
        {key("is_pinned"), isPinned},
        {key("start_date"), F::writeText(startDate)},
        {key("start_time"), F::writeText(startTime)},
        {key("due_date"), F::writeText(dueDate)},
        {key("due_time"), F::writeText(dueTime)},
        {key("recurrence_type"), TaskWire::recurrenceTypeWord(recurrenceType)},
        {key("recurrence_interval"), recurrenceInterval},
        {key("recurrence_end_type"), TaskWire::recurrenceEndTypeWord(recurrenceEndType)},
        {key("recurrence_count"), F::writeInteger(recurrenceCount)},
        {key("recurrence_until_date"), F::writeText(recurrenceUntilDate)},
        {key("recurrence_created_count"), recurrenceCreatedCount},
        {key("recurrence_next_date"), F::writeText(recurrenceNextDate)},
        {key("recurrence_parent_id"), F::writeText(recurrenceParentId)},
        {key("position"), position},
        {key("checklist_total"), checklistTotal},
        {key("checklist_done"), checklistDone},
        {key("labels"), F::toArray(labels)},
        {key("can_edit"), canEdit},
        {key("can_change_status"), canChangeStatus},
        {key("comment_count"), commentCount},
        {key("attachment_count"), attachmentCount},
        {key("views_count"), viewsCount},
    };
    // F::toArray() calls toJson() on its elements, which plain numbers lack, so the days are added
    // by hand.
    QJsonArray days;
    for (qint64 day : recurrenceDaysOfWeek)
        days.append(day);
    json.insert(key("recurrence_days_of_week"), days);
    if (boardTitle)
        json.insert(key("board_title"), *boardTitle);
    if (columnTitle)
        json.insert(key("column_title"), *columnTitle);
    // Written as "created_by" even when it was read from "creator", so the next read finds it
    // under the first key.
    if (createdBy)
        json.insert(key("created_by"), createdBy->toJson());
    if (completedAt)
        json.insert(key("completed_at"), F::writeDate(completedAt));
    if (createdAt)
        json.insert(key("created_at"), F::writeDate(createdAt));
    if (updatedAt)
        json.insert(key("updated_at"), F::writeDate(updatedAt));
    if (zendarilReportId)
        json.insert(key("zendaril_report_id"), *zendarilReportId);
    if (zendarilSyncedAt)
        json.insert(key("zendaril_synced_at"), F::writeDate(zendarilSyncedAt));
    if (canDelete)
        json.insert(key("can_delete"), *canDelete);
    if (description)
        json.insert(key("description"), *description);
    // An empty list is still written, as [], so after the next read it is present and not taken
    // for a list that was never sent.
    if (checklist)
        json.insert(key("checklist"), F::toArray(*checklist));
    if (comments)
        json.insert(key("comments"), F::toArray(*comments));
    if (attachments)
        json.insert(key("attachments"), F::toArray(*attachments));
    if (viewers)
        json.insert(key("viewers"), F::toArray(*viewers));
    if (activities)
        json.insert(key("activities"), F::toArray(*activities));
    return json;
}

// The task itself stays as it is. Members without a line here, such as id, boardId and isPinned,
// are copied over and can't be changed this way.
TaskItem TaskItem::copyWith(const TaskItemChanges &c) const
{
    TaskItem t = *this;
    apply(t.title, c.title);
    apply(t.columnId, c.columnId);
    apply(t.columnTitle, c.columnTitle);
    apply(t.projectId, c.projectId);
    apply(t.assignees, c.assignees);
    apply(t.priority, c.priority);
    // Setting the status leaves completedAt and the column alone; they move only when the change
    // carries them too.
    apply(t.status, c.status);
    apply(t.startDate, c.startDate);
    apply(t.startTime, c.startTime);
    apply(t.dueDate, c.dueDate);
    apply(t.dueTime, c.dueTime);
    apply(t.recurrenceType, c.recurrenceType);
    apply(t.position, c.position);
    apply(t.completedAt, c.completedAt);
    apply(t.updatedAt, c.updatedAt);
    // Counts are not worked out again from the lists. A change that replaces the checklist must
    // also carry the new total and done numbers, or the copy keeps the old ones.
    apply(t.checklistTotal, c.checklistTotal);
    apply(t.checklistDone, c.checklistDone);
    apply(t.labels, c.labels);
    apply(t.description, c.description);
    apply(t.checklist, c.checklist);
    apply(t.comments, c.comments);
    apply(t.attachments, c.attachments);
    // The same holds here: a fourth comment in the list leaves the count at 3 unless the change
    // sets it to 4.
    apply(t.commentCount, c.commentCount);
    apply(t.attachmentCount, c.attachmentCount);
    return t;
}

} // namespace vesk
