#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace vesk::dev {

// The demo account's side of the task API, in memory: boards with their lists, tasks (with
// checklists, labels, assignees, comments, files, viewers and activity), labels and the people
// a task can be given to, per workspace. Records are kept in the server's own wire form; a
// task also carries its workspace under "_workspace", which replies leave out.
struct TaskStore
{
    // Boards of the demo user's own workspace: the website project's and the app project's.
    static constexpr auto kWebsiteBoardId = "b0a7d000-0000-4000-8000-000000000001";
    static constexpr auto kAppBoardId = "b0a7d000-0000-4000-8000-000000000002";
    // Lists of the website board, in board order; "done" and "cancelled" set a moved task's
    // status.
    static constexpr auto kTodoColumnId = "c01a0000-0000-4000-8000-000000000001";
    static constexpr auto kDoingColumnId = "c01a0000-0000-4000-8000-000000000002";
    static constexpr auto kDoneColumnId = "c01a0000-0000-4000-8000-000000000003";
    static constexpr auto kCancelledColumnId = "c01a0000-0000-4000-8000-000000000004";
    // The app board's first list.
    static constexpr auto kBacklogColumnId = "c01a0000-0000-4000-8000-000000000011";
    // A task with every part filled: checklist, labels, assignees, comments, files, viewers
    // and activity.
    static constexpr auto kDesignTaskId = "7a5c0000-0000-4000-8000-000000000001";
    static constexpr auto kCopyTaskId = "7a5c0000-0000-4000-8000-000000000002";
    static constexpr auto kDoneTaskId = "7a5c0000-0000-4000-8000-000000000003";
    static constexpr auto kAppTaskId = "7a5c0000-0000-4000-8000-000000000004";
    static constexpr auto kUrgentLabelId = "1abe1000-0000-4000-8000-000000000001";
    static constexpr auto kDesignLabelId = "1abe1000-0000-4000-8000-000000000002";

    static TaskStore demo();

    // Workspace id -> boards (without their lists), in board order.
    QHash<QString, QList<QJsonObject>> boards;
    // Board id -> its lists, in board order.
    QHash<QString, QList<QJsonObject>> columns;
    // Every task of every workspace, in full.
    QList<QJsonObject> tasks;
    // Workspace id -> labels.
    QHash<QString, QList<QJsonObject>> labels;
    // Workspace id -> its people as task people; project id -> the project's task members.
    QHash<QString, QList<QJsonObject>> workspacePeople;
    QHash<QString, QList<QJsonObject>> projectPeople;

    QJsonObject *task(const QString &id);
    QJsonObject *board(const QString &id, QString *workspaceId = nullptr);
    QJsonObject *column(const QString &id, QString *boardId = nullptr);
    // A task as a list shows it: no lists, counts filled in.
    static QJsonObject summary(const QJsonObject &task);
    // A task as its own call answers: everything but the store's own keys.
    static QJsonObject detail(const QJsonObject &task);
    // The board with its lists and counts.
    QJsonObject boardWithColumns(const QJsonObject &board) const;
    // The tasks of a list by position.
    QList<QJsonObject> tasksOfColumn(const QString &columnId) const;
    // Renumbers a list's tasks from 0 in their order.
    void renumber(const QString &columnId);
};

} // namespace vesk::dev
