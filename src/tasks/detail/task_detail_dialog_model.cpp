/*
 * Ties one task's detail dialog to the shared notifier and feeds its two panels. A stateChanged
 * from the notifier runs follow, which picks the task to show, passes it to both panels and emits
 * changed. The notifier can hold another task, so its task counts here only after an id check.
 */
#include "task_detail_dialog_model.h"

#include "task_detail_left_panel_state.h"
#include "task_detail_notifier.h"
#include "task_detail_side_panel_state.h"

namespace vesk {

// The panels are built from the member services_, which is declared before them, because the
// parameter has already been moved from.
TaskDetailDialogModel::TaskDetailDialogModel(TaskDetailScreenServices services, QString taskId,
                                             std::optional<TaskItem> initialTask, QObject *parent)
    : QObject(parent), services_(std::move(services)), taskId_(std::move(taskId)),
      initialTask_(std::move(initialTask)), side_(new TaskDetailSidePanelState(services_, this)),
      left_(new TaskDetailLeftPanelState(services_, this))
{
    connect(&services_.notifier, &TaskDetailNotifier::stateChanged, this,
            &TaskDetailDialogModel::follow);
    // The panel reports a selection even when the tab stays the same, hence the comparison.
    connect(left_, &TaskDetailLeftPanelState::tabSelected, this, [this](int tab) {
        if (tab != leftTab_) {
            leftTab_ = tab;
            Q_EMIT changed();
        }
    });
    follow();
}

TaskDetailDialogModel::~TaskDetailDialogModel() = default;

std::optional<TaskItem> TaskDetailDialogModel::shownTask() const
{
    const std::optional<TaskItem> &task = services_.notifier.state().task;
    if (task && task->id == taskId_)
        return task;
    return initialTask_;
}

QString TaskDetailDialogModel::view() const
{
    // A task to show wins over an error, so a failed reload does not replace the card.
    if (shownTask())
        return QStringLiteral("task");
    const TaskDetailState &state = services_.notifier.state();
    if (!state.isLoading && state.error)
        return QStringLiteral("notFound");
    return QStringLiteral("loading");
}

QString TaskDetailDialogModel::errorText() const
{
    return services_.notifier.state().error.value_or(QString());
}

bool TaskDetailDialogModel::isLoading() const
{
    return services_.notifier.state().isLoading;
}

void TaskDetailDialogModel::setNarrowTab(int tab)
{
    if (tab == narrowTab_ || tab < 0 || tab > 1)
        return;
    narrowTab_ = tab;
    Q_EMIT changed();
}

void TaskDetailDialogModel::follow()
{
    if (const std::optional<TaskItem> task = shownTask()) {
        side_->setInput(*task);
        left_->setInput(*task);
    }
    // Emitted without a task too, since view and errorText also depend on the notifier's state.
    Q_EMIT changed();
}

void TaskDetailDialogModel::start()
{
    if (initialTask_)
        services_.notifier.showInitialTask(*initialTask_);
    services_.notifier.loadTask(taskId_);
}

void TaskDetailDialogModel::retry()
{
    services_.notifier.loadTask(taskId_, true);
}

void TaskDetailDialogModel::openFiles()
{
    // Set here because setRequestedTab does not emit tabSelected, so the constructor's handler
    // will not run.
    leftTab_ = 2;
    narrowTab_ = 1;
    left_->setRequestedTab(2);
    Q_EMIT changed();
}

QVariant TaskDetailDialogModel::result() const
{
    const std::optional<TaskItem> task = shownTask();
    return task ? QVariant(task->toJson().toVariantMap()) : QVariant();
}

} // namespace vesk
