#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <stdexcept>

namespace vesk {

// An identifier that cannot name a task resource (blank): "tasks/items//" would reach the
// task list instead, so such a request is never sent.
class TaskPathError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Paths of the task calls, relative to the API base. Every identifier (task, board, column,
// label, comment, checklist item) goes in as one percent-encoded segment, so that "/", "?",
// "#" or ".." inside an identifier from a reply, a link or a notification never chooses
// another endpoint; a blank identifier throws TaskPathError.
namespace TaskApiPaths {

inline constexpr auto kItems = "tasks/items/";
inline constexpr auto kBoards = "tasks/boards/";
inline constexpr auto kLabels = "tasks/labels/";
inline constexpr auto kMembers = "tasks/members/";
inline constexpr auto kFeed = "tasks/feed/";

QString taskItemPath(const QString &taskId);
QString taskMovePath(const QString &taskId);
QString taskAttachmentsPath(const QString &taskId);
QString taskCommentsPath(const QString &taskId);
QString taskCommentPath(const QString &commentId);
QString taskChecklistPath(const QString &taskId);
QString taskChecklistItemPath(const QString &itemId);
QString boardTasksPath(const QString &boardId);
QString boardColumnsPath(const QString &boardId);
QString taskColumnPath(const QString &columnId);
QString taskLabelPath(const QString &labelId);

// The pairs in their order, each value encoded as a URI component, so that "&", "=", "+",
// "#" or "%" in a search text stay inside their value.
QUrlQuery query(const QList<QPair<QString, QString>> &pairs);

} // namespace TaskApiPaths

} // namespace vesk
