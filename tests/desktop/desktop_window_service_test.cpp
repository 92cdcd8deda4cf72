/*
 * Drives a real QQuickWindow through the service and its window manager plugin, then checks the
 * bounds, visibility and log that result. A test that needs a window creates the window first, the
 * plugin on it next and the service last, so the raw pointers passed along stay valid until the
 * service is gone. The snapping test also supplies a display of fixed size, which keeps the
 * expected rectangles independent of the machine. The fraction and argument helpers are static and
 * run without a window.
 */
#include "core/logging/app_logger.h"
#include "desktop/desktop_window_service.h"
#include "plugins/screens_plugin.h"
#include "plugins/window_manager_plugin.h"
#include "support/run_task.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct FixedScreens : plugins::ScreensPlugin
{
    explicit FixedScreens(Display display) : ScreensPlugin(nullptr), display_(display) {}
    Display primaryDisplay() const override { return display_; }
    Display display_;
};

TEST(DesktopWindowService, HalvesOfTheWorkArea)
{
    const QRect workArea(0, 0, 1920, 1040);
    // The fractions are height, width, left and top: half of 1040 makes the height 520, and a top
    // of 0.5 puts it at 520. The area's own origin is added, so with a top of 40 the same half
    // starts at 40 + 520 = 560.
    EXPECT_EQ(DesktopWindowService::fractionOf(workArea, 0.5, 1, 0, 0.5), QRect(0, 520, 1920, 520));
    EXPECT_EQ(DesktopWindowService::fractionOf(workArea, 0.5, 1, 0, 0), QRect(0, 0, 1920, 520));
    // A work area that does not start at the origin (a task bar on top).
    EXPECT_EQ(DesktopWindowService::fractionOf(QRect(0, 40, 1920, 1040), 0.5, 1, 0, 0.5),
              QRect(0, 560, 1920, 520));
}

TEST(DesktopWindowService, SnapUnmaximisesAndUsesThePrimaryDisplay)
{
    QQuickWindow window;
    plugins::WindowManagerPlugin manager(&window, nullptr);
    // The visible area is 40 shorter than the display, so a half of 520 rather than 540 shows
    // which of the two was used.
    FixedScreens screens({QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 1.0});
    DesktopWindowService service(&manager, &screens, AppLogger::create());
    service.initialize("Vesk"); // frameless, so bounds are the whole window
    window.show();
    service.maximize();
    // Without this wait the later check that the window is no longer maximised could pass on a
    // window that never was.
    ASSERT_TRUE(test::waitUntil([&] { return service.isMaximized(); }));
    service.snapToBottomHalf();
    EXPECT_FALSE(service.isMaximized());
    EXPECT_EQ(manager.bounds(), QRect(0, 520, 1920, 520));

    // No visible area reported: the full display from the origin.
    screens.display_ = {QRect(0, 0, 1600, 900), QRect(), 1.0};
    service.snapToTopHalf();
    EXPECT_EQ(manager.bounds(), QRect(0, 0, 1600, 450));
}

TEST(DesktopWindowService, CloseIsInterceptedWhilePrevented)
{
    QQuickWindow window;
    plugins::WindowManagerPlugin manager(&window, nullptr);
    DesktopWindowService service(&manager, nullptr, AppLogger::create());
    int intercepted = 0;
    QObject::connect(&manager, &plugins::WindowManagerPlugin::closeRequested,
                     [&] { ++intercepted; });
    service.initialize("Vesk");
    EXPECT_EQ(window.title(), "Vesk");
    EXPECT_EQ(window.minimumSize(), QSize(800, 600));
    window.show();
    service.setPreventClose(true);
    service.close();
    EXPECT_EQ(intercepted, 1);
    EXPECT_TRUE(window.isVisible());
    service.setPreventClose(false);
    service.close();
    EXPECT_FALSE(window.isVisible());
}

TEST(DesktopWindowService, NewWindowsInheritTheDirection)
{
    EXPECT_EQ(DesktopWindowService::newWindowArguments(true),
              QStringList({"--mode=new_window", "--rtl=true"}));
    EXPECT_EQ(DesktopWindowService::newWindowArguments(false),
              QStringList({"--mode=new_window", "--rtl=false"}));
}

TEST(DesktopWindowService, RevealLogsThenShows)
{
    LogFacility::instance().setPrinting(false);
    QQuickWindow window;
    plugins::WindowManagerPlugin manager(&window, nullptr);
    DesktopWindowService service(&manager, nullptr, AppLogger::create());
    service.revealWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(LogFacility::instance().history().back().message, "Window revealed and focused.");
    LogFacility::instance().setPrinting(true);
}

} // namespace
