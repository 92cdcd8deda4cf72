#include "task_create_request.h"

#include "task_fields.h"

#include <QJsonArray>

namespace vesk {

QJsonObject TaskCreateRequest::toJson() const
{
    QJsonObject json{{QStringLiteral("title"), title.trimmed()},
                     {QStringLiteral("project_id"), projectId},
                     {QStringLiteral("assignee_ids"), TaskFields::writeTexts(assigneeIds)},
                     {QStringLiteral("priority"), TaskWire::priorityWord(priority)},
                     {QStringLiteral("recurrence_type"), QStringLiteral("none")},
                     {QStringLiteral("recurrence_interval"), 1},
                     {QStringLiteral("recurrence_days_of_week"), QJsonArray()},
                     {QStringLiteral("recurrence_end_type"), QStringLiteral("never")},
                     {QStringLiteral("label_ids"), TaskFields::writeTexts(labelIds)},
                     {QStringLiteral("mentioned_user_ids"), QJsonArray()},
                     {QStringLiteral("sync_to_zendaril"), false}};
    if (columnId && !columnId->isEmpty())
        json.insert(QStringLiteral("column_id"), *columnId);
    const QString trimmedDescription = description.trimmed();
    if (!trimmedDescription.isEmpty())
        json.insert(QStringLiteral("description"), trimmedDescription);
    if (dueDate)
        json.insert(QStringLiteral("due_date"), *dueDate);
    return json;
}

} // namespace vesk
