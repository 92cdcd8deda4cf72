#pragma once

#include "core/providers/provider_container.h"
#include "task_detail_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class LocalCacheService;
class TaskBadgeCount;
class TaskCacheService;
class TaskDetailShellAccess;
class TaskRepository;
class TranslationService;

// What the detail notifier works with: the task repository and caches, the translations of its
// messages, the shell it reads, the badge it marks stale after a delete or a project change and
// the logger.
struct TaskDetailServices
{
    TaskRepository &repository;
    TaskCacheService &cache;
    LocalCacheService &localCache;
    const TranslationService &translations;
    TaskDetailShellAccess &shell;
    std::shared_ptr<AppLogger> logger;
    TaskBadgeCount *badge = nullptr;
};

// The task detail's notifier: at most one task at a time, shown from the cache at once and
// then fresh from the server with the workspace's tags, its board's lists and the people it
// can be given to (tags and people also kept in a small metadata cache so that they are there
// before the server answers); the comment, status, checklist, tag, edit and delete operations
// on it.
//
// Every load, forgetTask, showInitialTask, delete, endSession and the notifier's end advance a
// generation;
// an answer is applied only while the notifier lives, the generation is the one its operation
// started with and the current workspace is the one read at its start. A second load of the
// same user, workspace and task while one runs is not started unless forced.
class TaskDetailNotifier : public QObject
{
    Q_OBJECT

public:
    explicit TaskDetailNotifier(TaskDetailServices services, QObject *parent = nullptr);
    ~TaskDetailNotifier() override;

    const TaskDetailState &state() const { return state_; }

    // "task_metadata_<user or anonymous>_<workspace>".
    static QString metadataKey(const QString &userId, const QString &workspaceId);

    QCoro::Task<> loadTask(QString taskId, bool force = false);
    void showInitialTask(const TaskItem &task);
    void forgetTask(const QString &taskId);
    // The user signed out: the task shown and every answer still under way are dropped, so the
    // next user sees nothing of them.
    void endSession();
    // Stores the task as a full detail (the write is not awaited).
    void cacheDetail(const TaskItem &task);

    // Whether the notifier holds the task of that id.
    bool showsTask(const QString &taskId) const;

    // The operations below name the task they are meant for and do nothing (false) while the
    // notifier holds another task: a dialog that outlived its task never edits the one shown.

    // Comments. The body is sent trimmed; `filePaths` are local files. True when it was posted.
    QCoro::Task<bool> postComment(QString taskId, QString body, QStringList filePaths,
                                  std::optional<QString> replyToId);
    QCoro::Task<> deleteComment(QString commentId);

    // Editing. updateTask sends the edited title, description, project, assignees, priority,
    // tags and due date (a cleared one as null) and answers whether the server took them.
    QCoro::Task<bool> updateTask(TaskItem edited);
    // Moves the task to another list of its board (to the top); false when refused (logged,
    // the caller reports it).
    QCoro::Task<bool> moveToColumn(QString taskId, QString columnId);
    QCoro::Task<> changeStatus(QString taskId, TaskStatus status);
    QCoro::Task<> toggleChecklistItem(QString itemId, bool done);
    QCoro::Task<std::optional<TaskLabel>> createLabel(QString title, QString color);
    // The label as the server saved it, or nothing when it refused.
    QCoro::Task<std::optional<TaskLabel>> updateLabel(TaskLabel label);
    // Whether the server removed the label.
    QCoro::Task<bool> deleteLabel(QString labelId);
    QCoro::Task<bool> deleteTask(QString taskId);

Q_SIGNALS:
    void stateChanged();

private:
    QString workspaceId() const;
    QString userId() const;
    bool isCurrent(quint64 generation, const QString &workspaceId) const;
    void setState(TaskDetailState next);
    QString translated(const char *key) const;
    void logFailure(const char *message, std::exception_ptr failure) const;

    TaskDetailServices services_;
    TaskDetailState state_;
    quint64 generation_ = 0;
    std::optional<QString> pendingLoadKey_{};
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<TaskDetailServices> taskDetailServicesProvider;
// One per window's container, made on first use and kept with it, not with a dialog.
extern const Provider<TaskDetailNotifier> taskDetailProvider;

} // namespace vesk
