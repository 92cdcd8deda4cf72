/*
 * Connects one window's tasks to the session's shared caches and repository and to that window's
 * shell, through provider overrides whose factories do the work when they run. The factories for
 * the board, the list, the creation form and the detail each ask for the session only then, bundle
 * its services with an adapter over the shell, and return a pointer that keeps the whole bundle
 * alive. The shell view model is the shared state: the adapters read it, and resolving the board's
 * route may change its selected project and module.
 */
#include "app/task_wiring.h"

#include "core/logging/app_logger.h"
#include "core/providers/core_providers.h"
#include "shell/shell_guards.h"
#include "shell/shell_services.h"
#include "shell/shell_task_board_access.h"
#include "shell/shell_task_creation_access.h"
#include "shell/shell_task_feed_access.h"
#include "shell/shell_view_model.h"
#include "tasks/board/task_board_view_model.h"
#include "tasks/create/task_creation_view_model.h"
#include "tasks/data/task_repository_provider.h"
#include "tasks/data/task_workspace.h"
#include "tasks/detail/task_detail_notifier.h"
#include "tasks/detail/task_detail_shell_access.h"
#include "tasks/feed/task_badge_count.h"
#include "tasks/feed/task_feed_view_model.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

namespace {

// The board's services with the shell access they point into.
struct WindowBoard
{
    WindowBoard(TaskSessionServices &session, ShellViewModel &shell, const ShellGuards &guards,
                std::shared_ptr<AppLogger> logger)
        : access(shell, guards), services{session.repository, session.cache, session.translations,
                                          access, std::move(logger)}
    {}

    // Must stay declared before services: members are built in declaration order and services is
    // initialised from access. It is also destroyed after services, so they never outlive what
    // they point into.
    ShellTaskBoardAccess access;
    TaskBoardServices services;
};

// The task list's services with the shell access they point into.
struct WindowFeed
{
    WindowFeed(TaskSessionServices &session, ShellViewModel &shell,
               std::shared_ptr<AppLogger> logger)
        : access(shell), services{session.repository,   session.cache, session.localCache,
                                  session.translations, access,        std::move(logger)}
    {}

    ShellTaskFeedAccess access;
    TaskFeedServices services;
};

// The creation form's services with the shell access they point into.
struct WindowCreation
{
    WindowCreation(TaskSessionServices &session, ShellViewModel &shell,
                   std::shared_ptr<AppLogger> logger, TaskBadgeCount &badge)
        : access(shell), services{session.repository, session.translations, access,
                                  std::move(logger), &badge}
    {}

    ShellTaskCreationAccess access;
    TaskCreationServices services;
};

// The task detail's view of the window's shell: the current workspace, the signed-in user
// as a task person and the workspace's projects.
class ShellTaskDetailAccess : public TaskDetailShellAccess
{
public:
    explicit ShellTaskDetailAccess(ShellViewModel &shell) : shell_(&shell), person_(shell)
    {
        // Passes the shell's state changes on as this object's own changed signal; Qt drops the
        // connection when either object is destroyed.
        connect(&shell, &ShellViewModel::stateChanged, this, &TaskDetailShellAccess::changed);
    }

    std::optional<QString> currentWorkspaceId() const override
    {
        // Workspace and user come from the same adapter class the creation form uses, so both
        // parts of the window answer these questions alike.
        return person_.currentWorkspaceId();
    }
    std::optional<TaskUser> currentUser() const override { return person_.currentUser(); }
    QList<ProjectModel> projects() const override
    {
        // The weak pointer turns null once the shell is destroyed, and the detail then sees an
        // empty project list.
        return shell_ ? shell_->state().projects : QList<ProjectModel>();
    }

private:
    QPointer<ShellViewModel> shell_;
    ShellTaskCreationAccess person_;
};

// The detail notifier's services with the shell access they point into.
struct WindowDetail
{
    WindowDetail(TaskSessionServices &session, ShellViewModel &shell,
                 std::shared_ptr<AppLogger> logger, TaskBadgeCount &badge)
        : access(shell), services{session.repository,
                                  session.cache,
                                  session.localCache,
                                  session.translations,
                                  access,
                                  std::move(logger),
                                  &badge}
    {}

    ShellTaskDetailAccess access;
    TaskDetailServices services;
};

} // namespace

// Members are built in the order the header declares them, so the task cache exists before the
// repository that takes it. The parameter named cache hides the member, hence this->cache for the
// repository. The logger is copied, not moved, because both members need it.
TaskSessionServices::TaskSessionServices(ApiClient &client, LocalCacheService &cache,
                                         const TranslationService &translations,
                                         std::shared_ptr<AppLogger> logger)
    : translations(translations), localCache(cache), cache(cache, logger),
      repository(client, this->cache, translations, logger)
{}

// Each factory that needs the session holds its own copy of the session function, and building the
// list calls none of them.
std::vector<ProviderOverride> TaskWiring::overrides(std::function<TaskSessionServices &()> session)
{
    std::vector<ProviderOverride> list;
    // Sharing with an empty owner gives a non-null pointer that counts no references, so dropping
    // the last copy deletes nothing. The session must therefore outlive every user of this
    // pointer.
    list.push_back(
        overrideWith<TaskRepository>(taskRepositoryProvider, [session](ProviderContainer &) {
            // The session owns the repository; the window only borrows it.
            return std::shared_ptr<TaskRepository>(std::shared_ptr<void>(), &session().repository);
        }));
    list.push_back(overrideWith<TaskWorkspace>(taskWorkspaceProvider, [](ProviderContainer &c) {
        auto workspace = std::make_shared<TaskWorkspace>();
        // The shell is looked up once, when the workspace object is made, but its state is read at
        // each call, so a switch to another workspace shows without a new object.
        workspace->currentWorkspaceId = [shell = QPointer<ShellViewModel>(&c.read(
                                             shellViewModelProvider))]() -> std::optional<QString> {
            if (!shell || !shell->state().currentWorkspace)
                return std::nullopt;
            return shell->state().currentWorkspace->id;
        };
        return workspace;
    }));
    list.push_back(
        overrideWith<TaskBoardServices>(taskBoardServicesProvider, [session](ProviderContainer &c) {
            auto board = std::make_shared<WindowBoard>(session(), c.read(shellViewModelProvider),
                                                       c.read(shellGuardsProvider),
                                                       c.readShared(appLoggerProvider));
            // The pointer addresses services but owns the whole WindowBoard, so the shell access
            // lives as long as anyone holds the services.
            return std::shared_ptr<TaskBoardServices>(board, &board->services);
        }));
    list.push_back(
        overrideWith<TaskFeedServices>(taskFeedServicesProvider, [session](ProviderContainer &c) {
            auto feed = std::make_shared<WindowFeed>(session(), c.read(shellViewModelProvider),
                                                     c.readShared(appLoggerProvider));
            // A task deleted from the list leaves the window's detail too.
            feed->services.forgetTask = [&c](const QString &taskId) {
                // The detail is looked up when a task is deleted, not while the feed is being
                // built. The container is captured by reference and must outlive these services.
                c.read(taskDetailProvider).forgetTask(taskId);
            };
            return std::shared_ptr<TaskFeedServices>(feed, &feed->services);
        }));
    list.push_back(overrideWith<TaskCreationServices>(
        taskCreationServicesProvider, [session](ProviderContainer &c) {
            // The badge count comes from the same provider the detail reads, so both work on one
            // count per container. It is passed on as a plain pointer, which the services do not
            // own.
            auto creation = std::make_shared<WindowCreation>(
                session(), c.read(shellViewModelProvider), c.readShared(appLoggerProvider),
                c.read(taskBadgeCountProvider));
            return std::shared_ptr<TaskCreationServices>(creation, &creation->services);
        }));
    list.push_back(overrideWith<TaskDetailServices>(
        taskDetailServicesProvider, [session](ProviderContainer &c) {
            auto detail = std::make_shared<WindowDetail>(session(), c.read(shellViewModelProvider),
                                                         c.readShared(appLoggerProvider),
                                                         c.read(taskBadgeCountProvider));
            return std::shared_ptr<TaskDetailServices>(detail, &detail->services);
        }));
    return list;
}

// Not a plain lookup: the router's board guard calls it, and it can change the shell's selection
// or show a toast.
QString TaskWiring::boardTarget(ProviderContainer &container)
{
    ShellViewModel &shell = container.read(shellViewModelProvider);
    const ShellState &state = shell.state();
    // A copy, so the choice stays intact while selectProject below changes the shell's state.
    std::optional<ProjectModel> project = state.selectedProject;
    if (!project)
        for (const ProjectModel &candidate : state.projects)
            if (!candidate.isArchived()) {
                project = candidate;
                break;
            }
    // Reached with projects only when none is selected and all are archived. With A archived and B
    // active the loop has already taken B; with both archived, A is used.
    if (!project && !state.projects.isEmpty())
        project = state.projects.first();
    if (!project) {
        ShellServices &services = container.read(shellServicesProvider);
        if (services.showToast)
            services.showToast(QStringLiteral("shell.no_projects_found"), int(ColorRole::Warning));
        return QStringLiteral("/projects");
    }
    // True only for a fallback choice; a project that was already selected is not selected again.
    if (!state.selectedProject || state.selectedProject->id != project->id)
        shell.selectProject(*project);
    // Runs even when the project was already selected, since another module may be the current
    // one.
    shell.selectModule(QStringLiteral("board"));
    // A project with id "p7" gives "/projects/p7/board".
    return QStringLiteral("/projects/") + project->id + QStringLiteral("/board");
}

} // namespace vesk
