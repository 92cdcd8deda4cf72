#include "runner/plugin_registration.h"

#include "plugins/plugin_registrar.h"
#include "plugins/url_opener_plugin.h"
#include "plugins/window_manager_plugin.h"

#include <QQuickView>
#include <QQuickWindow>

#include <memory>

#include <gtest/gtest.h>

namespace {

const QStringList kOrder{"file_drop",   "extra_windows",   "file_dialogs",   "protected_storage",
                         "hotkeys",     "media_libraries", "video_output",   "clipboard",
                         "permissions", "printing",        "audio_recorder", "screens",
                         "share",       "url_opener",      "window_manager"};

TEST(PluginRegistration, EveryWindowGetsThePluginsInTheirOrder)
{
    QQuickView main;
    vesk::runner::RegisterPlugins(&main);
    auto *registrar = vesk::plugins::PluginRegistrar::forEngine(main.engine());
    EXPECT_EQ(registrar->names(), kOrder);
    EXPECT_EQ(registrar->window(), &main);
    ASSERT_NE(registrar->plugin<vesk::plugins::WindowManagerPlugin>(), nullptr);
    EXPECT_EQ(registrar->plugin<vesk::plugins::WindowManagerPlugin>()->window(), &main);

    QQuickView extra;
    vesk::runner::OnSubWindowCreated(&extra);
    EXPECT_EQ(vesk::plugins::PluginRegistrar::forEngine(extra.engine())->names(), kOrder);
    // Each engine has its own plug-ins.
    EXPECT_NE(vesk::plugins::PluginRegistrar::forEngine(extra.engine()), registrar);
}

TEST(WindowManager, OutlivesItsWindow)
{
    // A shown window that is destroyed sends its last events through the plug-in's filter
    // while it is only a QWindow any more.
    auto window = std::make_unique<QQuickWindow>();
    vesk::plugins::WindowManagerPlugin plugin(window.get(), nullptr);
    plugin.setPreventClose(true);
    window->show();
    window.reset();
    EXPECT_EQ(plugin.window(), nullptr);
    EXPECT_FALSE(plugin.isMaximized());
}

TEST(UrlOpener, OnlyWebAddressesAreOpened)
{
    using vesk::plugins::UrlOpenerPlugin;
    EXPECT_TRUE(UrlOpenerPlugin::isOpenable(QUrl("https://vesk.example/p/1")));
    EXPECT_TRUE(UrlOpenerPlugin::isOpenable(QUrl("HTTP://vesk.example")));
    EXPECT_FALSE(UrlOpenerPlugin::isOpenable(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(UrlOpenerPlugin::isOpenable(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(UrlOpenerPlugin::isOpenable(QUrl("https://")));
    EXPECT_FALSE(UrlOpenerPlugin::isOpenable(QUrl("\\\\server\\share")));
}

} // namespace
