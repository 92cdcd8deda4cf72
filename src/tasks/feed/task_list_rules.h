#pragma once

#include "tasks/data/task_feed_state.h"
#include "tasks/data/task_item.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vesk {

// One group of the task list: its key ("overdue", "today", "unscheduled", "future",
// "completed"), its title's translation key and its tasks in the list's order.
struct TaskListGroup
{
    QString key;
    QString titleKey;
    QList<TaskItem> tasks;

    friend bool operator==(const TaskListGroup &, const TaskListGroup &) = default;
};

// The rules of the task list page, apart from any view so that they can be tested.
namespace TaskListRules {

// Sorts each task into exactly one group by its date alone: done tasks are completed; the
// others go by their due date, else their start date ("yyyy-MM-dd" compared as text with
// `today`): today, before it (overdue), after it (future); without either, unscheduled. A
// cancelled task goes by its dates like an open one. Empty groups are left out; the groups
// come in the order above.
QList<TaskListGroup> buildGroups(const QList<TaskItem> &tasks, const QDate &today);

// An open task whose due date and time (23:59 unless the due time says "hh:mm") lies before
// `now`. Done and cancelled tasks, and dates that are not three numbers, are never overdue.
bool isTaskOverdue(const TaskItem &task, const QDateTime &now);

// Whether the row offers deletion: the task's can_delete when the server said; otherwise only
// a task the user may edit and created.
bool canDeleteTask(const TaskItem &task, const std::optional<QString> &currentUserId);

// The count a tab option shows: the tab's count, else (for mine and daily while they are the
// current tab) the number of shown tasks, else 0.
qint64 tabCount(const TaskFeedState &state, TaskFeedTab tab);

// Whether a row shows its second line: comments, files, activities, a description that is not
// blank or labels; failing all of these, exactly when the task has a creator.
bool hasRowDetails(const TaskItem &task);

// The line of a row's latest activity: the text and the person shown with it.
struct TaskActivityLine
{
    QString text;
    std::optional<TaskUser> person;

    friend bool operator==(const TaskActivityLine &, const TaskActivityLine &) = default;
};
// The later of the last comment (its body and author) and the last activity (its message and
// user; it wins a tie, and a missing time counts as 1970); with neither, the description with
// the creator, else `createdText` with the creator. An absent person is the creator, else the
// first assignee; no text gives no line.
std::optional<TaskActivityLine> activityLine(const TaskItem &task, const QString &createdText);

// "<web host>/tasks?task=<id>".
QUrl taskLink(const QUrl &webHost, const QString &taskId);

} // namespace TaskListRules

} // namespace vesk
