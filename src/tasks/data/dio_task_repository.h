/*
 * Declares a TaskRepository whose calls are coroutines over one client, one task cache and one
 * translation service. Its calls share these objects and the set of deleted task ids, and may
 * overlap whenever one of them is suspended. A delete can therefore finish while a read of the
 * same task still waits for its reply, so a lookup in the set made before a suspension can be out
 * of date after it.
 */
#pragma once

#include "task_repository.h"

#include <QSet>

#include <exception>
#include <memory>

namespace vesk {

class ApiClient;
class AppLogger;
class TaskCacheService;
class TranslationService;

// TaskRepository over the shared client. It keeps the task and feed caches current and
// remembers the tasks it deleted, so that a late read never puts one back into the cache.
class DioTaskRepository : public TaskRepository
{
public:
    // The client, cache and translations are held by reference and not owned, so they must outlive
    // the repository and any call still running on it. The logger is shared, so the repository
    // keeps its own hold on it.
    DioTaskRepository(ApiClient &client, TaskCacheService &cache,
                      const TranslationService &translations, std::shared_ptr<AppLogger> logger);

    // Last segment of a path, split at "/" or "\"; the whole path when it has neither.
    static QString uploadFileName(const QString &filePath);

    // The overrides take their arguments by value because a coroutine copies such parameters into
    // its frame. A reference parameter could dangle once the caller's temporary is gone and the
    // call resumes after a suspension.
    QCoro::Task<TaskItem> createTask(TaskCreateRequest request, QString workspaceId) override;
    QCoro::Task<TaskItem> getTask(QString taskId, QString workspaceId) override;
    QCoro::Task<TaskItem> updateTask(QString taskId, TaskUpdateRequest request,
                                     QString workspaceId) override;
    QCoro::Task<void> deleteTask(QString taskId, QString workspaceId) override;
    // The workspace comes first here, while getTask and deleteTask take it last. All three
    // identifiers are QString, so swapped arguments still compile.
    QCoro::Task<TaskMoveResult> moveTask(QString workspaceId, QString taskId, QString columnId,
                                         qint64 position) override;
    QCoro::Task<QList<TaskAttachment>> uploadAttachments(QString taskId, QStringList filePaths,
                                                         QString workspaceId) override;
    QCoro::Task<TaskComment> addComment(QString taskId, QString body,
                                        std::optional<QString> replyToId, QStringList filePaths,
                                        QString workspaceId) override;
    QCoro::Task<void> deleteComment(QString commentId, QString workspaceId) override;
    QCoro::Task<TaskChecklistItem> addChecklistItem(QString taskId, QString title,
                                                    QString workspaceId) override;
    QCoro::Task<TaskChecklistItem> setChecklistItemDone(QString itemId, bool isDone,
                                                        QString workspaceId) override;
    QCoro::Task<void> deleteChecklistItem(QString itemId, QString workspaceId) override;
    QCoro::Task<QList<TaskBoard>> getBoards(QString workspaceId,
                                            std::optional<QString> projectId) override;
    QCoro::Task<QList<TaskItem>> getBoardTasks(QString boardId, QString workspaceId) override;
    QCoro::Task<QList<TaskBoardColumn>> getColumns(QString boardId, QString workspaceId) override;
    QCoro::Task<TaskBoardColumn> createColumn(QString boardId, QString title,
                                              std::optional<QString> color,
                                              std::optional<QString> icon,
                                              QString workspaceId) override;
    // The two flags are plain bools with no value for "unchanged", so a caller that only renames a
    // column must pass their current state too.
    QCoro::Task<TaskBoardColumn> updateColumn(QString columnId, QString title,
                                              std::optional<QString> color,
                                              std::optional<QString> icon, bool isDoneColumn,
                                              bool isCancelledColumn, QString workspaceId) override;
    QCoro::Task<std::optional<QString>> deleteColumn(QString columnId,
                                                     QString workspaceId) override;
    QCoro::Task<QList<TaskLabel>> getLabels(QString workspaceId) override;
    QCoro::Task<TaskLabel> createLabel(QString title, QString color, QString workspaceId) override;
    QCoro::Task<TaskLabel> updateLabel(QString labelId, QString title, QString color,
                                       QString workspaceId) override;
    QCoro::Task<void> deleteLabel(QString labelId, QString workspaceId) override;
    QCoro::Task<TaskMembersResponse> getMembers(QString workspaceId,
                                                std::optional<QString> projectId) override;
    QCoro::Task<TaskFeedResponse> getFeed(TaskFeedFilter filter, QString workspaceId) override;

private:
    // Never returns, so a call that ends in it needs no result after it. The exception_ptr keeps
    // the failure alive after the catch block that took it has ended.
    [[noreturn]] void fail(const char *operation, std::exception_ptr failure) const;
    // Unlike fail, this can return a task, and it is not const, so it may change the repository's
    // own state.
    TaskItem taskAfterFailure(const QString &taskId, std::exception_ptr failure);

    ApiClient &client_;
    TaskCacheService &cache_;
    const TranslationService &translations_;
    std::shared_ptr<AppLogger> logger_;
    // Tasks this repository deleted; it only grows.
    QSet<QString> deletedTaskIds_;
};

} // namespace vesk
