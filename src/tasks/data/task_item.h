#pragma once

#include "core/records/timestamp.h"
#include "task_activity.h"
#include "task_attachment.h"
#include "task_checklist_item.h"
#include "task_comment.h"
#include "task_label.h"
#include "task_user.h"
#include "task_viewer.h"
#include "task_wire_enums.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

struct TaskItemChanges;

// A task as the task endpoints send it and the caches keep it. The five optional lists are
// absent when the reply did not carry them, which differs from an empty list; the date and
// time texts ("due_date", "start_time" …) are the server's own and pass through unchanged.
struct TaskItem
{
    QString id{};
    QString title{};
    QString boardId{};
    std::optional<QString> boardTitle{};
    std::optional<QString> columnId{};
    std::optional<QString> columnTitle{};
    std::optional<QString> projectId{};
    std::optional<QString> parentId{};
    QList<TaskUser> assignees{};
    std::optional<TaskUser> createdBy{};
    QList<TaskUser> mentionedUsers{};
    QStringList mentionedUserIds{};
    TaskPriority priority = TaskPriority::none;
    TaskStatus status = TaskStatus::todo;
    bool isPinned = false;
    std::optional<QString> startDate{};
    std::optional<QString> startTime{};
    std::optional<QString> dueDate{};
    std::optional<QString> dueTime{};
    TaskRecurrenceType recurrenceType = TaskRecurrenceType::none;
    qint64 recurrenceInterval = 1;
    QList<qint64> recurrenceDaysOfWeek{};
    TaskRecurrenceEndType recurrenceEndType = TaskRecurrenceEndType::never;
    std::optional<qint64> recurrenceCount{};
    std::optional<QString> recurrenceUntilDate{};
    qint64 recurrenceCreatedCount = 0;
    std::optional<QString> recurrenceNextDate{};
    std::optional<QString> recurrenceParentId{};
    qint64 position = 0;
    std::optional<Timestamp> completedAt{};
    std::optional<Timestamp> createdAt{};
    std::optional<Timestamp> updatedAt{};
    qint64 checklistTotal = 0;
    qint64 checklistDone = 0;
    std::optional<qint64> zendarilReportId{};
    std::optional<Timestamp> zendarilSyncedAt{};
    QList<TaskLabel> labels{};
    bool canEdit = true;
    // Unknown when the server does not say; the screens decide what unknown means.
    std::optional<bool> canDelete{};
    bool canChangeStatus = true;
    std::optional<QString> description{};
    std::optional<QList<TaskChecklistItem>> checklist{};
    std::optional<QList<TaskComment>> comments{};
    std::optional<QList<TaskAttachment>> attachments{};
    std::optional<QList<TaskViewer>> viewers{};
    std::optional<QList<TaskActivity>> activities{};
    qint64 commentCount = 0;
    qint64 attachmentCount = 0;
    qint64 viewsCount = 0;

    // Throws JsonTypeError when an integer or list key holds another kind of value, a list
    // element is not an object (or not a number in "recurrence_days_of_week"), or "is_pinned"
    // is not a boolean.
    static TaskItem fromJson(const QJsonObject &json);
    // The canonical form the caches store; reading it back gives an equal task.
    QJsonObject toJson() const;

    // A copy with the given members replaced; nothing can be cleared to absent this way.
    TaskItem copyWith(const TaskItemChanges &changes) const;

    friend bool operator==(const TaskItem &, const TaskItem &) = default;
};

// The members of a task that the view models change on a copy (a card move, an edit, a fresh
// detail merged into a listed task). A member left unset keeps the task's value.
struct TaskItemChanges
{
    std::optional<QString> title{};
    std::optional<QString> columnId{};
    std::optional<QString> columnTitle{};
    std::optional<QString> projectId{};
    std::optional<QList<TaskUser>> assignees{};
    std::optional<TaskPriority> priority{};
    std::optional<TaskStatus> status{};
    std::optional<QString> startDate{};
    std::optional<QString> startTime{};
    std::optional<QString> dueDate{};
    std::optional<QString> dueTime{};
    std::optional<TaskRecurrenceType> recurrenceType{};
    std::optional<qint64> position{};
    std::optional<Timestamp> completedAt{};
    std::optional<Timestamp> updatedAt{};
    std::optional<qint64> checklistTotal{};
    std::optional<qint64> checklistDone{};
    std::optional<QList<TaskLabel>> labels{};
    std::optional<QString> description{};
    std::optional<QList<TaskChecklistItem>> checklist{};
    std::optional<QList<TaskComment>> comments{};
    std::optional<QList<TaskAttachment>> attachments{};
    std::optional<qint64> commentCount{};
    std::optional<qint64> attachmentCount{};
};

} // namespace vesk
