/*
 * Holds the single task a detail view shows and runs the server operations on it as coroutines. A
 * load puts the cached copy on screen first and then replaces it with the server's answers,
 * dropping any answer that a newer load or another workspace has overtaken. The edit operations
 * share one shape: check the guard, copy what is needed, await the repository, check again that
 * the notifier lives, then build the next state from the state_ of that moment and hand it to
 * setState. Other operations can run during an await, so a state copied before one must not be
 * written back after it.
 */
#include "task_detail_notifier.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/storage/local_cache_service.h"
#include "task_detail_shell_access.h"
#include "task_detail_texts.h"
#include "tasks/data/task_cache_service.h"
#include "tasks/data/task_repository.h"
#include "tasks/feed/task_badge_count.h"

#include <QJsonArray>
#include <QPointer>

#include <exception>

namespace vesk {

namespace {

// Reads a JSON array into records through T::fromJson. A value that is no array gives an empty
// list, and entries that are not objects are skipped, so [{..}, 3, {..}] yields two records. It
// reads back what jsonOf wrote to the metadata cache.
template <typename T> QList<T> recordsOf(const QJsonValue &value)
{
    QList<T> records;
    for (const QJsonValue &entry : value.toArray())
        if (entry.isObject())
            records.append(T::fromJson(entry.toObject()));
    return records;
}

template <typename T> QJsonArray jsonOf(const QList<T> &records)
{
    QJsonArray array;
    for (const T &record : records)
        array.append(record.toJson());
    return array;
}

// Keeps the order of the records. The parameter is a template so that the same code serves the
// users and the labels of an update request.
QStringList idsOf(const auto &records)
{
    QStringList ids;
    for (const auto &record : records)
        ids.append(record.id);
    return ids;
}

// Yields the text that TaskDetailTexts gives for the failure, which logFailure passes on as the
// logger's second argument.
QString stackOf(std::exception_ptr failure)
{
    return TaskDetailTexts::failureText(failure);
}

} // namespace

// The services hold references and a plain badge pointer, so the repository, caches, translations,
// shell and badge must outlive the notifier. Only the logger is shared by ownership.
TaskDetailNotifier::TaskDetailNotifier(TaskDetailServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{}

TaskDetailNotifier::~TaskDetailNotifier()
{
    // Loads still under way drop what they bring.
    ++generation_;
}

// The parts are joined as they are: user "u1" in workspace "w2" gives "task_metadata_u1_w2", and
// an empty user gives "task_metadata_anonymous_w2". With no workspace the key just ends in the
// underscore.
QString TaskDetailNotifier::metadataKey(const QString &userId, const QString &workspaceId)
{
    return QStringLiteral("task_metadata_") +
           (userId.isEmpty() ? QStringLiteral("anonymous") : userId) + QLatin1Char('_') +
           workspaceId;
}

// No workspace becomes an empty string, so two reads without a workspace compare equal and count
// as unchanged.
QString TaskDetailNotifier::workspaceId() const
{
    return services_.shell.currentWorkspaceId().value_or(QString());
}

QString TaskDetailNotifier::userId() const
{
    const std::optional<TaskUser> user = services_.shell.currentUser();
    return user ? user->id : QString();
}

// Both halves are needed. The generation tells of a newer load or a dropped task, but nothing here
// advances it when the shell switches workspace, so that is found by reading the shell again.
bool TaskDetailNotifier::isCurrent(quint64 generation, const QString &workspace) const
{
    return generation == generation_ && workspaceId() == workspace;
}

bool TaskDetailNotifier::showsTask(const QString &taskId) const
{
    return state_.task && state_.task->id == taskId;
}

// The one place where state_ is assigned. The signal goes out on every call, even when nothing
// differs, and directly connected slots run before this returns, so they may call back into the
// notifier: put flags and keys in order before calling it.
void TaskDetailNotifier::setState(TaskDetailState next)
{
    state_ = std::move(next);
    Q_EMIT stateChanged();
}

QString TaskDetailNotifier::translated(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

// Failures are logged only when a logger was given; without one they are dropped silently.
void TaskDetailNotifier::logFailure(const char *message, std::exception_ptr failure) const
{
    if (services_.logger)
        services_.logger->error(QString::fromLatin1(message), stackOf(failure));
}

void TaskDetailNotifier::cacheDetail(const TaskItem &task)
{
    services_.cache.cacheTask(task, true);
}

// Does nothing when the same task is already held, so a sparse copy from a list cannot replace a
// loaded detail. For another task it starts from an empty state, which also drops the labels,
// columns and members of the one before.
void TaskDetailNotifier::showInitialTask(const TaskItem &task)
{
    if (showsTask(task.id))
        return;
    // Running loads must become outdated before the new task is set, or their answer would
    // overwrite it. Clearing the key lets a new load of that same task start at once.
    ++generation_;
    pendingLoadKey_.reset();
    TaskDetailState next;
    next.task = task;
    setState(next);
}

// Acts only on the task that is shown: for any other id the cache entry stays too. The id is read
// again after the state has been emptied, so callers must pass their own string and not a
// reference to the id inside state_.
void TaskDetailNotifier::forgetTask(const QString &taskId)
{
    if (!showsTask(taskId))
        return;
    ++generation_;
    pendingLoadKey_.reset();
    setState(TaskDetailState{});
    services_.cache.removeTask(taskId);
}

void TaskDetailNotifier::endSession()
{
    ++generation_;
    pendingLoadKey_.reset();
    setState(TaskDetailState{});
}

// The parameters are taken by value because the coroutine goes on after the caller has returned.
// Steps: show the cache, await task and labels, then columns, then members, and publish all of it
// in one state. Failures do not reach the caller; they end up in the log and, where nothing else
// can be shown, in the state's error.
QCoro::Task<> TaskDetailNotifier::loadTask(QString taskId, bool force)
{
    // Becomes null when the notifier is destroyed during an await. It has to be tested before any
    // member is touched after a resume.
    QPointer<TaskDetailNotifier> self(this);
    TaskRepository &repository = services_.repository;
    const QString w = workspaceId();
    // User "u1", workspace "w2" and task "t9" give "u1_w2/t9". The same task opened by another
    // user or in another workspace is therefore a different load and is not held back by this one.
    const QString key = userId() + QLatin1Char('_') + w + QLatin1Char('/') + taskId;
    if (!force && pendingLoadKey_ == key)
        co_return;
    pendingLoadKey_ = key;
    // The number taken here marks this load. Any later increase makes the answers of this one
    // outdated.
    const quint64 generation = ++generation_;

    // Takes the previous task off the screen before the cache is read. A reload of the task
    // already shown skips this, so its content stays visible.
    if (!showsTask(taskId))
        setState(TaskDetailState::loading());

    const QString metaKey = metadataKey(userId(), w);
    const QJsonObject metadata = services_.localCache.loadResource(metaKey);
    const std::optional<TaskItem> cached = services_.cache.readTask(taskId);
    {
        // With a cached copy the loading flag is off although the server is still being asked.
        // Only a task without a copy shows as loading.
        TaskDetailState next = state_;
        next.error.reset();
        if (!cached) {
            next.isLoading = true;
        } else {
            next.task = cached;
            next.isLoading = false;
            // A missing entry leaves the labels as they are, while a stored empty array replaces
            // them with none. The members below follow the same rule.
            if (metadata.value(QStringLiteral("labels")).isArray())
                next.labels = recordsOf<TaskLabel>(metadata.value(QStringLiteral("labels")));
            if (metadata.value(QStringLiteral("members")).isArray())
                next.members = recordsOf<TaskUser>(metadata.value(QStringLiteral("members")));
        }
        setState(next);
    }

    // A load that is no longer current lets a later load of the same key run.
    const auto stopped = [&]() {
        // The key is cleared only while the generation is still this load's, which is the case
        // when just the workspace changed. If a newer load has started, the key is already its
        // own, and clearing it would let a duplicate of that load run.
        if (self && self->generation_ == generation)
            self->pendingLoadKey_.reset();
    };
    // Tests the pointer first, because isCurrent reads members.
    const auto current = [&]() { return self && self->isCurrent(generation, w); };

    std::exception_ptr failure;
    try {
        // Both calls are made before either is awaited, so the two requests can run side by side.
        QCoro::Task<TaskItem> taskCall = repository.getTask(taskId, w);
        QCoro::Task<QList<TaskLabel>> labelsCall = repository.getLabels(w);
        std::exception_ptr callFailure;
        TaskItem task;
        QList<TaskLabel> labels;
        // A failure of the task call is kept while the labels are still awaited, so neither call
        // is abandoned. If both fail, the task's failure is the one thrown on, since it decides
        // between gone, forbidden and other errors.
        try {
            task = co_await std::move(taskCall);
        } catch (...) {
            callFailure = std::current_exception();
        }
        try {
            labels = co_await std::move(labelsCall);
        } catch (...) {
            if (!callFailure)
                callFailure = std::current_exception();
        }
        if (callFailure)
            std::rethrow_exception(callFailure);
        if (!current()) {
            stopped();
            co_return;
        }

        // The board's lists name the task's list when the task does not; without them the
        // load goes on with none.
        QList<TaskBoardColumn> columns;
        try {
            columns = co_await repository.getColumns(task.boardId, w);
            // Only a missing title is filled in. A task in column "c2" with columns c1 "To do" and
            // c2 "Doing" gets "Doing"; when no column matches, it stays without a title.
            if (task.columnId && task.columnTitle.value_or(QString()).isEmpty())
                for (const TaskBoardColumn &column : std::as_const(columns))
                    if (column.id == *task.columnId) {
                        task = task.copyWith({.columnTitle = column.title});
                        break;
                    }
        } catch (...) {
            columns.clear();
        }
        if (!current()) {
            stopped();
            co_return;
        }
        // Written before the members are asked for, so a load overtaken during that request still
        // leaves the fresh task in the cache.
        cacheDetail(task);

        const TaskMembersResponse members = co_await repository.getMembers(w, task.projectId);
        if (!current()) {
            stopped();
            co_return;
        }
        // Stored only once both labels and members are in hand, under the key read at the start of
        // this load. The next load in this workspace shows them before the server answers.
        services_.localCache.saveResource(
            metaKey, QJsonObject{{QStringLiteral("labels"), jsonOf(labels)},
                                 {QStringLiteral("members"), jsonOf(members.workspaceMembers)}});

        // Cleared before the signal, so a slot that reacts to the new state can start another load
        // of the same task.
        pendingLoadKey_.reset();
        // Starts from the state as it is now, so flags set by a save or a comment under way are
        // kept.
        TaskDetailState next = state_;
        next.task = task;
        next.labels = labels;
        next.columns = columns;
        next.members = members.workspaceMembers;
        next.isLoading = false;
        next.error.reset();
        setState(next);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }

    if (!self)
        co_return;
    // The same rule as in stopped: the key is released only if no newer load owns it. The failure
    // is logged even when its load has been overtaken.
    if (generation_ == generation)
        pendingLoadKey_.reset();
    logFailure("Failed to load fresh task details", failure);
    if (!isCurrent(generation, w))
        co_return;
    // A task gone, or one this user may no longer see, is not shown from the copy held.
    const bool forbidden = TaskDetailTexts::isForbidden(failure);
    if (forbidden || TaskDetailTexts::isGone(failure)) {
        // Empties the state and the cache entry when the task was on screen from its copy. That is
        // why the state is read again below: it may have just been replaced by an empty one.
        forgetTask(taskId);
        TaskDetailState next = state_;
        next.isLoading = false;
        next.error =
            forbidden ? TaskDetailTexts::taskErrorText(failure, translated("tasks.task_not_found"))
                      : translated("tasks.task_not_found");
        setState(next);
        co_return;
    }
    // With a task on screen a failed refresh is only logged and the older copy stays. The error
    // text is set only when there is nothing else to show.
    TaskDetailState next = state_;
    next.isLoading = false;
    if (!next.task)
        next.error = TaskDetailTexts::failureText(failure);
    else
        next.error.reset();
    setState(next);
}

// Returns whether the server took the comment, which can be true although the state was left
// alone. A second call while one is running is refused through isPostingComment; a blank body
// passes only together with files.
QCoro::Task<bool> TaskDetailNotifier::postComment(QString taskId, QString body,
                                                  QStringList filePaths,
                                                  std::optional<QString> replyToId)
{
    if (!showsTask(taskId) || state_.isPostingComment ||
        (body.trimmed().isEmpty() && filePaths.isEmpty()))
        co_return false;
    QPointer<TaskDetailNotifier> self(this);
    const QString w = workspaceId();
    {
        TaskDetailState next = state_;
        next.isPostingComment = true;
        next.error.reset();
        setState(next);
    }
    const auto applies = [&]() {
        return self && self->showsTask(taskId) && self->workspaceId() == w;
    };
    try {
        const TaskComment comment = co_await services_.repository.addComment(
            taskId, body.trimmed(), replyToId, filePaths, w);
        // The comment is on the server by now, so the caller hears true even though the detail has
        // moved on.
        if (!applies())
            co_return true;
        // The list is read after the await, so comments added or removed in the meantime are
        // respected. The count follows the list: two held comments and the new one make 3.
        QList<TaskComment> comments = state_.task->comments.value_or(QList<TaskComment>());
        comments.append(comment);
        TaskDetailState next = state_;
        next.task =
            state_.task->copyWith({.comments = comments, .commentCount = qint64(comments.size())});
        next.isPostingComment = false;
        setState(next);
        cacheDetail(*state_.task);
        co_return true;
    } catch (...) {
        if (!applies())
            co_return false;
        logFailure("Failed to post comment", std::current_exception());
    }
    // Reached only by a failure that still concerns the task shown.
    TaskDetailState next = state_;
    next.isPostingComment = false;
    next.error = translated("tasks.error_send_comment");
    setState(next);
    co_return false;
}

// Needs the comment to be in the held list with canDelete set; otherwise no request is made. The
// comment stays visible until the server has answered.
QCoro::Task<> TaskDetailNotifier::deleteComment(QString commentId)
{
    if (!state_.task)
        co_return;
    bool deletable = false;
    for (const TaskComment &comment : state_.task->comments.value_or(QList<TaskComment>()))
        deletable = deletable || (comment.id == commentId && comment.canDelete);
    if (!deletable)
        co_return;
    QPointer<TaskDetailNotifier> self(this);
    const QString taskId = state_.task->id;
    // Carried out of the try block so that success and failure pass the same check for a living
    // notifier and an unchanged task.
    std::exception_ptr failure;
    try {
        co_await services_.repository.deleteComment(commentId, workspaceId());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !showsTask(taskId))
        co_return;
    TaskDetailState next = state_;
    if (failure) {
        next.error = TaskDetailTexts::failureText(failure);
        setState(next);
        co_return;
    }
    QList<TaskComment> comments = state_.task->comments.value_or(QList<TaskComment>());
    comments.removeIf([&commentId](const TaskComment &c) { return c.id == commentId; });
    next.task =
        state_.task->copyWith({.comments = comments, .commentCount = qint64(comments.size())});
    setState(next);
    cacheDetail(*state_.task);
}

// Sends the edited fields in one request and then updates the state according to whether the
// project changed. False covers refused input, a server failure and an answer that came after the
// detail had moved on.
QCoro::Task<bool> TaskDetailNotifier::updateTask(TaskItem edited)
{
    if (!state_.task || state_.task->id != edited.id || edited.title.trimmed().isEmpty())
        co_return false;
    QPointer<TaskDetailNotifier> self(this);
    // Copied because state_ can change during the await; the due date and project comparisons need
    // the values from before the edit.
    const TaskItem before = *state_.task;
    const QString w = workspaceId();
    {
        TaskDetailState next = state_;
        next.isSaving = true;
        next.error.reset();
        setState(next);
    }
    TaskUpdateRequest request;
    request.title = edited.title.trimmed();
    // A missing description is sent as an empty text, so clearing it reaches the server.
    request.description = edited.description.value_or(QString());
    request.projectId = edited.projectId;
    request.assigneeIds = idsOf(edited.assignees);
    request.priority = edited.priority;
    request.dueDate = edited.dueDate;
    // A due date that was there and is gone now is cleared on the server too.
    request.clearDueDate = !edited.dueDate && before.dueDate.has_value();
    request.labelIds = idsOf(edited.labels);

    try {
        const TaskItem server = co_await services_.repository.updateTask(before.id, request, w);
        if (!self || !showsTask(before.id))
            co_return false;
        if (workspaceId() != w) {
            // The reply belongs to another workspace: dropped, but the save is over.
            TaskDetailState next = state_;
            next.isSaving = false;
            setState(next);
            co_return false;
        }
        // Within the same project the edited fields are laid over the task held now, which keeps a
        // comment posted during the save. A new project can bring another board, columns and
        // members, so there the server's reply is taken and the detail is loaded again.
        const bool projectChanged = edited.projectId != before.projectId;
        TaskItem task = server;
        if (!projectChanged) {
            task = *state_.task;
            task.assignees = edited.assignees;
            task.labels = edited.labels;
            task.dueDate = edited.dueDate;
            task.priority = edited.priority;
            task.description = edited.description;
            task.title = edited.title.trimmed();
            task.projectId = edited.projectId;
        }
        TaskDetailState next = state_;
        next.isSaving = false;
        next.task = task;
        setState(next);
        cacheDetail(task);
        if (projectChanged) {
            TaskBadgeCount *badge = services_.badge;
            // Forced, because a load of the same key that is already running would otherwise make
            // this call return at once. The badge is invalidated only after the reload and while
            // the notifier lives.
            co_await loadTask(before.id, true);
            if (badge && self)
                badge->invalidate();
        }
        co_return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return false;
        logFailure("Failed to save task draft", failure);
        if (showsTask(before.id)) {
            TaskDetailState next = state_;
            next.isSaving = false;
            next.error =
                TaskDetailTexts::taskErrorText(failure, translated("tasks.error_edit_title"));
            setState(next);
        }
    }
    co_return false;
}

// Leaves the state alone: the shown column changes only with a later load, which the caller has to
// start. A move to the column the task is already in counts as not done and returns false.
QCoro::Task<bool> TaskDetailNotifier::moveToColumn(QString taskId, QString columnId)
{
    if (!showsTask(taskId) || columnId.isEmpty() || state_.task->columnId == columnId)
        co_return false;
    QPointer<TaskDetailNotifier> self(this);
    const QString w = workspaceId();
    try {
        co_await services_.repository.moveTask(w, taskId, columnId, 0);
        co_return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return false;
        // The save names what it could not change; no error of its own here.
        logFailure("Failed to move task to another list", failure);
    }
    co_return false;
}

// Shows the new status at once and takes it back if the server refuses. The cache is written only
// after the server has accepted, so it never receives a status that was merely hoped for.
QCoro::Task<> TaskDetailNotifier::changeStatus(QString taskId, TaskStatus status)
{
    if (!showsTask(taskId) || state_.task->status == status)
        co_return;
    QPointer<TaskDetailNotifier> self(this);
    const TaskItem before = *state_.task;
    const QString w = workspaceId();
    {
        TaskItemChanges changes{.status = status};
        if (status == TaskStatus::done)
            changes.completedAt = Timestamp::fromDateTime(QDateTime::currentDateTimeUtc());
        TaskDetailState next = state_;
        next.isSaving = true;
        next.task = before.copyWith(changes);
        setState(next);
    }
    try {
        TaskUpdateRequest request;
        request.status = status;
        co_await services_.repository.updateTask(before.id, request, w);
        if (!self || !showsTask(before.id))
            co_return;
        TaskDetailState next = state_;
        next.isSaving = false;
        setState(next);
        if (workspaceId() == w)
            cacheDetail(*state_.task);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        logFailure("Failed to update status", failure);
        // Only the task it was meant for, in its workspace, goes back.
        if (!showsTask(before.id))
            co_return;
        TaskDetailState next = state_;
        next.isSaving = false;
        if (workspaceId() != w) {
            setState(next);
            co_return;
        }
        next.error =
            TaskDetailTexts::taskErrorText(failure, translated("tasks.error_change_status"));
        // Only the status goes back: what else changed meanwhile (a comment posted, a checklist
        // item ticked) stays.
        next.task->status = before.status;
        next.task->completedAt = before.completedAt;
        setState(next);
    }
}

// Ticks the item on screen first and then asks the server. The item is found again by id after the
// await, since the checklist may have been replaced by then.
QCoro::Task<> TaskDetailNotifier::toggleChecklistItem(QString itemId, bool done)
{
    if (!state_.task || !state_.task->checklist)
        co_return;
    QList<TaskChecklistItem> checklist = *state_.task->checklist;
    const auto at = std::find_if(checklist.begin(), checklist.end(),
                                 [&itemId](const TaskChecklistItem &i) { return i.id == itemId; });
    if (at == checklist.end())
        co_return;
    QPointer<TaskDetailNotifier> self(this);
    const TaskItem before = *state_.task;
    const QString w = workspaceId();
    const auto applies = [&]() {
        return self && self->showsTask(before.id) && self->workspaceId() == w;
    };
    // Needed to take the tick back. It is the item's own earlier value, not the opposite of the
    // requested one, as the request may repeat what was already set.
    const bool wasDone = at->isDone;
    at->isDone = done;
    // Counted on the changed copy, so with one of three items done, ticking a second gives 2.
    const qint64 doneCount = std::count_if(checklist.cbegin(), checklist.cend(),
                                           [](const TaskChecklistItem &i) { return i.isDone; });
    {
        TaskDetailState next = state_;
        next.task = before.copyWith({.checklistDone = doneCount, .checklist = checklist});
        setState(next);
    }
    try {
        const TaskChecklistItem server =
            co_await services_.repository.setChecklistItemDone(itemId, done, w);
        if (!applies())
            co_return;
        QList<TaskChecklistItem> current =
            state_.task->checklist.value_or(QList<TaskChecklistItem>());
        for (TaskChecklistItem &item : current)
            if (item.id == itemId)
                item = server;
        TaskDetailState next = state_;
        next.task = state_.task->copyWith({.checklist = current});
        setState(next);
        cacheDetail(*state_.task);
    } catch (...) {
        if (!self)
            co_return;
        logFailure("Failed to toggle checklist item", std::current_exception());
        if (!applies())
            co_return;
        // Only this item goes back, on the checklist as it is now: another item ticked or added
        // meanwhile stays.
        QList<TaskChecklistItem> current =
            state_.task->checklist.value_or(QList<TaskChecklistItem>());
        for (TaskChecklistItem &item : current)
            if (item.id == itemId)
                item.isDone = wasDone;
        const qint64 currentDone = std::count_if(
            current.cbegin(), current.cend(), [](const TaskChecklistItem &i) { return i.isDone; });
        TaskDetailState next = state_;
        next.error = translated("tasks.error_toggle_checklist");
        next.task = state_.task->copyWith({.checklistDone = currentDone, .checklist = current});
        setState(next);
    }
}

// Adds the new label to the workspace's labels only, not to the task. The caller gets the saved
// label even when the notifier is gone by then, and nothing for a blank title or a failure.
QCoro::Task<std::optional<TaskLabel>> TaskDetailNotifier::createLabel(QString title, QString color)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    QPointer<TaskDetailNotifier> self(this);
    try {
        const TaskLabel label =
            co_await services_.repository.createLabel(trimmed, color, workspaceId());
        if (self) {
            TaskDetailState next = state_;
            next.labels.append(label);
            setState(next);
        }
        co_return label;
    } catch (...) {
        if (self)
            logFailure("Failed to create label in task detail", std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<TaskLabel>> TaskDetailNotifier::updateLabel(TaskLabel label)
{
    QPointer<TaskDetailNotifier> self(this);
    try {
        const TaskLabel saved = co_await services_.repository.updateLabel(
            label.id, label.title, label.color, workspaceId());
        if (!self)
            co_return saved;
        // A label lives in two places, the workspace's list and the copies inside the task. Both
        // are replaced by id in one state, so no slot sees the old name beside the new one.
        TaskDetailState next = state_;
        for (TaskLabel &tag : next.labels)
            if (tag.id == saved.id)
                tag = saved;
        if (next.task) {
            QList<TaskLabel> tags = next.task->labels;
            for (TaskLabel &tag : tags)
                if (tag.id == saved.id)
                    tag = saved;
            next.task = next.task->copyWith({.labels = tags});
        }
        setState(next);
        co_return saved;
    } catch (...) {
        if (self)
            logFailure("Failed to update label in task detail", std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> TaskDetailNotifier::deleteLabel(QString labelId)
{
    QPointer<TaskDetailNotifier> self(this);
    try {
        co_await services_.repository.deleteLabel(labelId, workspaceId());
        if (!self)
            co_return true;
        // Removes the label from the workspace's list and from the task together, after the server
        // has deleted it.
        const auto gone = [&labelId](const TaskLabel &tag) { return tag.id == labelId; };
        TaskDetailState next = state_;
        next.labels.removeIf(gone);
        if (next.task) {
            QList<TaskLabel> tags = next.task->labels;
            tags.removeIf(gone);
            next.task = next.task->copyWith({.labels = tags});
        }
        setState(next);
        co_return true;
    } catch (...) {
        if (self)
            logFailure("Failed to delete label in task detail", std::current_exception());
    }
    co_return false;
}

QCoro::Task<bool> TaskDetailNotifier::deleteTask(QString taskId)
{
    if (!showsTask(taskId))
        co_return false;
    QPointer<TaskDetailNotifier> self(this);
    const QString w = workspaceId();
    // Outdates a running load before the request goes out. Otherwise its answer could put the
    // deleted task back on screen and into the cache.
    ++generation_;
    pendingLoadKey_.reset();
    // Read before the await so that the code after it needs no member to reach the badge.
    TaskBadgeCount *badge = services_.badge;
    try {
        co_await services_.repository.deleteTask(taskId, w);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self && showsTask(taskId) && workspaceId() == w) {
            TaskDetailState next = state_;
            next.error = TaskDetailTexts::failureText(failure);
            setState(next);
        }
        co_return false;
    }
    // After a switch of workspace the state and badge are left alone, yet the result is still true
    // because the server did delete the task.
    if (self && workspaceId() == w) {
        forgetTask(taskId);
        if (badge)
            badge->invalidate();
    }
    co_return true;
}

// The factory only throws, so the start has to supply its override before taskDetailProvider,
// which reads this one, is first used.
const Provider<TaskDetailServices> taskDetailServicesProvider{
    QStringLiteral("taskDetailServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<TaskDetailServices> {
        throw std::logic_error("taskDetailServicesProvider was read without the start's override");
    }};

const Provider<TaskDetailNotifier> taskDetailProvider{
    QStringLiteral("taskDetailProvider"), [](ProviderContainer &c) {
        return std::make_shared<TaskDetailNotifier>(c.read(taskDetailServicesProvider));
    }};

} // namespace vesk
