/*
 * Reads and writes one list of a board as JSON, with a fallback for the plain fields and a real
 * absence for the icon and the task count.
 */
#include "task_board_column.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskBoardColumn TaskBoardColumn::fromJson(const QJsonObject &json)
{
    TaskBoardColumn c;
    c.id = F::textOr(json, "id");
    c.title = F::textOr(json, "title");
    c.position = F::integerOr(json, "position", 0);
    c.isDoneColumn = F::isTrue(json, "is_done_column");
    c.isCancelledColumn = F::isTrue(json, "is_cancelled_column");
    c.color = F::textOr(json, "color", c.color);
    c.icon = F::text(json, "icon");
    // No fallback is given, so a list without a count stays distinct from a list with a count of
    // 0.
    c.taskCount = F::integer(json, "task_count");
    return c;
}

QJsonObject TaskBoardColumn::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("position"), position},
                     {QStringLiteral("is_done_column"), isDoneColumn},
                     {QStringLiteral("is_cancelled_column"), isCancelledColumn},
                     {QStringLiteral("color"), color}};
    // An absent icon or count leaves its key out, where a board writes all its keys.
    if (icon)
        json.insert(QStringLiteral("icon"), *icon);
    if (taskCount)
        json.insert(QStringLiteral("task_count"), *taskCount);
    return json;
}

} // namespace vesk
