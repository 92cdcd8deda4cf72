#pragma once

#include "task_attachment.h"
#include "task_board.h"
#include "task_board_column.h"
#include "task_checklist_item.h"
#include "task_comment.h"
#include "task_create_request.h"
#include "task_feed_filter.h"
#include "task_feed_response.h"
#include "task_item.h"
#include "task_label.h"
#include "task_members_response.h"
#include "task_move_result.h"
#include "task_update_request.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The task API: tasks, their moves, files, comments and checklists, boards with their lists,
// labels, the people a task can be given to, and the personal task list. Every call carries
// the workspace in "X-Business-Id" when `workspaceId` is not blank. Failures reach callers as
// ApiException with the text a user is shown, with one exception: getTask passes a 404 or 410
// on as the ApiError itself, so that the caller can tell a task that is gone, and a 403 as the
// ApiError with the text a user is shown, so that it can tell a task it may no longer see.
class TaskRepository
{
public:
    virtual ~TaskRepository() = default;

    virtual QCoro::Task<TaskItem> createTask(TaskCreateRequest request, QString workspaceId) = 0;
    // 404 or 410 (the ApiError itself) and 403 (the ApiError with the user's text): the cached
    // copy is removed and the failure passed on; any other failure gives the cached copy when
    // there is one.
    virtual QCoro::Task<TaskItem> getTask(QString taskId, QString workspaceId) = 0;
    virtual QCoro::Task<TaskItem> updateTask(QString taskId, TaskUpdateRequest request,
                                             QString workspaceId) = 0;
    virtual QCoro::Task<void> deleteTask(QString taskId, QString workspaceId) = 0;
    virtual QCoro::Task<TaskMoveResult> moveTask(QString workspaceId, QString taskId,
                                                 QString columnId, qint64 position) = 0;
    // Every file under "attachments", named by the last segment of its path; a file that
    // cannot be read fails the call before anything is sent.
    virtual QCoro::Task<QList<TaskAttachment>>
    uploadAttachments(QString taskId, QStringList filePaths, QString workspaceId) = 0;
    virtual QCoro::Task<TaskComment> addComment(QString taskId, QString body,
                                                std::optional<QString> replyToId,
                                                QStringList filePaths, QString workspaceId) = 0;
    virtual QCoro::Task<void> deleteComment(QString commentId, QString workspaceId) = 0;
    virtual QCoro::Task<TaskChecklistItem> addChecklistItem(QString taskId, QString title,
                                                            QString workspaceId) = 0;
    virtual QCoro::Task<TaskChecklistItem> setChecklistItemDone(QString itemId, bool isDone,
                                                                QString workspaceId) = 0;
    virtual QCoro::Task<void> deleteChecklistItem(QString itemId, QString workspaceId) = 0;
    virtual QCoro::Task<QList<TaskBoard>> getBoards(QString workspaceId,
                                                    std::optional<QString> projectId) = 0;
    virtual QCoro::Task<QList<TaskItem>> getBoardTasks(QString boardId, QString workspaceId) = 0;
    virtual QCoro::Task<QList<TaskBoardColumn>> getColumns(QString boardId,
                                                           QString workspaceId) = 0;
    virtual QCoro::Task<TaskBoardColumn> createColumn(QString boardId, QString title,
                                                      std::optional<QString> color,
                                                      std::optional<QString> icon,
                                                      QString workspaceId) = 0;
    virtual QCoro::Task<TaskBoardColumn> updateColumn(QString columnId, QString title,
                                                      std::optional<QString> color,
                                                      std::optional<QString> icon,
                                                      bool isDoneColumn, bool isCancelledColumn,
                                                      QString workspaceId) = 0;
    // The reply's "moved_to", when it names one.
    virtual QCoro::Task<std::optional<QString>> deleteColumn(QString columnId,
                                                             QString workspaceId) = 0;
    virtual QCoro::Task<QList<TaskLabel>> getLabels(QString workspaceId) = 0;
    virtual QCoro::Task<TaskLabel> createLabel(QString title, QString color,
                                               QString workspaceId) = 0;
    virtual QCoro::Task<TaskLabel> updateLabel(QString labelId, QString title, QString color,
                                               QString workspaceId) = 0;
    virtual QCoro::Task<void> deleteLabel(QString labelId, QString workspaceId) = 0;
    virtual QCoro::Task<TaskMembersResponse> getMembers(QString workspaceId,
                                                        std::optional<QString> projectId) = 0;
    // The workspace falls back on the filter's; a failure gives the cached page of that
    // workspace, project and tab when there is one.
    virtual QCoro::Task<TaskFeedResponse> getFeed(TaskFeedFilter filter, QString workspaceId) = 0;
};

} // namespace vesk
