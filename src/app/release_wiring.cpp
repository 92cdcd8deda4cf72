#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "desktop/release/app_release_view_model.h"
#include "plugins/plugin_registrar.h"
#include "plugins/url_opener_plugin.h"

#include <QQmlEngine>
#include <QQuickView>

namespace vesk::app {

// The release check's views in this window: release dates in the settings' calendar,
// downloads opened through the window's browser plug-in.
void WindowScope::showReleaseCheck(SessionServices &services, QQuickView *window)
{
    release = &services.release;
    updates = &services.updates;
    release->setCalendar(settings.state().calendarSystem);
    QObject::connect(&settings, &AppSettingsNotifier::stateChanged, this,
                     [this] { release->setCalendar(settings.state().calendarSystem); });
    auto *opener =
        plugins::PluginRegistrar::forEngine(window->engine())->plugin<plugins::UrlOpenerPlugin>();
    release->setUrlOpener([opener = QPointer<plugins::UrlOpenerPlugin>(opener)](const QUrl &url) {
        return opener && opener->openUrl(url);
    });
}

} // namespace vesk::app
