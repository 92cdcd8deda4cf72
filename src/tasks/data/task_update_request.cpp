#include "task_update_request.h"

#include "task_fields.h"

namespace vesk {

QJsonObject TaskUpdateRequest::toJson() const
{
    QJsonObject json;
    if (title)
        json.insert(QStringLiteral("title"), *title);
    if (description)
        json.insert(QStringLiteral("description"), *description);
    if (projectId)
        json.insert(QStringLiteral("project_id"), *projectId);
    if (assigneeIds)
        json.insert(QStringLiteral("assignee_ids"), TaskFields::writeTexts(*assigneeIds));
    if (priority)
        json.insert(QStringLiteral("priority"), TaskWire::priorityWord(*priority));
    if (status)
        json.insert(QStringLiteral("status"), TaskWire::statusWord(*status));
    if (dueDate)
        json.insert(QStringLiteral("due_date"), *dueDate);
    else if (clearDueDate)
        json.insert(QStringLiteral("due_date"), QJsonValue::Null);
    if (labelIds)
        json.insert(QStringLiteral("label_ids"), TaskFields::writeTexts(*labelIds));
    return json;
}

} // namespace vesk
