/*
 * Drives the menu toggles against a real settings notifier and autostart service, with recording
 * callbacks in place of the two menus. Each toggle runs to its end before the checks, which
 * compare the autostart entry on disk, the state sent to the native menu and the order in which
 * the menus were updated.
 */
#include "core/logging/app_logger.h"
#include "desktop/startup/xdg_autostart_service.h"
#include "profile/app_menu_toggles.h"
#include "profile/app_settings_notifier.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vesk;
using test::runTask;

namespace {

TEST(AppMenuToggles, LaunchAtLoginRowsChangeTheEntryThenUpdateBothMenus)
{
    test::TempHome home;
    AppSettingsNotifier settings(
        {}, AppLogger::create(),
        std::make_shared<XdgAutostartService>(QStringLiteral("/usr/bin/vesk")));
    QList<NativeMenuState> sent;
    QStringList steps;
    // The callbacks write to sent and steps by reference, so both are declared before toggles and
    // outlive it. The third callback supplies the "fa" that is expected back in the sent state.
    AppMenuToggles toggles(settings, {[&](NativeMenuState state) -> QCoro::Task<> {
                                          steps.append(QStringLiteral("native"));
                                          sent.append(state);
                                          co_return;
                                      },
                                      [&]() -> QCoro::Task<> {
                                          steps.append(QStringLiteral("tray"));
                                          co_return;
                                      },
                                      [] { return QStringLiteral("fa"); }});

    runTask(toggles.tapLaunchAtStartup());
    EXPECT_TRUE(QFile::exists(XdgAutostartService::entryPath()));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.last(), (NativeMenuState{true, true, "fa", "system", "shamsi"}));
    EXPECT_EQ(steps, QStringList({"native", "tray"}));

    // The switch set to the stored value changes nothing on disk; the menus are still sent.
    QFile::remove(XdgAutostartService::entryPath());
    // The entry was deleted behind the notifier's back, while its state still says on. Any write
    // would bring the file back, so its absence shows that the equal value was dropped early.
    runTask(toggles.switchLaunchAtStartup(true));
    EXPECT_FALSE(QFile::exists(XdgAutostartService::entryPath()));
    EXPECT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent.last().launchAtStartup);

    runTask(toggles.switchLaunchAtStartup(false));
    EXPECT_FALSE(settings.state().isLaunchAtStartupEnabled);
    EXPECT_FALSE(sent.last().launchAtStartup);

    // The notifications row rebuilds only the tray menu.
    steps.clear();
    runTask(toggles.tapNotifications());
    EXPECT_EQ(steps, QStringList({"tray"}));
}

} // namespace
