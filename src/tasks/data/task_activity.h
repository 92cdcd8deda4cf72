#pragma once

#include "core/records/timestamp.h"
#include "task_user.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// One entry of a task's history. What the keys of `metadata` mean is the server's.
struct TaskActivity
{
    QString id{};
    QString taskId{};
    std::optional<TaskUser> user{};
    QString activityType{};
    QString message{};
    QString oldValue{};
    QString newValue{};
    QJsonObject metadata{};
    std::optional<Timestamp> createdAt{};

    static TaskActivity fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const TaskActivity &, const TaskActivity &) = default;
};

} // namespace vesk
