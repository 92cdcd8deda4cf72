/*
 * Holds the decisions behind the task list: how tasks are grouped by date, when one is overdue or
 * deletable, which count a tab shows and what a row's second line says. Each function works from
 * its arguments alone and reads no clock, so callers pass in the day or time to judge by. Grouping
 * compares dates as text, while the overdue check parses them into a real moment, so a malformed
 * date can be grouped and yet never be overdue.
 */
#include "task_list_rules.h"

#include "tasks/data/task_wire_enums.h"

#include <QStringList>
#include <QTimeZone>
#include <QUrlQuery>

#include <array>

namespace vesk::TaskListRules {

namespace {

struct GroupName
{
    const char *key;
    const char *titleKey;
};

// The order here is the order on screen and must match Slot, whose values index both this array
// and the buckets in buildGroups.
constexpr std::array<GroupName, 5> kGroups{{{"overdue", "tasks.overdue_tasks"},
                                            {"today", "tasks.today_tasks"},
                                            {"unscheduled", "tasks.unscheduled_tasks"},
                                            {"future", "tasks.upcoming_tasks"},
                                            {"completed", "tasks.completed_tasks"}}};

enum Slot
{
    Overdue,
    Today,
    Unscheduled,
    Future,
    Completed
};

// Done is tested first, so a finished task with a past date is completed, not overdue. An empty
// date string counts as no date and falls through to the start date. Zero-padded text sorts as
// dates do: with today "2024-05-10", "2024-05-09" is less and so overdue, "2024-06-01" is greater
// and so future.
Slot slotOf(const TaskItem &task, const QString &today)
{
    if (task.status == TaskStatus::done)
        return Completed;
    QString date;
    if (task.dueDate && !task.dueDate->isEmpty())
        date = *task.dueDate;
    else if (task.startDate && !task.startDate->isEmpty())
        date = *task.startDate;
    if (date.isEmpty())
        return Unscheduled;
    if (date == today)
        return Today;
    return date < today ? Overdue : Future;
}

// Spaces around the number are accepted, so " 07 " gives 7; empty text, "7a" or a value too large
// for int gives nothing.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QList<TaskListGroup> buildGroups(const QList<TaskItem> &tasks, const QDate &today)
{
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    std::array<QList<TaskItem>, kGroups.size()> buckets;
    // Appending keeps the incoming order within each group.
    for (const TaskItem &task : tasks)
        buckets[slotOf(task, todayText)].append(task);
    QList<TaskListGroup> groups;
    for (std::size_t i = 0; i < kGroups.size(); ++i)
        if (!buckets[i].isEmpty())
            groups.append({QString::fromLatin1(kGroups[i].key),
                           QString::fromLatin1(kGroups[i].titleKey), buckets[i]});
    return groups;
}

bool isTaskOverdue(const TaskItem &task, const QDateTime &now)
{
    if (task.status == TaskStatus::done || task.status == TaskStatus::cancelled || !task.dueDate ||
        task.dueDate->isEmpty())
        return false;
    // A date with a time attached, such as "2024-05-10T08:00", also splits into three parts, but
    // its last part is not a number and ends the check below.
    const QStringList parts = task.dueDate->split(QLatin1Char('-'));
    if (parts.size() != 3)
        return false;
    const std::optional<int> year = wholeNumber(parts.at(0));
    const std::optional<int> month = wholeNumber(parts.at(1));
    const std::optional<int> day = wholeNumber(parts.at(2));
    if (!year || !month || !day)
        return false;
    // Three numbers can still name no day, as 2024-02-30 does.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return false;
    int hour = 23;
    int minute = 59;
    // The colon guarantees at least two parts, so at(1) is in range. Each part falls back by
    // itself: "14:30:00" gives 14:30, ":30" gives 23:30.
    if (task.dueTime && task.dueTime->contains(QLatin1Char(':'))) {
        const QStringList time = task.dueTime->split(QLatin1Char(':'));
        hour = wholeNumber(time.at(0)).value_or(23);
        minute = wholeNumber(time.at(1)).value_or(59);
    }
    const QTime at(hour, minute);
    // An impossible time such as 25:10 becomes 23:59 as a whole. The date is read in the zone of
    // `now`, so both sides of the comparison mean the same local day. At exactly the due moment
    // the task is not yet overdue.
    const QDateTime due(date, at.isValid() ? at : QTime(23, 59), now.timeZone());
    return now > due;
}

bool canDeleteTask(const TaskItem &task, const std::optional<QString> &currentUserId)
{
    if (task.canDelete)
        return *task.canDelete;
    // An empty user id is refused here, since it would otherwise equal a creator's empty id.
    if (!task.canEdit || !currentUserId || currentUserId->isEmpty())
        return false;
    return task.createdBy && task.createdBy->id == *currentUserId;
}

qint64 tabCount(const TaskFeedState &state, TaskFeedTab tab)
{
    // A stored count wins even when it is 0 and tasks are shown.
    const auto it = state.counts.constFind(TaskWire::feedTabWord(tab));
    if (it != state.counts.constEnd())
        return *it;
    if (tab != TaskFeedTab::following && state.filter.tab == tab)
        return state.tasks.size();
    return 0;
}

bool hasRowDetails(const TaskItem &task)
{
    // Either source is enough: a count of 0 with a loaded comment still gives the row its details.
    const bool comments = task.commentCount >= 1 || (task.comments && !task.comments->isEmpty());
    const bool files =
        task.attachmentCount >= 1 || (task.attachments && !task.attachments->isEmpty());
    const bool activities = task.activities && !task.activities->isEmpty();
    const bool description = task.description && !task.description->trimmed().isEmpty();
    if (comments || files || activities || description || !task.labels.isEmpty())
        return true;
    return task.createdBy.has_value();
}

std::optional<TaskActivityLine> activityLine(const TaskItem &task, const QString &createdText)
{
    const auto timeOf = [](const std::optional<Timestamp> &at) {
        return at ? at->toDateTime() : QDateTime(QDate(1970, 1, 1), QTime(0, 0));
    };
    const TaskActivity *activity =
        task.activities && !task.activities->isEmpty() ? &task.activities->last() : nullptr;
    const TaskComment *comment =
        task.comments && !task.comments->isEmpty() ? &task.comments->last() : nullptr;
    // From here on at most one of the two decides the line, so a comment that is still set is
    // strictly later than the activity.
    if (comment && activity && !(timeOf(comment->createdAt) > timeOf(activity->createdAt)))
        comment = nullptr;

    TaskActivityLine line;
    if (comment) {
        line = {comment->body, comment->author};
    } else if (activity) {
        line = {activity->message, activity->user};
    } else if (task.description && !task.description->trimmed().isEmpty()) {
        line = {task.description->trimmed(), task.createdBy};
    } else if (task.createdBy) {
        line = {createdText, task.createdBy};
    } else {
        return std::nullopt;
    }
    // The source is already chosen by now: a latest comment with an empty body gives no line, even
    // when there is a description.
    if (line.text.isEmpty())
        return std::nullopt;
    if (!line.person)
        line.person = task.createdBy;
    if (!line.person && !task.assignees.isEmpty())
        line.person = task.assignees.first();
    return line;
}

QUrl taskLink(const QUrl &webHost, const QString &taskId)
{
    // The path and query of the host address are replaced, not extended.
    QUrl link = webHost;
    link.setPath(QStringLiteral("/tasks"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("task"), taskId);
    link.setQuery(query);
    return link;
}

} // namespace vesk::TaskListRules
