/*
 * Runs the application's start against a recording window and replaceable service callbacks, then
 * checks the log, the returned state and the window calls. The log history and Qt's message
 * handler belong to the whole process, so the fixture notes where the history stood and puts the
 * handler back afterwards. The reveal can come from the first frame or from a fallback timer, so
 * the tests that count reveals keep the event loop running past that timer.
 */
#include "core/app/bootstrap.h"
#include "core/app/window_service.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// Records only the calls whose order or number the tests check; the other operations do nothing.
struct FakeWindow : WindowService
{
    QStringList calls;
    void initialize(const QString &title) override { calls << "initialize:" + title; }
    void revealWindow() override { calls << "reveal"; }
    void focus() override {}
    void show() override {}
    void hide() override {}
    void restore() override {}
    void maximize() override {}
    bool isMaximized() const override { return false; }
    void startDragging() override {}
    void close() override {}
    void setPreventClose(bool intercept) override
    {
        // The flag is written as a number, so true reads "preventClose:1" in the expected lists.
        calls << QStringLiteral("preventClose:%1").arg(intercept);
    }
    void snapToTopHalf() override {}
    void snapToBottomHalf() override {}
    void openNewWindow() override {}
    void setRtl(bool) override {}
    bool isRtl() const override { return true; }
};

// Copies the messages from index start on. The history is shared by the tests in this process, so
// without the offset a line from an earlier test could satisfy a check.
QStringList messagesSince(std::size_t start)
{
    QStringList lines;
    const auto history = LogFacility::instance().history();
    for (std::size_t i = start; i < history.size(); ++i)
        lines << history[i].message;
    return lines;
}

class BootstrapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogFacility::instance().setPrinting(false);
        start_ = LogFacility::instance().history().size();
        services.window = &window;
        // The start puts the facility's handler in; the one before it comes back afterwards.
        handler_ = qInstallMessageHandler(nullptr);
        // Qt offers no getter for the handler; installing nullptr returns the current one, and it
        // goes straight back so that logging is unchanged until the start replaces it.
        qInstallMessageHandler(handler_);
    }
    // The waiting comes first: the timer's callback may still reach the window and the log, and
    // both should be in their test state when it does.
    void TearDown() override
    {
        // Let the reveal's fallback timer fire while this test's window still exists.
        test::spin(std::chrono::milliseconds(Bootstrap::kRevealFallbackMs + 50));
        qInstallMessageHandler(handler_);
        LogFacility::instance().setPrinting(true);
    }
    QStringList log() const { return messagesSince(start_); }

    test::TempHome home;
    FakeWindow window;
    BootstrapServices services;
    std::size_t start_ = 0;
    QtMessageHandler handler_ = nullptr;
};

TEST_F(BootstrapTest, LogsTheStartAndTheSessionStatusInOrder)
{
    services.hasAuthenticatedSession = []() -> QCoro::Task<bool> { co_return false; };
    const StartupState state = test::runTask(Bootstrap::run({}, services, {}));
    EXPECT_FALSE(state.signedIn);
    EXPECT_FALSE(state.crashReportingOn);
    const QStringList lines = log();
    // Gives -1 for a line that was not logged. The check for at least 0 therefore has to come
    // before the comparisons, since -1 would pass as earlier than anything.
    const auto at = [&](const char *text) { return lines.indexOf(QString::fromUtf8(text)); };
    ASSERT_GE(at("Starting Vesk (Vesk) initialization..."), 0) << lines.join('\n').toStdString();
    EXPECT_LT(at("Starting Vesk (Vesk) initialization..."), at("Window initialized successfully."));
    EXPECT_LT(at("Window initialized successfully."),
              at("Initial authentication status: UNAUTHENTICATED"));
    // Looks at the first two calls only, so a later reveal does not matter. The title must be set
    // up before closing is intercepted.
    EXPECT_EQ(window.calls.mid(0, 2), QStringList({"initialize:Vesk", "preventClose:1"}));
}

TEST_F(BootstrapTest, CorruptCachedUserStartsSignedInWithoutAUser)
{
    services.hasAuthenticatedSession = []() -> QCoro::Task<bool> { co_return true; };
    services.loadCachedUser = []() -> QCoro::Task<std::optional<PreloadedUser>> {
        // The co_return below is never reached, but it makes the lambda a coroutine. The exception
        // is therefore kept in the task and surfaces when the task is awaited, as with a real
        // failing load.
        throw std::runtime_error("FormatException: bad user");
        co_return std::nullopt;
    };
    bool viewSawSignedIn = false;
    services.runRootView = [&](const StartupState &state) {
        // Noted inside the callback to prove that the view already gets the signed-in state
        // without a user, not just the caller once the start is over.
        viewSawSignedIn = state.signedIn && !state.user;
    };
    const StartupState state = test::runTask(Bootstrap::run({}, services, {}));
    EXPECT_TRUE(state.signedIn);
    EXPECT_FALSE(state.user.has_value());
    EXPECT_TRUE(viewSawSignedIn);
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains("Initial authentication status: AUTHENTICATED"));
    EXPECT_TRUE(
        lines.contains("Failed to parse cached user during bootstrap: FormatException: bad user"));
}

TEST_F(BootstrapTest, PreloadedUserIsLoggedWithTheNameMasked)
{
    services.hasAuthenticatedSession = []() -> QCoro::Task<bool> { co_return true; };
    services.loadCachedUser = []() -> QCoro::Task<std::optional<PreloadedUser>> {
        co_return PreloadedUser{QVariant(), QString::fromUtf8("سارا احمدی")};
    };
    test::runTask(Bootstrap::run({}, services, {}));
    // Only the first letter survives, followed by five stars.
    EXPECT_TRUE(
        log().contains(QString::fromUtf8("Preloaded cached user at bootstrap: \"س*****\"")));
    // Searches the whole log of this start, so the family name may not slip out through another
    // line either.
    EXPECT_FALSE(log().join('\n').contains(QString::fromUtf8("احمدی")));
}

TEST_F(BootstrapTest, RevealsOnceWhenBothTriggersFire)
{
    std::function<void()> firstFrame;
    services.onFirstFrame = [&](std::function<void()> reveal) { firstFrame = reveal; };
    test::runTask(Bootstrap::run({}, services, {}));
    // Calling an empty std::function throws, so the test stops here if the start never handed over
    // its callback.
    ASSERT_TRUE(firstFrame);
    firstFrame();
    // The frame comes first, the timer second and another frame last; the reveal must ignore both
    // later triggers.
    test::spin(std::chrono::milliseconds(Bootstrap::kRevealFallbackMs + 100));
    firstFrame();
    EXPECT_EQ(window.calls.count("reveal"), 1);
}

TEST_F(BootstrapTest, BackgroundStartNeverReveals)
{
    std::function<void()> firstFrame;
    services.onFirstFrame = [&](std::function<void()> reveal) { firstFrame = reveal; };
    test::runTask(Bootstrap::run({}, services, {"--background"}));
    // The callback is handed over in a background start too; it is the reveal itself that is held
    // back, for the frame and the timer alike.
    firstFrame();
    test::spin(std::chrono::milliseconds(Bootstrap::kRevealFallbackMs + 100));
    EXPECT_EQ(window.calls.count("reveal"), 0);
}

// The flag bridgeMade is never reset, so the two cases that must not create a bridge have to run
// before the one that does.
TEST_F(BootstrapTest, CrashReportingIsOffInTestsAndWithoutAnAddress)
{
    bool bridgeMade = false;
    services.isCrashReportingConfigured = [] { return true; };
    services.createCrashReportBridge = [&] {
        bridgeMade = true;
        // An empty pointer is enough: the last case still expects crash reporting to be on.
        return std::shared_ptr<LogSink>();
    };
    AppEnvironment testEnvironment;
    testEnvironment.isTest = true;
    EXPECT_FALSE(test::runTask(Bootstrap::run(testEnvironment, services, {})).crashReportingOn);
    EXPECT_FALSE(bridgeMade);

    services.isCrashReportingConfigured = [] { return false; };
    EXPECT_FALSE(test::runTask(Bootstrap::run({}, services, {})).crashReportingOn);
    EXPECT_FALSE(bridgeMade);

    services.isCrashReportingConfigured = [] { return true; };
    EXPECT_TRUE(test::runTask(Bootstrap::run({}, services, {})).crashReportingOn);
    EXPECT_TRUE(bridgeMade);
}

} // namespace
