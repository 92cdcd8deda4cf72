/*
 * Turns a board into its JSON record and back, one field at a time, through the helpers of
 * TaskFields and TaskWire. The two directions must agree on the key names, because a board kept in
 * the task cache is written with toJson and later read back.
 */
#include "task_board.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskBoard TaskBoard::fromJson(const QJsonObject &json)
{
    TaskBoard b;
    b.id = F::textOr(json, "id");
    b.title = F::textOr(json, "title");
    b.description = F::textOr(json, "description");
    // The struct's own default is handed in as the fallback, so a record without a colour keeps
    // "#5856D6".
    b.color = F::textOr(json, "color", b.color);
    b.position = F::integerOr(json, "position", 0);
    b.status = TaskWire::boardStatus(json.value(QLatin1String("status")));
    b.projectId = F::text(json, "project_id");
    b.projectTitle = F::textOr(json, "project_title");
    b.zendarilSyncEnabled = F::isTrue(json, "zendaril_sync_enabled");
    b.createdAt = F::date(json, "created_at");
    b.updatedAt = F::date(json, "updated_at");
    b.taskCount = F::integerOr(json, "task_count", 0);
    b.openTaskCount = F::integerOr(json, "open_task_count", 0);
    b.columns = F::records<TaskBoardColumn>(json, "columns");
    return b;
}

QJsonObject TaskBoard::toJson() const
{
    // An absent project id or date goes through writeText or writeDate instead of being skipped,
    // which keeps its key in the record.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("description"), description},
            {QStringLiteral("color"), color},
            {QStringLiteral("position"), position},
            {QStringLiteral("status"), TaskWire::boardStatusWord(status)},
            {QStringLiteral("project_id"), F::writeText(projectId)},
            {QStringLiteral("project_title"), projectTitle},
            {QStringLiteral("zendaril_sync_enabled"), zendarilSyncEnabled},
            {QStringLiteral("created_at"), F::writeDate(createdAt)},
            {QStringLiteral("updated_at"), F::writeDate(updatedAt)},
            {QStringLiteral("task_count"), taskCount},
            {QStringLiteral("open_task_count"), openTaskCount},
            {QStringLiteral("columns"), F::toArray(columns)}};
}

// Only the lists are exchanged: taskCount and openTaskCount keep their old values, and the board
// this is called on stays as it was.
TaskBoard TaskBoard::copyWithColumns(const QList<TaskBoardColumn> &newColumns) const
{
    TaskBoard copy = *this;
    copy.columns = newColumns;
    return copy;
}

} // namespace vesk
