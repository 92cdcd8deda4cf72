#pragma once

#include "task_wire_enums.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The body of a new task as the create-task form fills it. The board is held for the form
// but never sent: the list names it.
struct TaskCreateRequest
{
    QString title{};
    QString projectId{};
    std::optional<QString> boardId{};
    std::optional<QString> columnId{};
    QStringList assigneeIds{};
    QString description{};
    TaskPriority priority = TaskPriority::medium;
    // A calendar date, "YYYY-MM-DD".
    std::optional<QString> dueDate{};
    QStringList labelIds{};

    // Title and description trimmed; "column_id" and "description" only when not empty,
    // "due_date" only when set; recurrence, mentions and the Zendaril mirror at their
    // defaults.
    QJsonObject toJson() const;
    // The same object as the text sent, its keys in the server's documented order: "title",
    // "project_id", "column_id", "assignee_ids", "description", "priority", "due_date", the
    // four recurrence keys, "label_ids", "mentioned_user_ids", "sync_to_zendaril". (A
    // QJsonObject writes its keys sorted.)
    QByteArray toBody() const;

    friend bool operator==(const TaskCreateRequest &, const TaskCreateRequest &) = default;
};

} // namespace vesk
