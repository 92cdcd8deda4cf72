#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class LocalCacheService;
class TaskReminderNotifications;

// Reminders of tasks: personal, kept on this machine only, one store per user and workspace
// (a resource of the local cache that its clean-up keeps), each reminder a desktop
// notification that opens its task.
namespace TaskReminders {

// "task_reminders_<user>_<workspace>"; each is "" when there is none.
QString groupKey(const QString &userId, const QString &workspaceId);
// "task_reminder_<user>_<workspace>_<task>".
QString reminderKey(const QString &userId, const QString &workspaceId, const QString &taskId);
// 32-bit FNV-1a over the key's UTF-16 code units, kept to 0..2147483647: the same task of the
// same user and workspace always gets the same notification.
int notificationId(const QString &userId, const QString &workspaceId, const QString &taskId);
// {"source": "tasks", "taskId", "workspaceId", "url": "/tasks?task=<id>"}, keys in this order.
QString payload(const QString &taskId, const QString &workspaceId);

// The stored reminder of a task: the "date" of its entry read leniently, else none.
std::optional<QDateTime> readStored(LocalCacheService &cache, const QString &userId,
                                    const QString &workspaceId, const QString &taskId);

} // namespace TaskReminders

// Stores, cancels and schedules a task's reminder. One serves every caller; it keeps no state.
class TaskReminderScheduler
{
public:
    TaskReminderScheduler(LocalCacheService &cache, TaskReminderNotifications &notifications,
                          std::function<QDateTime()> now = {});

    // The notifications' current session (TaskReminderNotifications::session), which callers
    // read before their first wait and pass to schedule() and rearm().
    quint64 session() const;

    // None clears the task's reminder. The reminder is stored with the task's title, any
    // earlier notification of the task is cancelled and, when the reminder lies ahead, a new
    // one is scheduled. False when cancelling or scheduling failed (the console says why; the
    // reminder stays stored); it never throws. A `session` that has ended (the user signed out
    // meanwhile) stores and arms nothing and answers true: nothing failed that the user who
    // asked could still see.
    QCoro::Task<bool> schedule(std::optional<QDateTime> reminder, QString notificationTitle,
                               QString taskId, QString taskTitle, QString userId,
                               QString workspaceId, quint64 session);
    // Schedules again every stored reminder of the user and workspace that lies ahead (the
    // notifications do not outlive the program everywhere); past ones stay stored. Answers how
    // many were scheduled; a failure is printed like schedule()'s and ends the pass, and so
    // does the end of `session`.
    QCoro::Task<int> rearm(QString notificationTitle, QString userId, QString workspaceId,
                           quint64 session);

private:
    LocalCacheService &cache_;
    TaskReminderNotifications &notifications_;
    std::function<QDateTime()> now_;
};

} // namespace vesk
