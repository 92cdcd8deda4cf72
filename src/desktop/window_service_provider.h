#pragma once

#include "core/app/window_service.h"
#include "core/providers/provider_container.h"
#include "plugins/plugin_registrar.h"

namespace vesk {

// The plug-ins of the window a container belongs to. Every full-app start overrides it with
// its own window's registrar (the container does not own it).
extern const Provider<plugins::PluginRegistrar> windowPluginsProvider;

// The window service of a container: a right-to-left desktop window service over the window's
// plug-ins, made on first read. A secondary window overrides it with the one it set up.
extern const Provider<WindowService> windowServiceProvider;

// The override that binds a container to a window's registrar.
ProviderOverride bindWindowPlugins(plugins::PluginRegistrar *registrar);

} // namespace vesk
