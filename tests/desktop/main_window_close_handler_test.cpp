#include "core/logging/app_logger.h"
#include "desktop/desktop_window_service.h"
#include "desktop/main_window_close_handler.h"
#include "plugins/window_manager_plugin.h"
#include "support/run_task.h"

#include <QCoro/QCoroTimer>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// The main window as the bootstrap leaves it: shown, closing intercepted.
class CloseHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service.initialize("Vesk");
        service.setPreventClose(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A handler whose flush takes a while and whose last step is recorded, not run.
    std::unique_ptr<MainWindowCloseHandler> handler(bool tray)
    {
        MainWindowCloseHandler::Hooks hooks;
        if (tray)
            hooks.hasTray = [] { return true; };
        hooks.flushPendingWrites = [this]() -> QCoro::Task<> {
            steps << "flush started";
            QTimer timer;
            timer.start(50ms);
            co_await timer;
            steps << "flushed";
        };
        hooks.quit = [this] { steps << "quit"; };
        auto result = std::make_unique<MainWindowCloseHandler>(&service, std::move(hooks));
        result->attach(&manager);
        return result;
    }

    QQuickWindow window;
    plugins::WindowManagerPlugin manager{&window, nullptr};
    DesktopWindowService service{&manager, nullptr, AppLogger::create()};
    QStringList steps;
};

TEST_F(CloseHandlerTest, WithoutATrayAClosedWindowFlushesThenQuitsOnce)
{
    auto closing = handler(false);
    service.close(); // the caption button, Alt+F4 and the window manager all end here
    service.close(); // a second request while the first is flushing adds nothing
    ASSERT_TRUE(test::waitUntil([&] { return steps.contains("quit"); }));
    test::spin(100ms);
    EXPECT_EQ(steps, QStringList({"flush started", "flushed", "quit"}));
}

TEST_F(CloseHandlerTest, WithATrayAClosedWindowOnlyHides)
{
    auto closing = handler(true);
    service.close();
    test::spin(100ms);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(steps.isEmpty());
}

// A close while the quick prompt is shown hides the prompt and leaves the main window as it is;
// the next close, with the prompt hidden, hides the window.
TEST_F(CloseHandlerTest, AShownQuickPromptIsHiddenInsteadOfTheWindow)
{
    auto closing = handler(true);
    bool promptShown = true;
    closing->setQuickPrompt([&] {
        if (!promptShown)
            return false;
        promptShown = false;
        steps << "prompt hidden";
        return true;
    });
    service.close();
    test::spin(100ms);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(steps, QStringList({"prompt hidden"}));
    service.close();
    test::spin(100ms);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(steps, QStringList({"prompt hidden"}));
}

// The main window's desktop is set up but hosts no tray: a hidden window could not be reached
// again, so the close ends the client after its writes; once a tray is there, a close hides.
TEST_F(CloseHandlerTest, WithoutATrayHostTheMainWindowQuitsAndWithOneItHides)
{
    bool trayHosted = true;
    auto closing = handler(false);
    closing->setDesktop([&] { return trayHosted; });
    service.close();
    test::spin(100ms);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(steps.isEmpty());

    window.show();
    trayHosted = false;
    service.close();
    ASSERT_TRUE(test::waitUntil([&] { return steps.contains("quit"); }));
    EXPECT_EQ(steps, QStringList({"flush started", "flushed", "quit"}));
}

TEST_F(CloseHandlerTest, TheQuitShortcutQuitsEvenWithATray)
{
    auto closing = handler(true);
    closing->requestQuit();
    ASSERT_TRUE(test::waitUntil([&] { return steps.contains("quit"); }));
    EXPECT_EQ(steps, QStringList({"flush started", "flushed", "quit"}));
}

// Exit always ends the process: writes that cannot be finished are given up, not a reason to
// stay.
TEST_F(CloseHandlerTest, AFailingFlushStillQuits)
{
    MainWindowCloseHandler::Hooks hooks;
    hooks.flushPendingWrites = [this]() -> QCoro::Task<> {
        steps << "flush started";
        throw std::runtime_error("keychain locked");
        co_return;
    };
    hooks.quit = [this] { steps << "quit"; };
    MainWindowCloseHandler closing(&service, std::move(hooks));
    closing.requestQuit();
    EXPECT_TRUE(test::waitUntil([&] { return steps.contains("quit"); }, 2s));
    EXPECT_EQ(steps, QStringList({"flush started", "quit"}));
}

} // namespace
