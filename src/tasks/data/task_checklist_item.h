/*
 * Holds one checklist entry as a plain value that goes to and from JSON.
 */
#pragma once

#include "core/records/timestamp.h"
#include "task_user.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// One entry of a task's checklist.
struct TaskChecklistItem
{
    QString id{};
    QString title{};
    bool isDone = false;
    qint64 position = 0;
    std::optional<TaskUser> doneBy{};
    std::optional<Timestamp> doneAt{};

    static TaskChecklistItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // Defaulted, so a member added above joins the comparison by itself.
    friend bool operator==(const TaskChecklistItem &, const TaskChecklistItem &) = default;
};

} // namespace vesk
