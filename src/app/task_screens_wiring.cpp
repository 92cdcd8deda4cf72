#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "core/navigation/app_router.h"
#include "core/providers/core_providers.h"
#include "shell/menus/app_menu_actions.h"
#include "shell/shell_view_model.h"
#include "tasks/board/task_board_screen_model.h"
#include "tasks/board/task_board_view_model.h"
#include "tasks/create/create_task_dialog_state.h"
#include "tasks/create/task_creation_view_model.h"
#include "tasks/data/task_repository_provider.h"
#include "tasks/data/task_workspace.h"
#include "tasks/detail/task_detail_dialog_model.h"
#include "tasks/detail/task_detail_notifier.h"
#include "tasks/feed/task_badge_count.h"
#include "tasks/feed/task_feed_view_model.h"
#include "tasks/list/task_list_screen_model.h"
#include "tasks/reminders/task_reminder_scheduler.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/overlays/app_dialogs.h"
#include "ui_kit/overlays/app_toasts.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace vesk::app {

// The board screen's model, made when the window first shows a board (its view model then
// starts following the shell and loads) and handed to the root view.
void WindowScope::attachTaskBoard(QQuickView *window)
{
    createTaskWindow = window;
    const auto follow = [this, window = QPointer<QQuickView>(window)] {
        if (taskBoard || !window || router->pageKind() != RoutePage::TaskBoardScreen)
            return;
        TaskBoardServices &services = container.read(taskBoardServicesProvider);
        taskBoard = std::make_unique<TaskBoardScreenModel>(
            container.read(taskBoardViewModelProvider), services.shell);
        taskBoard->setDialogOpeners(taskOpenersFor(window));
        taskBoard->setCreateTaskOpener(
            [this](const QString &projectId, const QString &boardId, const QString &columnId) {
                openCreateTask(projectId, boardId, columnId);
            });
        if (QQuickItem *root = window->rootObject())
            root->setProperty("taskBoard", QVariant::fromValue<QObject *>(taskBoard.get()));
    };
    QObject::connect(router, &AppRouter::currentChanged, this, follow);
    follow();
}

// The task list page's model, made when the window first shows "/tasks" or a project's
// tasks; its view model then follows the shell and loads the current workspace's list.
void WindowScope::attachTaskList(QQuickView *window)
{
    const auto follow = [this, window = QPointer<QQuickView>(window)] {
        if (taskList || !window || router->pageKind() != RoutePage::TasksPage)
            return;
        TaskFeedServices &services = container.read(taskFeedServicesProvider);
        TaskFeedViewModel &feed = container.read(taskFeedViewModelProvider);
        taskList = std::make_unique<TaskListScreenModel>(TaskListScreenModel::Services{
            feed, services.shell, services.translations, &container.read(taskBadgeCountProvider),
            QUrl(AppMenuActions::buildWebsite())});
        taskList->setDialogOpeners(taskOpenersFor(window));
        taskList->setCreateTaskOpener(
            [this](const QString &projectId) { openCreateTask(projectId, {}, {}); });
        feed.ensureFeedLoaded(true);
        if (QQuickItem *root = window->rootObject())
            root->setProperty("taskList", QVariant::fromValue<QObject *>(taskList.get()));
    };
    QObject::connect(router, &AppRouter::currentChanged, this, follow);
    follow();
}

// The task dialogs of this window, over the engine's unique dialogs: the task detail with a
// model of its own per dialog over the window's detail notifier, and the assignees' list.
TaskDialogOpeners *WindowScope::taskOpenersFor(QQuickView *window)
{
    if (taskOpeners)
        return taskOpeners.get();
    static const int dialogsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppDialogs");
    static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
    auto *dialogs = window->engine()->singletonInstance<AppDialogs *>(dialogsType);
    if (!dialogs)
        return nullptr;
    // Qt 6.4 cannot create a component by module and type name; the module's resource
    // path stands in for it. The files load in the background once the page that opens the
    // dialogs is whole (TaskDialogOpeners::prepare), or when a dialog is asked for first.
    assigneesDialog = std::make_unique<QQmlComponent>(window->engine());
    taskDetailDialog = std::make_unique<QQmlComponent>(window->engine());
    taskOpeners = std::make_unique<TaskDialogOpeners>(
        *dialogs, taskDetailDialog.get(),
        QUrl(QStringLiteral("qrc:/Vesk/TaskDetail/TaskDetailDialog.qml")), assigneesDialog.get(),
        QUrl(QStringLiteral("qrc:/Vesk/Tasks/TaskAssigneesDialog.qml")));
    QPointer<AppToasts> toasts(window->engine()->singletonInstance<AppToasts *>(toastsType));
    taskOpeners->setDetailModelFactory([this, toasts, window = QPointer<QQuickView>(window)](
                                           const QString &taskId,
                                           const std::optional<TaskItem> &initial) {
        TaskDetailServices &detail = container.read(taskDetailServicesProvider);
        TaskDetailScreenServices screens{
            .notifier = container.read(taskDetailProvider),
            .shell = detail.shell,
            .localCache = detail.localCache,
            .repository = detail.repository,
            .translations = detail.translations,
            .reminders = sessionServices().taskReminders.get(),
            .connectivity = &sessionServices().connectivity,
            .showToast =
                [toasts](const QString &text, int role) {
                    if (toasts)
                        toasts->show(text, role);
                },
            .copyText = [](const QString &text) { QGuiApplication::clipboard()->setText(text); },
            .navigate = [this](const QString &location) { router->go(location); },
            .showAssignees =
                [this, window](const QList<TaskUser> &people) {
                    if (window && taskOpeners)
                        taskOpeners->showTaskAssigneesDialog(window->contentItem(), people);
                },
            .webHost = AppMenuActions::buildWebsite(),
            .temporaryFolder = QDir::tempPath()};
        return static_cast<QObject *>(
            new TaskDetailDialogModel(std::move(screens), taskId, initial));
    });
    return taskOpeners.get();
}

// The create-task dialog ("create_task", one at a time) over the window's creation form,
// with the given project, board and list preset. Its own state lives until the dialog
// closes; the steps after a create keep what they need. `onCreated` runs after a create.
void WindowScope::openCreateTask(const QString &projectId, const QString &boardId,
                                 const QString &columnId, std::function<void()> onCreated)
{
    QQuickView *window = createTaskWindow.data();
    if (!window)
        return;
    static const int dialogsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppDialogs");
    static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
    auto *dialogs = window->engine()->singletonInstance<AppDialogs *>(dialogsType);
    if (!dialogs || dialogs->isOpen(QStringLiteral("create_task")))
        return;
    if (!createTaskDialog)
        createTaskDialog = std::make_unique<QQmlComponent>(
            window->engine(), QUrl(QStringLiteral("qrc:/Vesk/Tasks/CreateTaskDialog.qml")));
    const auto optional = [](const QString &id) {
        return id.isEmpty() ? std::nullopt : std::optional(id);
    };
    TaskCreationServices &creation = container.read(taskCreationServicesProvider);
    QPointer<AppToasts> toasts(window->engine()->singletonInstance<AppToasts *>(toastsType));
    QPointer<WindowScope> self(this);
    auto *state = new CreateTaskDialogState(CreateTaskDialogServices{
        .form = container.read(taskCreationViewModelProvider),
        .repository = creation.repository,
        .shell = creation.shell,
        .translations = creation.translations,
        .reminders = sessionServices().taskReminders.get(),
        .reloadFeed =
            [self] {
                if (self)
                    self->container.read(taskFeedViewModelProvider).loadFeed(true);
            },
        .reloadBoards =
            [self](const QString &project) {
                if (self)
                    self->container.read(taskBoardViewModelProvider).loadBoards(project);
            },
        .feedMembers =
            [self] {
                return self ? self->container.read(taskFeedViewModelProvider).state().members
                            : QList<TaskUser>{};
            },
        .showToast =
            [toasts](const QString &text, int role) {
                if (toasts)
                    toasts->show(text, role);
            }});
    state->open(optional(boardId), optional(columnId), optional(projectId));
    QPointer<CreateTaskDialogState> held(state);
    QObject *dialog = dialogs->open(
        createTaskDialog.get(), window->contentItem(), QStringLiteral("create_task"), true,
        {{QStringLiteral("dialogState"), QVariant::fromValue<QObject *>(state)}},
        [held, onCreated](const QVariant &result) {
            if (held) {
                held->markClosed();
                held->deleteLater();
            }
            if (!result.isNull() && result.isValid() && onCreated)
                onCreated();
        });
    if (!dialog)
        delete state;
}

// The stored task reminders of the signed-in user in the current workspace are armed again
// once both are known, and again for another user or workspace.
void WindowScope::rearmTaskReminders()
{
    const auto rearm = [this] {
        const std::optional<UserProfile> &user = shell->state().currentUser;
        const std::optional<QString> workspace = currentWorkspaceId(container);
        if (!user || user->id.isEmpty() || !workspace || !auth.isAuthenticated())
            return;
        const QString pair = user->id + QLatin1Char('\n') + *workspace;
        if (pair == rearmedFor)
            return;
        rearmedFor = pair;
        SessionServices &services = sessionServices();
        services.taskReminders->rearm(processBasics().translations.translate(
                                          QStringLiteral("tasks.reminder_notification_title")),
                                      user->id, *workspace, services.taskReminders->session());
    };
    rearm();
    QObject::connect(shell, &ShellViewModel::stateChanged, this, rearm);
    QObject::connect(&auth, &AuthViewModel::stateChanged, this, rearm);
}

} // namespace vesk::app
