#include "task_wire_enums.h"

#include "task_fields.h"

namespace vesk::TaskWire {

namespace {

QString word(const QJsonValue &value)
{
    return TaskFields::textForm(value).value_or(QString()).toLower();
}

} // namespace

TaskStatus status(const QJsonValue &value)
{
    const QString w = word(value);
    if (w == QLatin1String("in_progress") || w == QLatin1String("inprogress"))
        return TaskStatus::inProgress;
    if (w == QLatin1String("done") || w == QLatin1String("completed"))
        return TaskStatus::done;
    if (w == QLatin1String("cancelled") || w == QLatin1String("canceled"))
        return TaskStatus::cancelled;
    return TaskStatus::todo;
}

QString statusWord(TaskStatus status)
{
    switch (status) {
    case TaskStatus::inProgress:
        return QStringLiteral("in_progress");
    case TaskStatus::done:
        return QStringLiteral("done");
    case TaskStatus::cancelled:
        return QStringLiteral("cancelled");
    case TaskStatus::todo:
        break;
    }
    return QStringLiteral("todo");
}

TaskPriority priority(const QJsonValue &value)
{
    const QString w = word(value);
    if (w == QLatin1String("low"))
        return TaskPriority::low;
    if (w == QLatin1String("medium"))
        return TaskPriority::medium;
    if (w == QLatin1String("high"))
        return TaskPriority::high;
    if (w == QLatin1String("urgent"))
        return TaskPriority::urgent;
    return TaskPriority::none;
}

QString priorityWord(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::low:
        return QStringLiteral("low");
    case TaskPriority::medium:
        return QStringLiteral("medium");
    case TaskPriority::high:
        return QStringLiteral("high");
    case TaskPriority::urgent:
        return QStringLiteral("urgent");
    case TaskPriority::none:
        break;
    }
    return QStringLiteral("none");
}

TaskRecurrenceType recurrenceType(const QJsonValue &value)
{
    const QString w = word(value);
    if (w == QLatin1String("daily"))
        return TaskRecurrenceType::daily;
    if (w == QLatin1String("weekly"))
        return TaskRecurrenceType::weekly;
    if (w == QLatin1String("monthly"))
        return TaskRecurrenceType::monthly;
    if (w == QLatin1String("yearly"))
        return TaskRecurrenceType::yearly;
    return TaskRecurrenceType::none;
}

QString recurrenceTypeWord(TaskRecurrenceType type)
{
    switch (type) {
    case TaskRecurrenceType::daily:
        return QStringLiteral("daily");
    case TaskRecurrenceType::weekly:
        return QStringLiteral("weekly");
    case TaskRecurrenceType::monthly:
        return QStringLiteral("monthly");
    case TaskRecurrenceType::yearly:
        return QStringLiteral("yearly");
    case TaskRecurrenceType::none:
        break;
    }
    return QStringLiteral("none");
}

TaskRecurrenceEndType recurrenceEndType(const QJsonValue &value)
{
    const QString w = word(value);
    if (w == QLatin1String("after_count"))
        return TaskRecurrenceEndType::afterCount;
    if (w == QLatin1String("until_date"))
        return TaskRecurrenceEndType::untilDate;
    return TaskRecurrenceEndType::never;
}

QString recurrenceEndTypeWord(TaskRecurrenceEndType type)
{
    switch (type) {
    case TaskRecurrenceEndType::afterCount:
        return QStringLiteral("after_count");
    case TaskRecurrenceEndType::untilDate:
        return QStringLiteral("until_date");
    case TaskRecurrenceEndType::never:
        break;
    }
    return QStringLiteral("never");
}

TaskBoardStatus boardStatus(const QJsonValue &value)
{
    return word(value) == QLatin1String("archived") ? TaskBoardStatus::archived
                                                    : TaskBoardStatus::active;
}

QString boardStatusWord(TaskBoardStatus status)
{
    return status == TaskBoardStatus::archived ? QStringLiteral("archived")
                                               : QStringLiteral("active");
}

QString feedTabWord(TaskFeedTab tab)
{
    switch (tab) {
    case TaskFeedTab::following:
        return QStringLiteral("following");
    case TaskFeedTab::daily:
        return QStringLiteral("daily");
    case TaskFeedTab::mine:
        break;
    }
    return QStringLiteral("mine");
}

std::optional<TaskFeedTab> feedTab(const QString &word)
{
    for (TaskFeedTab tab : {TaskFeedTab::mine, TaskFeedTab::following, TaskFeedTab::daily})
        if (feedTabWord(tab) == word)
            return tab;
    return std::nullopt;
}

QString sortWord(TaskSortOption sort)
{
    switch (sort) {
    case TaskSortOption::due:
        return QStringLiteral("due");
    case TaskSortOption::priority:
        return QStringLiteral("priority");
    case TaskSortOption::title:
        return QStringLiteral("title");
    case TaskSortOption::created:
        return QStringLiteral("created");
    case TaskSortOption::defaultSort:
        break;
    }
    return QStringLiteral("default");
}

} // namespace vesk::TaskWire
