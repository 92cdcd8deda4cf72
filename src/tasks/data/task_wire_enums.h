#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace vesk {

enum class TaskStatus
{
    todo,
    inProgress,
    done,
    cancelled
};

enum class TaskPriority
{
    none,
    low,
    medium,
    high,
    urgent
};

enum class TaskRecurrenceType
{
    none,
    daily,
    weekly,
    monthly,
    yearly
};

enum class TaskRecurrenceEndType
{
    never,
    afterCount,
    untilDate
};

enum class TaskBoardStatus
{
    active,
    archived
};

// The tabs of the personal task list; their names are the keys of the feed counts.
enum class TaskFeedTab
{
    mine,
    following,
    daily
};

enum class TaskSortOption
{
    defaultSort,
    due,
    priority,
    title,
    created
};

// Words of the task enumerations on the wire. Readers take the text form of any value, compare
// it in lower case with the words and synonyms the server uses, and fall back on the first
// member for anything else (a missing value included).
namespace TaskWire {

TaskStatus status(const QJsonValue &value);
QString statusWord(TaskStatus status);

TaskPriority priority(const QJsonValue &value);
QString priorityWord(TaskPriority priority);

TaskRecurrenceType recurrenceType(const QJsonValue &value);
QString recurrenceTypeWord(TaskRecurrenceType type);

TaskRecurrenceEndType recurrenceEndType(const QJsonValue &value);
QString recurrenceEndTypeWord(TaskRecurrenceEndType type);

TaskBoardStatus boardStatus(const QJsonValue &value);
QString boardStatusWord(TaskBoardStatus status);

// The tab's member name; a word that names no tab is none.
QString feedTabWord(TaskFeedTab tab);
std::optional<TaskFeedTab> feedTab(const QString &word);
// "default" for the default order, else the member name.
QString sortWord(TaskSortOption sort);

} // namespace TaskWire

} // namespace vesk
