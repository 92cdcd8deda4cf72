/*
 * Stands between the board's QML views and the board view model, turning its state into
 * properties, list rows and plain maps. Each state change first refills the list model and then
 * reaches QML as one signal, while shell changes travel on a signal of their own. User actions are
 * passed on to the view model, the shell access or the window's dialog openers, and the layout
 * questions go to TaskBoardRules. The view model's tasks are started and dropped here; their
 * results come back through its state and signals.
 */
#include "task_board_screen_model.h"

#include "task_board_rules.h"
#include "task_board_shell_access.h"
#include "tasks/task_dialog_openers.h"

#include <QCoro/QCoroTask>
#include <QTimer>

namespace vesk {

TaskBoardScreenModel::TaskBoardScreenModel(TaskBoardViewModel &viewModel,
                                           TaskBoardShellAccess &shell, QObject *parent)
    : QObject(parent), viewModel_(&viewModel), shell_(shell)
{
    // The rows are filled before stateChanged goes out, so a handler of that signal that reads the
    // list model finds it matching the other properties.
    const auto follow = [this] {
        const TaskBoardState &state = viewModel_->state();
        columns_.setBoard(state.columns, state.tasksByColumn);
        Q_EMIT stateChanged();
    };
    // Runs once by hand because the signal reports later changes only; the view model may already
    // hold a board.
    follow();
    connect(&viewModel, &TaskBoardViewModel::stateChanged, this, follow);
    connect(&viewModel, &TaskBoardViewModel::cardChangeFailed, this,
            &TaskBoardScreenModel::failureNotice);
    connect(&shell, &TaskBoardShellAccess::changed, this, &TaskBoardScreenModel::shellChanged);
}

QString TaskBoardScreenModel::selectedBoardId() const
{
    const auto &board = viewModel_->state().selectedBoard;
    return board ? board->id : QString();
}

// Depends on the shell alone, which is why its property is notified by shellChanged and not by
// stateChanged.
bool TaskBoardScreenModel::canEditColumns() const
{
    return TaskBoardRules::canEditTaskColumns(shell_.currentWorkspaceId().has_value(),
                                              shell_.workspaceCanManageProjects(),
                                              shell_.selectedProjectRole());
}

void TaskBoardScreenModel::syncProject(const QString &routeProjectId)
{
    // A blank route id counts as no route; any other id is used as it came, without trimming.
    const std::optional<QString> route =
        routeProjectId.trimmed().isEmpty() ? std::nullopt : std::optional(routeProjectId);
    // If selecting the project makes the shell report a change, the view model may begin a load by
    // itself. The load requested below is then the newer one and outdates it.
    if (route && route != shell_.selectedProjectId())
        shell_.selectProject(*route);
    viewModel_->loadBoards(route ? route : shell_.selectedProjectId());
}

void TaskBoardScreenModel::retry()
{
    viewModel_->loadBoards(shell_.selectedProjectId());
}

// Passing the full count as the position means "at the end". With 3 cards shown, a card from
// another list gets position 3. A card already among those 3 is taken out first, so moveCard
// clamps 3 to 2, again the last place.
void TaskBoardScreenModel::dropCard(const QString &columnId, const QString &taskId)
{
    // Moved on the next turn: the drop is still being delivered to the views the move
    // rebuilds.
    const qint64 shown = viewModel_->state().tasksByColumn.value(columnId).size();
    // The count was read above, at the drop, so a change before the next turn does not alter the
    // requested position. With this as context object, the timer's call is discarded if the model
    // is destroyed first.
    QTimer::singleShot(0, this, [this, columnId, shown, taskId] {
        if (viewModel_)
            viewModel_->moveCard(columnId, shown, taskId);
    });
}

void TaskBoardScreenModel::toggleTaskDone(const QString &taskId, bool checked)
{
    viewModel_->toggleCompletion(taskId, checked);
}

void TaskBoardScreenModel::setDraggingTask(const QString &taskId)
{
    viewModel_->setDraggingTask(taskId.isEmpty() ? std::nullopt : std::optional(taskId));
}

void TaskBoardScreenModel::prepareDialogs()
{
    // Without openers there is nothing to load ahead, and no notice is sent, since the user has
    // not asked for a dialog yet.
    if (openers_)
        openers_->prepare();
}

void TaskBoardScreenModel::openTaskDetail(QQuickItem *context, const QVariantMap &task)
{
    if (!openers_) {
        Q_EMIT dialogUnavailable();
        return;
    }
    // The card arrives from QML as its JSON object and is parsed again here, so the dialog starts
    // from the values the card showed.
    const TaskItem item = TaskItem::fromJson(QJsonObject::fromVariantMap(task));
    QPointer<TaskBoardScreenModel> self(this);
    // The model lives with the window; the screen goes when the user leaves the board, and
    // then a closing dialog has no board to refresh.
    QPointer<QQuickItem> screen(context);
    // The callback ignores the task it is handed and reloads from the server instead. It can run
    // long after this method returned, hence the guarded pointers; an item taken out of its scene
    // has no window, which tells a closed screen from an open one.
    openers_->showTaskDetailDialog(context, item.id, item, [self, screen](std::optional<TaskItem>) {
        if (self && self->viewModel_ && screen && screen->window())
            self->viewModel_->refreshBoards();
    });
}

void TaskBoardScreenModel::openAssignees(QQuickItem *context, const QVariantList &people)
{
    if (!openers_) {
        Q_EMIT dialogUnavailable();
        return;
    }
    QList<TaskUser> list;
    for (const QVariant &person : people)
        list.append(TaskUser::fromJson(QJsonObject::fromVariantMap(person.toMap())));
    openers_->showTaskAssigneesDialog(context, list);
}

void TaskBoardScreenModel::openCreateTask(const QString &columnId)
{
    // An empty std::function tests false, and calling it would throw std::bad_function_call.
    if (!createTask_) {
        Q_EMIT dialogUnavailable();
        return;
    }
    createTask_(shell_.selectedProjectId().value_or(QString()), selectedBoardId(), columnId);
}

bool TaskBoardScreenModel::ensureCanManageProjects()
{
    return shell_.ensureCanManageProjects();
}

QVariantMap TaskBoardScreenModel::insets(qreal windowWidth, qreal availableHeight, qreal topPadding,
                                         qreal bottomPadding) const
{
    const TaskBoardRules::BoardInsets insets =
        TaskBoardRules::boardInsets(windowWidth, availableHeight, topPadding, bottomPadding);
    // The keys are what the views read by name; renaming one here leaves the QML side with
    // undefined.
    return {{QStringLiteral("narrow"), insets.narrow},
            {QStringLiteral("top"), insets.top},
            {QStringLiteral("bottom"), insets.bottom},
            {QStringLiteral("columnHeight"), insets.columnHeight}};
}

QVariantMap TaskBoardScreenModel::scrollEdges(qreal offset, qreal maxExtent) const
{
    const TaskBoardRules::ScrollEdges edges = TaskBoardRules::scrollEdges(offset, maxExtent);
    return {{QStringLiteral("before"), edges.before}, {QStringLiteral("after"), edges.after}};
}

qreal TaskBoardScreenModel::scrollTarget(qreal offset, qreal distance, qreal maxExtent) const
{
    return TaskBoardRules::scrollTarget(offset, distance, maxExtent);
}

bool TaskBoardScreenModel::menuOpensUpwards(qreal buttonTop, qreal windowHeight) const
{
    return TaskBoardRules::menuOpensUpwards(buttonTop, windowHeight);
}

} // namespace vesk
