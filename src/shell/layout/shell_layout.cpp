/*
 * Builds the models behind a window's main layout and wires them to the router and the shell
 * state. The constructor turns router calls and the window's hooks into callbacks, so the models
 * act without knowing this class. From then on each router change runs followLocation, which
 * updates the models, tells the views and, for a signed-in user, lets the selected project follow
 * the location on a later event loop turn. Requests that need a dialog leave as signals or hooks.
 */
#include "shell_layout.h"

#include "core/navigation/app_router.h"
#include "core/storage/local_cache_service.h"
#include "main_layout_commands.h"
#include "main_layout_rules.h"
#include "mobile_nav_state.h"
#include "shell/header/module_header_model.h"
#include "shell/shell_chrome.h"
#include "shell/shell_guards.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "shell/sidebar/create_new_actions.h"
#include "shell/sidebar/shell_sidebar_model.h"
#include "shell/switchers/workspace_switcher_view_model.h"

#include "core/app/app_clock.h"
#include "core/navigation/navigation_history_view_model.h"

#include <QPointer>
#include <QTimer>

namespace vesk {

ShellLayout::ShellLayout(ProviderContainer &container, Hooks hooks, QObject *parent)
    : QObject(parent), router_(container.read(appRouterProvider)),
      shell_(container.read(shellViewModelProvider)), hooks_(std::move(hooks))
{
    ShellGuards &guards = container.read(shellGuardsProvider);
    ShellServices &services = container.read(shellServicesProvider);
    ShellChrome *chrome = &container.read(shellChromeProvider);
    AppRouter *router = &router_;
    // Captures the router's address by value, because copies of this callback, such as the one
    // MobileNavState keeps, outlive the constructor.
    const auto navigate = [router](const QString &location) { router->go(location); };

    CreateNewActions::Hooks createHooks{navigate};
    // The window's main layout opens the projects module's create dialog.
    createHooks.createProject = [this] { Q_EMIT createProjectRequested(); };
    createHooks.createWorkspace = [this] { Q_EMIT createWorkspaceRequested(); };
    // The window opens the chat module's new-chat dialog and, for the room it answers, opens
    // the room and goes to the chat.
    createHooks.newChat = [this]() -> QCoro::Task<bool> {
        // The signal only asks for the dialog, so the task ends at once with false rather than
        // waiting for a room.
        Q_EMIT newChatRequested();
        co_return false;
    };
    // The dialog answers later; the menu's own step ends when it has opened.
    if (hooks_.createTask)
        createHooks.createTask =
            [open = hooks_.createTask](std::optional<QString> projectId) -> QCoro::Task<bool> {
            open(std::move(projectId));
            co_return false;
        };
    // The mail page opens its composer for the route's compose request.
    createHooks.composeLetter = [navigate](QString) -> QCoro::Task<bool> {
        navigate(QStringLiteral("/mail?compose=1"));
        co_return false;
    };
    // Made before the commands, whose constructor takes it. As commands_ is declared after
    // createNew_, it is also destroyed first; keep both orders.
    createNew_ = std::make_unique<CreateNewActions>(shell_, guards, std::move(createHooks));
    LocalCacheService *cache = &services.cache;
    sidebar_ = std::make_unique<ShellSidebarModel>(ShellSidebarModel::Dependencies{
        shell_, guards,
        [cache](const QString &badgeKey) { return cache->getModuleBadges(badgeKey); },
        services.isMailPlanInactive, navigate});
    header_ = std::make_unique<ModuleHeaderModel>(
        shell_, guards, ModuleHeaderModel::Hooks{navigate, [router] { router->back(); }});
    mobileNav_ = std::make_unique<MobileNavState>(guards, navigate);
    MainLayoutCommands::Hooks commandHooks;
    commandHooks.location = [router] { return router->location(); };
    commandHooks.navigate = navigate;
    commandHooks.goBack = [router] { router->back(); };
    commandHooks.goForward = [router] { router->forward(); };
    commandHooks.closeTopRoute = [router] { router->pop(); };
    commandHooks.openNewWindow = hooks_.openNewWindow;
    commandHooks.snapToTopHalf = hooks_.snapToTopHalf;
    commandHooks.snapToBottomHalf = hooks_.snapToBottomHalf;
    commandHooks.refresh = [chrome] { chrome->refreshWithToast(); };
    commandHooks.search = [chrome] { chrome->search(); };
    commandHooks.showShortcuts = hooks_.showShortcuts;
    commandHooks.startNewAiConversation = hooks_.startNewAiConversation;
    commandHooks.canPop = [router] { return router->canPop(); };
    commandHooks.canGoBack = [router] {
        return router->history() && router->history()->canGoBack();
    };
    commandHooks.exitApplication = hooks_.exitApplication;
    // The hook counts milliseconds and the app clock gives microseconds, so 2500000 becomes 2500.
    commandHooks.now = hooks_.now ? hooks_.now : [clock = AppClock::system()] {
        return clock->nowMicros() / 1000;
    };
    commands_ =
        std::make_unique<MainLayoutCommands>(shell_, guards, *createNew_, std::move(commandHooks));
    switcher_ = std::make_unique<WorkspaceSwitcherViewModel>(shell_);

    connect(&router_, &AppRouter::currentChanged, this, &ShellLayout::followLocation);
    connect(&shell_, &ShellViewModel::stateChanged, this, &ShellLayout::shellChanged);
    // The router may already hold a location that no later signal will announce, so it is applied
    // here. This must come after the models are made, since followLocation dereferences three of
    // them.
    followLocation();
}

ShellLayout::~ShellLayout() = default;

QString ShellLayout::location() const
{
    return router_.location();
}

bool ShellLayout::hideNavBar() const
{
    return MainLayoutRules::hideNavBar(location());
}

bool ShellLayout::hideHeader() const
{
    return MainLayoutRules::hideHeader(location());
}

QString ShellLayout::selectedProjectId() const
{
    const std::optional<ProjectModel> &project = shell_.state().selectedProject;
    return project ? project->id : QString();
}

bool ShellLayout::showsNoWorkspaceScreen() const
{
    const ShellState &state = shell_.state();
    return MainLayoutRules::showsNoWorkspaceScreen(state.isLoading, state.currentUser.has_value(),
                                                   int(state.workspaces.size()));
}

void ShellLayout::started()
{
    // The exchange comes first in the test, so the flag is set even without a hook and a second
    // call does nothing.
    if (std::exchange(started_, true) || !hooks_.startupServices)
        return;
    // With this as the context, the call is dropped if the layout is destroyed first.
    QTimer::singleShot(0, this, [this] { hooks_.startupServices(); });
}

void ShellLayout::navigate(const QString &location)
{
    router_.go(location);
}

void ShellLayout::openModule(const QString &moduleId, const QString &location)
{
    shell_.selectModule(moduleId);
    router_.go(location);
}

void ShellLayout::selectProjectById(const QString &projectId)
{
    // An empty or already selected identifier is ignored, so a page can repeat its request without
    // selecting the project anew.
    if (!projectId.isEmpty() && selectedProjectId() != projectId)
        shell_.selectProjectById(projectId);
}

void ShellLayout::clearSelectedProject()
{
    if (shell_.state().selectedProject)
        shell_.clearSelectedProject();
}

void ShellLayout::followLocation()
{
    const QString location = router_.location();
    // The models take the new location before locationChanged is emitted, so views that react to
    // the signal find them up to date.
    sidebar_->setLocation(location);
    header_->setLocation(location);
    mobileNav_->syncFromLocation(location);
    mobileNav_->closeTools();
    Q_EMIT locationChanged();
    if (!router_.isSignedIn())
        return;
    // Decided now, done once the page of the new location is built.
    QTimer::singleShot(0, this, [self = QPointer<ShellLayout>(this), location] {
        // A newer location has its own timer, so an outdated one does nothing: going from
        // "/projects/a" to "/projects/b" before the first timer fires selects only b.
        if (!self || self->router_.location() != location)
            return;
        // The selection is read when the timer fires, so a change made in the meantime counts.
        const std::optional<ProjectModel> &selected = self->shell_.state().selectedProject;
        const std::optional<QString> selectedId =
            selected ? std::optional<QString>(selected->id) : std::nullopt;
        switch (MainLayoutRules::projectSync(location, selectedId)) {
        case MainLayoutRules::ProjectSync::Select:
            // projectIdOf holds a value here, as projectSync answers Select only for a location
            // with an identifier.
            self->shell_.selectProjectById(*MainLayoutRules::projectIdOf(location));
            break;
        case MainLayoutRules::ProjectSync::Clear:
            self->shell_.clearSelectedProject();
            break;
        case MainLayoutRules::ProjectSync::Keep:
            break;
        }
    });
}

} // namespace vesk
