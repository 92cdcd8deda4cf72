#pragma once

#include "task_board_columns_model.h"
#include "task_board_view_model.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vesk {

class TaskBoardShellAccess;
class TaskDialogOpeners;

// What the board screen, its lists, cards and list dialogs show and ask: the board view
// model's state as properties and the list model, the screen's actions (following the route's
// project, a card tap, a drop, ticking a card, the retry), the permission checks of the list
// dialogs, and the layout rules the views need.
class TaskBoardScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool hasColumns READ hasColumns NOTIFY stateChanged)
    Q_PROPERTY(QString selectedBoardId READ selectedBoardId NOTIFY stateChanged)
    Q_PROPERTY(QString draggingTaskId READ draggingTaskId NOTIFY stateChanged)
    Q_PROPERTY(vesk::TaskBoardColumnsModel *columns READ columns CONSTANT)
    Q_PROPERTY(bool canEditColumns READ canEditColumns NOTIFY shellChanged)

public:
    // Opens the create-task dialog for a project, board and list; empty: not available.
    using CreateTaskOpener = std::function<void(const QString &projectId, const QString &boardId,
                                                const QString &columnId)>;

    TaskBoardScreenModel(TaskBoardViewModel &viewModel, TaskBoardShellAccess &shell,
                         QObject *parent = nullptr);

    bool isLoading() const { return viewModel_->state().isLoading; }
    bool isMoving() const { return viewModel_->state().isMovingCard; }
    // The failure of the last load only: a refused list change on a board without lists
    // leaves the board's own empty view in place.
    QString error() const
    {
        const TaskBoardState &state = viewModel_->state();
        return state.loadFailed ? state.error.value_or(QString()) : QString();
    }
    bool hasColumns() const { return !viewModel_->state().columns.isEmpty(); }
    QString selectedBoardId() const;
    QString draggingTaskId() const
    {
        return viewModel_->state().draggingTaskId.value_or(QString());
    }
    TaskBoardColumnsModel *columns() { return &columns_; }
    bool canEditColumns() const;
    TaskBoardViewModel &viewModel() { return *viewModel_; }

    void setDialogOpeners(TaskDialogOpeners *openers) { openers_ = openers; }
    void setCreateTaskOpener(CreateTaskOpener opener) { createTask_ = std::move(opener); }

    // Selects the route's project in the shell when it differs from the selected one, then
    // loads the boards of the route's project (else the shell's selected one), not silent.
    Q_INVOKABLE void syncProject(const QString &routeProjectId);
    // The retry of the error view: a normal load of the shell's selected project.
    Q_INVOKABLE void retry();
    // A card dropped on a list goes to its end (the number of cards the list shows at the
    // drop), also when it was in that list already; the move starts on the next turn.
    Q_INVOKABLE void dropCard(const QString &columnId, const QString &taskId);
    Q_INVOKABLE void toggleTaskDone(const QString &taskId, bool checked);
    // An empty id clears the dragged card.
    Q_INVOKABLE void setDraggingTask(const QString &taskId);
    // The board is shown: the task dialogs' files may load now (TaskDialogOpeners::prepare).
    Q_INVOKABLE void prepareDialogs();
    // Opens the task's detail dialog; once it closed, and while this model lives and the
    // screen that opened it (context) is still on a window, the board reloads silently. Without the
    // window's dialog openers it says so (dialogUnavailable).
    Q_INVOKABLE void openTaskDetail(QQuickItem *context, const QVariantMap &task);
    // A card's "+N" bubble: the read-only list of the task's assignees (their JSON objects).
    Q_INVOKABLE void openAssignees(QQuickItem *context, const QVariantList &people);
    // The add button of a list: the create-task dialog for the selected project and board, or
    // dialogUnavailable when the window has none.
    Q_INVOKABLE void openCreateTask(const QString &columnId);
    // Shows the permission notice when it refuses.
    Q_INVOKABLE bool ensureCanManageProjects();

    // Layout rules (TaskBoardRules) for the views: {narrow, top, bottom, columnHeight}.
    Q_INVOKABLE QVariantMap insets(qreal windowWidth, qreal availableHeight, qreal topPadding = 0,
                                   qreal bottomPadding = 0) const;
    // {before, after} of an offset from the row's start.
    Q_INVOKABLE QVariantMap scrollEdges(qreal offset, qreal maxExtent) const;
    Q_INVOKABLE qreal scrollTarget(qreal offset, qreal distance, qreal maxExtent) const;
    Q_INVOKABLE bool menuOpensUpwards(qreal buttonTop, qreal windowHeight) const;

Q_SIGNALS:
    void stateChanged();
    void shellChanged();
    // An error notice for the user (a refused card change).
    void failureNotice(const QString &text);
    // The task detail or create-task dialog was asked for before the window has one.
    void dialogUnavailable();

private:
    QPointer<TaskBoardViewModel> viewModel_;
    TaskBoardShellAccess &shell_;
    TaskBoardColumnsModel columns_;
    TaskDialogOpeners *openers_ = nullptr;
    CreateTaskOpener createTask_{};
};

} // namespace vesk
