#pragma once

#include "chat/data/chat_attachment_model.h"
#include "chat/data/chat_message_model.h"
#include "core/records/timestamp.h"
#include "tasks/data/task_attachment.h"
#include "tasks/data/task_item.h"
#include "tasks/data/task_user.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace vesk {

// The files of one sender and day on the detail's page of files: the files of one comment, or
// the task's own files of one uploader and local day.
struct TaskFileGroup
{
    QList<TaskAttachment> files{};
    std::optional<TaskUser> sender{};
    std::optional<Timestamp> time{};
    bool isTaskAttachment = false;

    friend bool operator==(const TaskFileGroup &, const TaskFileGroup &) = default;
};

// What the task detail shows of a task that is pure computation: the comments as chat
// messages, the files as chat attachments and in groups, the property dates, and the texts of
// failures.
namespace TaskDetailTexts {

// The failure's text with every "Exception: " removed.
QString failureText(std::exception_ptr failure);
// The same, trimmed; `fallback` when nothing is left.
QString taskErrorText(std::exception_ptr failure, const QString &fallback);
// Whether the failure is the HTTP client's error with the status 404 or 410.
bool isGone(std::exception_ptr failure);
// Whether the failure is the HTTP client's error with the status 403.
bool isForbidden(std::exception_ptr failure);

// An image by its type, or by a ".png", ".jpg", ".jpeg" or ".webp" name (case kept).
bool isImage(const TaskAttachment &attachment);
ChatAttachmentModel toChatAttachment(const QString &taskId, const TaskAttachment &attachment);
// One text message per comment, in order, in the room "task_<task id>"; `userFallback` names
// a quoted author without names.
QList<ChatMessageModel> taskCommentMessages(const TaskItem &task, const QString &userFallback);

// The key that tells one file from another: its address without query and fragment, else its
// id.
QString attachmentKey(const TaskAttachment &attachment);
// The task's own groups (by uploader and local day), then one group per comment with files; a
// file is listed once, in the first group that holds it, comments walked first.
QList<TaskFileGroup> taskFileGroups(const TaskItem &task);
// The groups newest first, by the latest time of their files, else their own time.
QList<TaskFileGroup> sortedFileGroups(const TaskItem &task);

// "<weekday> <day> <month>" in Persian words and digits on the Jalali calendar, whatever the
// language; "-" without a date.
QString formatTaskCreatedDate(const std::optional<QDateTime> &date);
// The due date's words: the key "tasks.today", "tasks.yesterday" or "tasks.tomorrow" (through
// `translate`), else the Persian Jalali date; "tasks.not_recorded" without a readable date.
QString formatTaskDueDate(const std::optional<QString> &dueDate, QDate today,
                          const std::function<QString(const QString &)> &translate);

} // namespace TaskDetailTexts

} // namespace vesk
