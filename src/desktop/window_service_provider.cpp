/*
 * Supplies a container with the window service of its own window. The service is built from the
 * plug-ins in the container's registrar, so bindWindowPlugins must have overridden
 * windowPluginsProvider before the window service is first read.
 */
#include "desktop/window_service_provider.h"
#include "desktop/desktop_window_service.h"

#include "core/providers/core_providers.h"

#include "plugins/screens_plugin.h"
#include "plugins/window_manager_plugin.h"

#include <stdexcept>

namespace vesk {

const Provider<plugins::PluginRegistrar> windowPluginsProvider{
    QStringLiteral("windowPluginsProvider"),
    [](ProviderContainer &) -> std::shared_ptr<plugins::PluginRegistrar> {
        // There is no sensible default registrar. Throwing shows a missing override at the first
        // read instead of handing on a null pointer.
        throw std::logic_error("windowPluginsProvider is bound by the window's start");
    }};

const Provider<WindowService> windowServiceProvider{
    QStringLiteral("windowServiceProvider"), [](ProviderContainer &container) {
        auto &registrar = container.read(windowPluginsProvider);
        return std::static_pointer_cast<WindowService>(
            std::make_shared<DesktopWindowService>(registrar.plugin<plugins::WindowManagerPlugin>(),
                                                   registrar.plugin<plugins::ScreensPlugin>(),
                                                   container.readShared(appLoggerProvider), true));
    }};

// The registrar must outlive the containers that use this override, since the shared pointer made
// here frees nothing when its last copy goes.
ProviderOverride bindWindowPlugins(plugins::PluginRegistrar *registrar)
{
    // The engine owns the registrar; the container only borrows it.
    return overrideWithValue(
        windowPluginsProvider,
        std::shared_ptr<plugins::PluginRegistrar>(registrar, [](plugins::PluginRegistrar *) {}));
}

} // namespace vesk
