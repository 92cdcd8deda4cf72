/*
 * Holds one comment with its author, the comment it answers, its mentions and its attachments, as
 * a value that goes to and from JSON.
 */
#pragma once

#include "core/records/timestamp.h"
#include "task_attachment.h"
#include "task_comment_reply.h"
#include "task_user.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// A report (comment) on a task.
struct TaskComment
{
    QString id{};
    QString body{};
    std::optional<TaskUser> author{};
    std::optional<TaskCommentReply> replyTo{};
    QList<TaskUser> mentionedUsers{};
    QList<TaskAttachment> attachments{};
    std::optional<Timestamp> createdAt{};
    // Stays false unless the JSON holds the boolean true.
    bool canDelete = false;

    static TaskComment fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const TaskComment &, const TaskComment &) = default;
};

} // namespace vesk
