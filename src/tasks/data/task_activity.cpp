/*
 * Converts a task history entry from a JSON object and back, using the same keys in both
 * directions. Reading goes through the TaskFields helpers; the optional user and creation date are
 * written only when they are set.
 */
#include "task_activity.h"

#include "task_fields.h"

namespace vesk {

namespace F = TaskFields;

TaskActivity TaskActivity::fromJson(const QJsonObject &json)
{
    TaskActivity a;
    a.id = F::textOr(json, "id");
    a.taskId = F::textOr(json, "task_id");
    a.user = F::recordIfObject<TaskUser>(json, "user");
    a.activityType = F::textOr(json, "activity_type");
    a.message = F::textOr(json, "message");
    a.oldValue = F::textOr(json, "old_value");
    a.newValue = F::textOr(json, "new_value");
    // Without a metadata object the field becomes an empty one, so toJson writes an object in
    // every case.
    a.metadata = F::objectIfAny(json, "metadata").value_or(QJsonObject());
    a.createdAt = F::date(json, "created_at");
    return a;
}

QJsonObject TaskActivity::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("task_id"), taskId},
                     {QStringLiteral("activity_type"), activityType},
                     {QStringLiteral("message"), message},
                     {QStringLiteral("old_value"), oldValue},
                     {QStringLiteral("new_value"), newValue},
                     {QStringLiteral("metadata"), metadata}};
    // An entry without a user leaves the key out instead of writing null.
    if (user)
        json.insert(QStringLiteral("user"), user->toJson());
    if (createdAt)
        json.insert(QStringLiteral("created_at"), F::writeDate(createdAt));
    return json;
}

} // namespace vesk
