/*
 * Converts one entry of a task's checklist from and to JSON. Who ticked it and when are separate
 * optional members, read independently of the done flag.
 */
#include "task_checklist_item.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskChecklistItem TaskChecklistItem::fromJson(const QJsonObject &json)
{
    TaskChecklistItem item;
    item.id = F::textOr(json, "id");
    item.title = F::textOr(json, "title");
    item.isDone = F::isTrue(json, "is_done");
    item.position = F::integerOr(json, "position", 0);
    // No user is made up when the key holds no object, so an entry can be done without a known
    // person.
    item.doneBy = F::recordIfObject<TaskUser>(json, "done_by");
    item.doneAt = F::date(json, "done_at");
    return item;
}

QJsonObject TaskChecklistItem::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("is_done"), isDone},
                     {QStringLiteral("position"), position}};
    // The person and the date are each written only when present, so either key can stand without
    // the other.
    if (doneBy)
        json.insert(QStringLiteral("done_by"), doneBy->toJson());
    if (doneAt)
        json.insert(QStringLiteral("done_at"), F::writeDate(doneAt));
    return json;
}

} // namespace vesk
