/*
 * Builds one window's workspace, project, chat and AI screens from the services in its container.
 * The access object and the people directory are made first, since the workspace screens take them
 * by reference or pointer and both have to exist by then. What users do in the screens travels
 * back through callbacks for sign-out, toasts and links, and the toast callback is shared with the
 * project screens.
 */
#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/ai_screens.h"
#include "ai/screens/project_ai_chat_view_model.h"
#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "chat/screens/page/chat_screens.h"
#include "core/providers/core_providers.h"
#include "plugins/plugin_registrar.h"
#include "plugins/url_opener_plugin.h"
#include "projects/project_screens.h"
#include "shell/app_refresh_service.h"
#include "shell/menus/app_menu_actions.h"
#include "shell/shell_services.h"
#include "shell/shell_workspace_access.h"
#include "ui_kit/overlays/app_toasts.h"
#include "workspaces/data/shell_repository_provider.h"
#include "workspaces/people_directory.h"
#include "workspaces/workspace_screens.h"

#include <QQmlEngine>
#include <QQuickView>

namespace vesk::app {

// The workspace screens over this window's shell; the router follows the sign-out to the
// sign-in page.
void WindowScope::makeWorkspaceScreens(QQuickView *window)
{
    workspaceAccess = std::make_unique<ShellWorkspaceAccess>(
        *shell, container.read(shellServicesProvider).connectivity,
        container.read(appRefreshProvider),
        [self = QPointer<WindowScope>(this)]() -> QCoro::Task<> {
            // The callback can run after the scope is gone; the guarded pointer is then null and
            // the task ends without a sign-out.
            if (self)
                co_await self->auth.signOut();
        });
    ShellRepository &repository = container.read(shellRepositoryProvider);
    peopleDirectory = std::make_unique<PeopleDirectory>(repository);
    auto toast = [window](const QString &text, int colorRole) {
        // The type id is looked up on the first toast and then kept for the whole process, so the
        // module has to be registered before any toast is shown.
        static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
        if (auto *toasts = window->engine()->singletonInstance<AppToasts *>(toastsType))
            toasts->show(text, colorRole);
    };
    WorkspaceScreenServices services{*workspaceAccess, repository, processBasics().translations,
                                     container.read(appLoggerProvider), toast};
    // Payment pages open in the browser through the window's own opener plug-in.
    auto *opener =
        plugins::PluginRegistrar::forEngine(window->engine())->plugin<plugins::UrlOpenerPlugin>();
    // The guarded pointer lets the screens keep this callback after the plug-in is gone: the call
    // then answers false, the same as when no opener was found.
    services.openUrl = [opener = QPointer<plugins::UrlOpenerPlugin>(opener)](const QUrl &url) {
        return opener && opener->openUrl(url);
    };
    workspaceScreens = std::make_unique<WorkspaceScreens>(
        std::move(services), peopleDirectory.get(), QUrl(AppMenuActions::buildWebsite()).host());
    // The invitations' dates follow the calendar chosen in the settings.
    workspaceScreens->setCalendar(int(settings.state().calendarSystem));
    // The screens are the connection's context object, so destroying them ends the connection and
    // no later settings change reaches them.
    QObject::connect(&settings, &AppSettingsNotifier::stateChanged, workspaceScreens.get(), [this] {
        workspaceScreens->setCalendar(int(settings.state().calendarSystem));
    });
    makeProjectScreens(toast);
    makeChatScreens(window);
    // The view models are read from the container when the callbacks run, not while the window is
    // being wired.
    aiScreens = std::make_unique<AiScreens>(AiScreens::Services{
        [this]() -> AiChatViewModel & { return container.read(aiChatViewModelProvider); },
        [this]() -> ProjectAiChatViewModel & {
            return container.read(projectAiChatViewModelProvider);
        }});
    followForAi(*aiScreens);
}

} // namespace vesk::app
