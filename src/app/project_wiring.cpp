#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "core/navigation/app_router.h"
#include "core/providers/core_providers.h"
#include "projects/project_screens.h"
#include "projects/projects_view_model.h"
#include "shell/app_refresh_service.h"
#include "shell/menus/app_menu_actions.h"
#include "shell/shell_guards.h"
#include "shell/shell_services.h"
#include "workspaces/data/shell_repository_provider.h"
#include "workspaces/people_directory.h"

namespace vesk::app {

// The projects page and its dialogs over this window's shell.
void WindowScope::makeProjectScreens(std::function<void(const QString &, int)> toast)
{
    ProjectPageServices services{container.read(projectsViewModelProvider),
                                 container.read(shellRepositoryProvider),
                                 container.read(shellServicesProvider).connectivity,
                                 processBasics().translations,
                                 container.read(appLoggerProvider),
                                 std::move(toast)};
    ProjectScreenHooks hooks;
    hooks.navigate = [this](const QString &location) { router->go(location); };
    hooks.ensureCanManageProjects = [this] {
        return container.read(shellGuardsProvider).ensureCanManageProjects();
    };
    hooks.mayManageProjects = [this] {
        return container.read(shellGuardsProvider).ensureCanManageProjects(false);
    };
    hooks.refreshAll = [this] { container.read(appRefreshProvider).refreshAllAppData(); };
    projectScreens =
        std::make_unique<ProjectScreens>(std::move(services), std::move(hooks),
                                         peopleDirectory.get(), AppMenuActions::buildWebsite());
}

} // namespace vesk::app
