#include "task_members_response.h"

#include "task_fields.h"

namespace vesk {

TaskMembersResponse TaskMembersResponse::fromJson(const QJsonObject &json)
{
    return {TaskFields::records<TaskUser>(json, "members"),
            TaskFields::records<TaskUser>(json, "workspace_members")};
}

} // namespace vesk
