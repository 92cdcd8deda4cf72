#include "runner/plugin_registration.h"

#include "plugins/extra_windows_plugin.h"
#include "plugins/hotkeys_plugin.h"
#include "plugins/pending_plugins.h"
#include "plugins/plugin_registrar.h"
#include "plugins/protected_storage_plugin.h"
#include "plugins/screens_plugin.h"
#include "plugins/url_opener_plugin.h"
#include "plugins/window_manager_plugin.h"

#include <QQuickView>

namespace vesk::runner {

void RegisterPlugins(QQuickView *window)
{
    using namespace vesk::plugins;
    auto *registrar = PluginRegistrar::forEngine(window->engine());
    registrar->setWindow(window);
    registrar->add(new FileDropPlugin(registrar));
    registrar->add(new ExtraWindowsPlugin(registrar));
    registrar->add(new FileDialogsPlugin(registrar));
    registrar->add(new ProtectedStoragePlugin(registrar));
    registrar->add(new HotkeysPlugin(registrar));
    registrar->add(new MediaLibrariesPlugin(registrar));
    registrar->add(new VideoOutputPlugin(registrar));
    registrar->add(new ClipboardPlugin(registrar));
    registrar->add(new PermissionsPlugin(registrar));
    registrar->add(new PrintingPlugin(registrar));
    registrar->add(new AudioRecorderPlugin(registrar));
    registrar->add(new ScreensPlugin(registrar));
    registrar->add(new SharePlugin(registrar));
    registrar->add(new UrlOpenerPlugin(registrar));
    registrar->add(new WindowManagerPlugin(window, registrar));
}

void OnSubWindowCreated(QQuickView *window)
{
    RegisterPlugins(window);
}

} // namespace vesk::runner
