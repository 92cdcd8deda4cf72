#pragma once

#include "core/records/timestamp.h"
#include "task_user.h"

#include <QJsonObject>

#include <optional>

namespace vesk {

// A person who viewed the task: the person's keys stand at the top level of the object.
struct TaskViewer
{
    TaskUser user{};
    std::optional<Timestamp> viewedAt{};

    static TaskViewer fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const TaskViewer &, const TaskViewer &) = default;
};

} // namespace vesk
