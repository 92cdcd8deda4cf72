/*
 * Builds the relative paths and the query strings of task calls. The path functions go through
 * under, which passes the identifier to id for the blank check and the encoding, so a new path
 * should be built the same way.
 */
#include "task_api_paths.h"

#include "core/network/api_path.h"

#include <QStringList>

namespace vesk::TaskApiPaths {

namespace {

QString id(const QString &identifier)
{
    // Trimming serves the check only; the identifier is encoded with any outer spaces it has.
    if (identifier.trimmed().isEmpty())
        throw TaskPathError("a task identifier is blank");
    return ApiPath::segment(identifier);
}

QString under(const char *base, const QString &identifier, const char *tail = "")
{
    // For example kItems, "42" and "move/" give "tasks/items/42/move/"; with the empty tail the
    // path ends at "42/".
    return QLatin1String(base) + id(identifier) + QLatin1Char('/') + QLatin1String(tail);
}

} // namespace

QString taskItemPath(const QString &taskId)
{
    return under(kItems, taskId);
}

QString taskMovePath(const QString &taskId)
{
    return under(kItems, taskId, "move/");
}

QString taskAttachmentsPath(const QString &taskId)
{
    return under(kItems, taskId, "attachments/");
}

QString taskCommentsPath(const QString &taskId)
{
    return under(kItems, taskId, "comments/");
}

QString taskCommentPath(const QString &commentId)
{
    return under("tasks/comments/", commentId);
}

QString taskChecklistPath(const QString &taskId)
{
    return under(kItems, taskId, "checklist/");
}

QString taskChecklistItemPath(const QString &itemId)
{
    return under("tasks/checklist/", itemId);
}

QString boardTasksPath(const QString &boardId)
{
    return under(kBoards, boardId, "tasks/");
}

QString boardColumnsPath(const QString &boardId)
{
    return under(kBoards, boardId, "columns/");
}

QString taskColumnPath(const QString &columnId)
{
    return under("tasks/columns/", columnId);
}

QString taskLabelPath(const QString &labelId)
{
    return under(kLabels, labelId);
}

QUrlQuery query(const QList<QPair<QString, QString>> &pairs)
{
    QStringList parts;
    // Encoding comes before joining, so the only bare "&" and "=" are separators: the value "a&b"
    // becomes "a%26b" and stays one value.
    for (const auto &[key, value] : pairs)
        parts.append(ApiPath::queryComponent(key) + QLatin1Char('=') +
                     ApiPath::queryComponent(value));
    return QUrlQuery(parts.join(QLatin1Char('&')));
}

} // namespace vesk::TaskApiPaths
