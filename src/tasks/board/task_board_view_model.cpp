/*
 * Holds the state of the selected project's board and runs the asynchronous work that changes it.
 * A load asks for the boards, picks one, then fetches its lists and cards, and publishes them
 * together. Every load takes a new generation number, and after a wait its result is used only if
 * that number and the workspace still hold. Card moves and ticks change the state first and are
 * undone when the server refuses, while list changes wait for the server's answer. The owner must
 * call start once after construction to follow the shell and begin the first load.
 */
#include "task_board_view_model.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_exception.h"
#include "task_board_shell_access.h"
#include "tasks/data/task_answer.h"
#include "tasks/data/task_board_layout.h"
#include "tasks/data/task_cache_service.h"
#include "tasks/data/task_repository.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace vesk {

namespace {

const QString kExceptionPrefix = QStringLiteral("Exception: ");

// The failure's text for the user, without a leading "Exception: ".
QString failureText(std::exception_ptr error)
{
    // Rethrowing is the way to sort a stored exception by type. One prefix is cut, so "Exception:
    // no network" becomes "no network"; a text without it stays whole.
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &failure) {
        text = failure.message();
    } catch (const std::exception &failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
        text = QStringLiteral("unknown failure");
    }
    if (text.startsWith(kExceptionPrefix))
        text = text.mid(kExceptionPrefix.size());
    return text;
}

// Only a TaskReplyException carries the server's own error text. For other failures the caller
// gets nothing and has to fall back to a general message.
std::optional<QString> replyErrorOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TaskReplyException &failure) {
        return failure.replyError();
    } catch (...) {
        return std::nullopt;
    }
}

Timestamp now()
{
    return Timestamp::fromDateTime(QDateTime::currentDateTime());
}

// The index is valid only for the map it was found in, and only until that map changes.
struct CardPlace
{
    QString columnId;
    qsizetype index = -1;
};

// The first list, in the map's order, that holds the task, and where it stands in it.
std::optional<CardPlace> findCard(const QMap<QString, QList<TaskItem>> &map, const QString &taskId)
{
    // QMap iterates by key, so the lists are searched in the order of their ids and not in the
    // order the board shows them.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        for (qsizetype i = 0; i < it.value().size(); ++i)
            if (it.value().at(i).id == taskId)
                return CardPlace{it.key(), i};
    return std::nullopt;
}

// Clears the task out of every list, so inserting it afterwards cannot leave a second copy. A list
// that becomes empty keeps its entry in the map.
void removeCard(QMap<QString, QList<TaskItem>> &map, const QString &taskId)
{
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value().removeIf([&](const TaskItem &task) { return task.id == taskId; });
}

} // namespace

TaskBoardViewModel::TaskBoardViewModel(TaskBoardServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{}

TaskBoardViewModel::~TaskBoardViewModel()
{
    // Loads still running find their generation outdated.
    ++generation_;
}

void TaskBoardViewModel::start()
{
    // The current ids are noted before connecting, so a shell signal that concerns neither of them
    // does not start a second load.
    seenWorkspaceId_ = services_.shell.currentWorkspaceId();
    seenProjectId_ = services_.shell.selectedProjectId();
    connect(&services_.shell, &TaskBoardShellAccess::changed, this,
            &TaskBoardViewModel::onShellChanged);
    // The load waits for the next turn of the event loop, so start returns before any state
    // changes. The project is read when the timer fires, not now.
    QTimer::singleShot(0, this, [this] { loadBoards(services_.shell.selectedProjectId()); });
}

// The shell's signal covers everything its getters read, so the ids are compared to find out
// whether the board is affected. A changed role, for instance, causes no load. The new ids are
// stored before loading, so a signal raised during the load is compared with them.
void TaskBoardViewModel::onShellChanged()
{
    const std::optional<QString> workspace = services_.shell.currentWorkspaceId();
    const std::optional<QString> project = services_.shell.selectedProjectId();
    const bool workspaceChanged = workspace != seenWorkspaceId_;
    const bool projectChanged = project != seenProjectId_;
    seenWorkspaceId_ = workspace;
    seenProjectId_ = project;
    if (workspaceChanged || projectChanged)
        loadBoards(project);
}

std::optional<QString> TaskBoardViewModel::selectedProjectId() const
{
    return services_.shell.selectedProjectId();
}

// No workspace becomes an empty string, which the methods below compare and pass on like any other
// id; the cache is left alone for it.
QString TaskBoardViewModel::workspaceId() const
{
    return services_.shell.currentWorkspaceId().value_or(QString());
}

// Both conditions are needed. The number tells whether a newer load has begun, and the workspace
// is asked from the shell directly because it may have changed before onShellChanged has started
// the next load.
bool TaskBoardViewModel::isCurrent(quint64 generation, const QString &workspaceId) const
{
    return generation == generation_ && this->workspaceId() == workspaceId;
}

QString TaskBoardViewModel::translated(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

// The way for changes to part of the state. Callers name just the fields they set; emptying an
// optional one, such as the selected board or the dragged card, takes its clear flag.
void TaskBoardViewModel::update(const TaskBoardStateChanges &changes)
{
    state_ = state_.copyWith(changes);
    Q_EMIT stateChanged();
}

// For reloads the user did not ask for: the board on show stays without a loading state as long as
// the project and workspace are the same.
QCoro::Task<> TaskBoardViewModel::refreshBoards()
{
    return loadBoards(services_.shell.selectedProjectId(), true);
}

// The parameters are taken by value because the coroutine outlives the caller's arguments once it
// is suspended.
QCoro::Task<> TaskBoardViewModel::loadBoards(std::optional<QString> projectId, bool silent)
{
    QPointer<TaskBoardViewModel> self(this);
    // Outdates any load still under way, even one for the same project, so the latest request wins
    // whatever order the answers arrive in.
    const quint64 generation = ++generation_;
    const QString w = workspaceId();
    // The target is recorded before the request, so a failed load counts too. After loading
    // project A, asking for B is a new target and resets the state, while asking for B again is
    // the same target and keeps its cards on show during loading.
    const bool sameTarget = hasLoaded_ && lastWorkspaceId_ == w && lastProjectId_ == projectId;
    hasLoaded_ = true;
    lastWorkspaceId_ = w;
    lastProjectId_ = projectId;
    // Silence holds for the same target only. On a new target even a silent load clears the state,
    // since the old project's cards must not stand under the new one.
    if (!(silent && sameTarget)) {
        if (sameTarget) {
            update({.isLoading = true, .loadFailed = false, .clearError = true});
        } else {
            state_ = TaskBoardState{};
            Q_EMIT stateChanged();
        }
    }

    std::exception_ptr failure;
    try {
        const QList<TaskBoard> boards = co_await services_.repository.getBoards(w, projectId);
        // The pointer is tested first, because isCurrent is a member and may not be called once
        // the object is gone. An outdated load ends without touching the state, which now belongs
        // to a newer one.
        if (!self || !isCurrent(generation, w))
            co_return;
        // A project without boards is a successful answer. Lists, cards and the selection are
        // emptied together, so nothing of an earlier board remains.
        if (boards.isEmpty()) {
            update({.isLoading = false,
                    .loadFailed = false,
                    .boards = QList<TaskBoard>{},
                    .columns = QList<TaskBoardColumn>{},
                    .tasksByColumn = QMap<QString, QList<TaskItem>>{},
                    .clearSelectedBoard = true});
            co_return;
        }
        const std::optional<TaskBoard> chosen =
            TaskBoardLayout::selectAfterReload(boards, state_.selectedBoard, sameTarget);
        // That method deals with the failures of its own requests, so the fallback to the saved
        // board further down serves a failed request for the boards.
        co_await loadColumnsAndTasks(*chosen, boards, generation, silent, projectId);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(generation, w))
        co_return;
    services_.logger->error(QStringLiteral("Failed to load project boards"),
                            TaskAnswer::describe(failure));
    // A saved board is preferred to the error view. The failure is then found only in the log.
    if (showSavedBoard(w, projectId))
        co_return;
    update({.isLoading = false, .error = failureText(failure), .loadFailed = true});
}

// Answers whether a saved board was put on show; on false the state is untouched and the caller
// reports the failure.
bool TaskBoardViewModel::showSavedBoard(const QString &workspaceId,
                                        const std::optional<QString> &projectId)
{
    if (workspaceId.isEmpty())
        return false;
    const std::optional<TaskBoardCacheEntry> saved =
        services_.cache.readTaskBoard(workspaceId, projectId);
    // An entry with neither boards nor lists is no better than none. Lists without boards are
    // still shown, with the selection cleared.
    if (!saved || (saved->boards.isEmpty() && saved->columns.isEmpty()))
        return false;
    TaskBoardStateChanges changes{.isLoading = false,
                                  .loadFailed = false,
                                  .boards = saved->boards,
                                  .columns = saved->columns,
                                  .tasksByColumn = saved->tasksByColumn,
                                  .clearError = true};
    if (saved->boards.isEmpty())
        changes.clearSelectedBoard = true;
    else
        changes.selectedBoard = saved->boards.first();
    update(changes);
    return true;
}

QCoro::Task<> TaskBoardViewModel::loadColumnsAndTasks(TaskBoard board, QList<TaskBoard> boards,
                                                      quint64 generation, bool silent,
                                                      std::optional<QString> projectId)
{
    QPointer<TaskBoardViewModel> self(this);
    const QString w = workspaceId();
    // Reloading the same board keeps its lists visible while loading. For another board they are
    // emptied first, so its name never stands over the previous board's cards.
    const bool sameBoard = state_.selectedBoard && state_.selectedBoard->id == board.id;
    if (!silent) {
        TaskBoardStateChanges changes{.isLoading = true, .loadFailed = false, .clearError = true};
        if (!sameBoard) {
            changes.columns = QList<TaskBoardColumn>{};
            changes.tasksByColumn = QMap<QString, QList<TaskItem>>{};
        }
        update(changes);
    }

    std::exception_ptr failure;
    try {
        // Both requests run at once; the first failure is the load's.
        QCoro::Task<QList<TaskBoardColumn>> columnsCall =
            services_.repository.getColumns(board.id, w);
        QCoro::Task<QList<TaskItem>> tasksCall = services_.repository.getBoardTasks(board.id, w);
        QList<TaskBoardColumn> columns;
        QList<TaskItem> tasks;
        // Both calls are awaited even when the first fails, so neither is left running unobserved.
        // If both fail, the failure of the lists is kept, because the second handler stores its
        // own only when none is there.
        std::exception_ptr callFailure;
        try {
            columns = co_await std::move(columnsCall);
        } catch (...) {
            callFailure = std::current_exception();
        }
        try {
            tasks = co_await std::move(tasksCall);
        } catch (...) {
            if (!callFailure)
                callFailure = std::current_exception();
        }
        // Checked before the rethrow, so the failure of an outdated load is neither logged nor
        // shown.
        if (!self || !isCurrent(generation, w))
            co_return;
        if (callFailure)
            std::rethrow_exception(callFailure);

        // Passed by reference and cleared by the callee. It lives in this coroutine's frame, which
        // stays in place while suspended, so it can be written even after the view model is gone.
        bool stillCurrent = true;
        co_await fillMissingDescriptions(tasks, generation, w, stillCurrent);
        if (!self || !stillCurrent)
            co_return;

        // Grouping copies the tasks, so it has to come after the descriptions are filled in.
        const QMap<QString, QList<TaskItem>> grouped =
            TaskBoardLayout::groupByColumn(columns, tasks);
        const TaskBoard selected = board.copyWithColumns(columns);
        // Boards, lists and cards go out in a single change, so the views do not see new lists
        // with old cards.
        update({.isLoading = false,
                .loadFailed = false,
                .selectedBoard = selected,
                .boards = boards,
                .columns = columns,
                .tasksByColumn = grouped});
        // Saved under the project this load was made for, which is the key showSavedBoard reads it
        // by.
        if (!w.isEmpty())
            services_.cache.saveTaskBoard(w, projectId, {boards, columns, grouped});
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(generation, w))
        co_return;
    services_.logger->error(QStringLiteral("Failed to load board columns and tasks"),
                            TaskAnswer::describe(failure));
    // The boards were fetched but are not stored on this path, and the saved board is not tried;
    // the lists already in the state stay there beside the error.
    update({.isLoading = false, .error = failureText(failure), .loadFailed = true});
}

// Works on the caller's list and flag directly, so the caller has to await it before letting
// either go.
QCoro::Task<> TaskBoardViewModel::fillMissingDescriptions(QList<TaskItem> &tasks,
                                                          quint64 generation, QString workspaceId,
                                                          bool &stillCurrent)
{
    QPointer<TaskBoardViewModel> self(this);
    // Batches limit how many requests run at once. With a batch of 10, for example, 23 tasks would
    // be taken as 0 to 9, 10 to 19 and 20 to 22, the last end being cut to the size.
    for (qsizetype start = 0; start < tasks.size(); start += kDescriptionBatch) {
        const qsizetype end = std::min<qsizetype>(start + kDescriptionBatch, tasks.size());
        // Started together, awaited one after the other.
        std::vector<std::pair<qsizetype, QCoro::Task<TaskItem>>> batch;
        // Tasks that already have a description are skipped, so a call's place in the batch says
        // nothing about its task; the index is stored beside it.
        for (qsizetype i = start; i < end; ++i)
            if (!tasks.at(i).description)
                batch.emplace_back(i, services_.repository.getTask(tasks.at(i).id, workspaceId));
        // The try stands inside the loop, so one failed request costs one card its description and
        // the others are still read.
        for (auto &[index, call] : batch) {
            try {
                const TaskItem full = co_await std::move(call);
                if (!self) {
                    stillCurrent = false;
                    co_return;
                }
                // Just the description is taken over; the other values stay as the board's own
                // answer gave them.
                if (full.description)
                    tasks[index] = tasks.at(index).copyWith({.description = full.description});
            } catch (...) {
                // The card shows without a description.
            }
        }
        // Asked once per batch, which keeps an outdated load from sending the requests of the next
        // one.
        if (!self || !isCurrent(generation, workspaceId)) {
            stillCurrent = false;
            co_return;
        }
    }
}

QCoro::Task<> TaskBoardViewModel::moveCard(QString columnId, qint64 position, QString taskId)
{
    return moveCardReporting(std::move(columnId), position, std::move(taskId),
                             "tasks.error_move_card");
}

// Shared by a drop and by a tick that moves the card to the done list; the key chooses the message
// shown when the server refuses.
QCoro::Task<> TaskBoardViewModel::moveCardReporting(QString columnId, qint64 position,
                                                    QString taskId, const char *failureKey)
{
    QPointer<TaskBoardViewModel> self(this);
    const std::optional<CardPlace> place = findCard(state_.tasksByColumn, taskId);
    if (!place)
        co_return;
    // A copy of the card before any change, needed to put it back after a failure.
    const TaskItem card = state_.tasksByColumn.value(place->columnId).at(place->index);

    // The target list decides the card's status. The pointer leads into the current state and must
    // not be used after update replaces that state.
    const TaskBoardColumn *target = nullptr;
    for (const TaskBoardColumn &column : state_.columns)
        if (column.id == columnId)
            target = &column;
    if (!target && !state_.columns.isEmpty())
        target = &state_.columns.first();

    // A done or cancelled list imposes its status. Moving a done card to an ordinary list makes it
    // in progress again, while a card in some other status keeps it there.
    TaskStatus status = card.status;
    if (target && target->isDoneColumn)
        status = TaskStatus::done;
    else if (target && target->isCancelledColumn)
        status = TaskStatus::cancelled;
    else if (status == TaskStatus::done || status == TaskStatus::cancelled)
        status = TaskStatus::inProgress;

    QMap<QString, QList<TaskItem>> map = state_.tasksByColumn;
    // Taken out before the position is clamped, so the size no longer counts the card. In a list
    // of 4 that holds it, position 4 becomes 3, the end of the remaining three.
    removeCard(map, taskId);
    QList<TaskItem> &list = map[columnId];
    // The index the card really takes, sent as it is so that both orders agree.
    const qint64 at = std::clamp<qint64>(position, 0, list.size());
    TaskItemChanges changes{.columnId = columnId, .status = status, .position = at};
    if (status == TaskStatus::done)
        changes.completedAt = now();
    list.insert(at, card.copyWith(changes));
    // Moves can overlap, so they are counted. When two are running and one ends, the count is 1
    // and isMovingCard stays true; the second brings it to 0.
    ++movesInFlight_;
    // Read, not raised: a move does not outdate a load, but has to know later whether one has
    // started since.
    const quint64 generation = generation_;
    const QString w = workspaceId();
    // The card is shown in its new place before the server has answered, and the drag ends in the
    // same change.
    update({.isMovingCard = true, .tasksByColumn = map, .clearDraggingTask = true});

    std::exception_ptr failure;
    try {
        co_await services_.repository.moveTask(w, taskId, columnId, at);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Comes before the other exits, so a move that ends after a workspace change is still counted
    // down.
    --movesInFlight_;
    // The state now belongs to another workspace, so the card is not put back and no error is
    // shown there.
    if (workspaceId() != w) {
        update({.isMovingCard = movesInFlight_ > 0});
        co_return;
    }
    if (!failure) {
        update({.isMovingCard = movesInFlight_ > 0});
        co_return;
    }
    services_.logger->error(QStringLiteral("Failed to move task card in board"),
                            TaskAnswer::describe(failure));
    const QString message = translated(failureKey);
    TaskBoardStateChanges revert{.isMovingCard = movesInFlight_ > 0, .error = message};
    // A load that finished meanwhile brought the server's layout, which has no trace of the
    // move; otherwise only this card goes back, so another move in flight keeps its place.
    if (generation == generation_) {
        QMap<QString, QList<TaskItem>> restored = state_.tasksByColumn;
        removeCard(restored, taskId);
        QList<TaskItem> &source = restored[place->columnId];
        // Other cards may have left the list meanwhile. A card from index 3 goes to index 1 if a
        // single card remains, since inserting beyond the end is not allowed.
        source.insert(std::min(place->index, source.size()), card);
        revert.tasksByColumn = restored;
    }
    // The error is set without loadFailed, so it does not by itself bring up the view for a failed
    // load; the signal below carries the notice to the user.
    update(revert);
    Q_EMIT cardChangeFailed(message);
}

QCoro::Task<> TaskBoardViewModel::toggleCompletion(QString taskId, bool completed)
{
    QPointer<TaskBoardViewModel> self(this);
    const std::optional<CardPlace> place = findCard(state_.tasksByColumn, taskId);
    if (!place)
        co_return;
    // Ticking a card sends it to the top of the first done list, and the move sets the status. If
    // the card is in that list already, the loop ends and just its status is changed below.
    // Unticking leaves the card in its list.
    if (completed) {
        for (const TaskBoardColumn &column : state_.columns) {
            if (!column.isDoneColumn)
                continue;
            if (column.id != place->columnId) {
                co_await moveCardReporting(column.id, 0, taskId, "tasks.error_status_update");
                co_return;
            }
            break;
        }
    }
    // Nothing has been awaited or changed since the card was found, so its place is still valid.
    const TaskItem before = state_.tasksByColumn.value(place->columnId).at(place->index);
    TaskItemChanges changes;
    changes.status = completed ? TaskStatus::done : TaskStatus::inProgress;
    if (completed)
        changes.completedAt = now();
    QMap<QString, QList<TaskItem>> map = state_.tasksByColumn;
    map[place->columnId][place->index] = before.copyWith(changes);
    // Shown at once, like a move; the code after the request undoes it if needed.
    update({.tasksByColumn = map});
    const QString w = workspaceId();

    std::exception_ptr failure;
    try {
        co_await services_.repository.updateTask(taskId, {.status = changes.status}, w);
    } catch (...) {
        failure = std::current_exception();
    }
    // Success needs no further step, because the state already shows the tick. After a workspace
    // change the failure is dropped without a message.
    if (!self || !failure || workspaceId() != w)
        co_return;
    services_.logger->error(QStringLiteral("Failed to toggle task completion"),
                            TaskAnswer::describe(failure));
    // The card goes back as it was, wherever it stands now.
    const std::optional<CardPlace> current = findCard(state_.tasksByColumn, taskId);
    const QString message = translated("tasks.error_status_update");
    TaskBoardStateChanges revert{.error = message};
    // A reload or move may have put the card elsewhere or removed it. If it is gone, there is
    // nothing to undo and the message alone goes out.
    if (current) {
        QMap<QString, QList<TaskItem>> restored = state_.tasksByColumn;
        // Status and completion time are restored on the card as it is now, not by putting back
        // the old copy, so other changes made during the request survive.
        TaskItem &card = restored[current->columnId][current->index];
        card = card.copyWith({.status = before.status});
        card.completedAt = before.completedAt;
        revert.tasksByColumn = restored;
    }
    update(revert);
    Q_EMIT cardChangeFailed(message);
}

// Nothing is shown before the server answers, because the list's id comes with the answer. The
// outcome is for the dialog; a default one stands for success.
QCoro::Task<TaskColumnOutcome> TaskBoardViewModel::createColumn(QString title, QString color,
                                                                QString icon)
{
    QPointer<TaskBoardViewModel> self(this);
    // A project without a board has nowhere to put a list, and no call here makes a board:
    // the dialog has to hear that nothing was created.
    if (!state_.selectedBoard) {
        services_.logger->warning(QStringLiteral("Failed to create column"),
                                  QStringLiteral("no board is selected"));
        co_return TaskColumnOutcome{false, std::nullopt};
    }
    const QString w = workspaceId();
    const QString board = state_.selectedBoard->id;
    std::exception_ptr failure;
    try {
        const TaskBoardColumn column =
            co_await services_.repository.createColumn(board, title, color, icon, w);
        // The server has made the list by now, so the dialog hears of success even though this
        // state is left alone.
        if (!self || workspaceId() != w)
            co_return TaskColumnOutcome{};
        // Another project or board is shown now: the list is the other board's, which shows it
        // when it loads next.
        if (!state_.selectedBoard || state_.selectedBoard->id != board)
            co_return TaskColumnOutcome{};
        QList<TaskBoardColumn> columns = state_.columns;
        columns.append(column);
        QMap<QString, QList<TaskItem>> map = state_.tasksByColumn;
        // The empty entry matters later: deleteColumn hands cards over only to a list that has one
        // in the map.
        map.insert(column.id, {});
        update({.columns = columns, .tasksByColumn = map});
        co_return TaskColumnOutcome{};
    } catch (...) {
        failure = std::current_exception();
    }
    // The state's error is for the workspace that asked. The outcome goes back to the dialog in
    // either case, with the server's text when there is one.
    if (self && workspaceId() == w) {
        services_.logger->error(QStringLiteral("Failed to create column"),
                                TaskAnswer::describe(failure));
        update({.error = translated("tasks.error_create_column")});
    }
    co_return TaskColumnOutcome{false, replyErrorOf(failure)};
}

// The list changes on screen once the server has accepted it, so a refusal needs nothing undone.
// Cards are not touched, and their statuses stay as they are when the done or cancelled flag
// changes.
QCoro::Task<TaskColumnOutcome> TaskBoardViewModel::updateColumn(QString columnId, QString title,
                                                                QString color, QString icon,
                                                                bool isDoneColumn,
                                                                bool isCancelledColumn)
{
    QPointer<TaskBoardViewModel> self(this);
    const QString w = workspaceId();
    std::exception_ptr failure;
    try {
        const TaskBoardColumn saved = co_await services_.repository.updateColumn(
            columnId, title, color, icon, isDoneColumn, isCancelledColumn, w);
        if (!self || workspaceId() != w)
            co_return TaskColumnOutcome{};
        QList<TaskBoardColumn> columns = state_.columns;
        // The server's version replaces the list of that id in its place. If the board on show no
        // longer has it, the loop changes nothing.
        for (TaskBoardColumn &column : columns)
            if (column.id == columnId)
                column = saved;
        update({.columns = columns});
        co_return TaskColumnOutcome{};
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && workspaceId() == w) {
        services_.logger->error(QStringLiteral("Failed to update column"),
                                TaskAnswer::describe(failure));
        update({.error = translated("tasks.error_edit_column")});
    }
    co_return TaskColumnOutcome{false, replyErrorOf(failure)};
}

QCoro::Task<TaskColumnOutcome> TaskBoardViewModel::deleteColumn(QString columnId)
{
    QPointer<TaskBoardViewModel> self(this);
    const QString w = workspaceId();
    std::exception_ptr failure;
    try {
        co_await services_.repository.deleteColumn(columnId, w);
        if (!self || workspaceId() != w)
            co_return TaskColumnOutcome{};
        QList<TaskBoardColumn> columns = state_.columns;
        columns.removeIf([&](const TaskBoardColumn &column) { return column.id == columnId; });
        QMap<QString, QList<TaskItem>> map = state_.tasksByColumn;
        // take removes the entry and returns its cards, or an empty list when there was none.
        const QList<TaskItem> orphans = map.take(columnId);
        // The deleted list's cards join the end of the first remaining one. With lists A, B and C,
        // deleting A appends its cards to B, and deleting C appends them to A. When no list
        // remains, the cards leave the state as well.
        if (!columns.isEmpty() && !orphans.isEmpty() && map.contains(columns.first().id))
            map[columns.first().id].append(orphans);
        update({.columns = columns, .tasksByColumn = map});
        co_return TaskColumnOutcome{};
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && workspaceId() == w) {
        services_.logger->error(QStringLiteral("Failed to delete column"),
                                TaskAnswer::describe(failure));
        update({.error = translated("tasks.error_delete_column")});
    }
    co_return TaskColumnOutcome{false, replyErrorOf(failure)};
}

// None has to be turned into the clear flag; the id is set just when there is one.
void TaskBoardViewModel::setDraggingTask(const std::optional<QString> &taskId)
{
    if (taskId)
        update({.draggingTaskId = *taskId});
    else
        update({.clearDraggingTask = true});
}

// Has no default: the services must be supplied by an override before the view model's provider is
// first read, or that read throws.
const Provider<TaskBoardServices> taskBoardServicesProvider{
    QStringLiteral("taskBoardServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<TaskBoardServices> {
        throw std::logic_error("taskBoardServicesProvider was read without the start's override");
    }};

// The model is built and started in one step, so whoever reads it gets one that already follows
// the shell, with its first load due on the next turn.
const Provider<TaskBoardViewModel> taskBoardViewModelProvider{
    QStringLiteral("taskBoardViewModelProvider"), [](ProviderContainer &c) {
        auto model = std::make_shared<TaskBoardViewModel>(c.read(taskBoardServicesProvider));
        model->start();
        return model;
    }};

} // namespace vesk
