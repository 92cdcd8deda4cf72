#pragma once

#include "task_user.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// The comment that a comment answers, as the answer carries it.
struct TaskCommentReply
{
    QString id{};
    QString body{};
    std::optional<TaskUser> author{};

    static TaskCommentReply fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const TaskCommentReply &, const TaskCommentReply &) = default;
};

} // namespace vesk
