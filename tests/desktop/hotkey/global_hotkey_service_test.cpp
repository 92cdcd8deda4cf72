// The quick prompt's hotkey inside the window and what a press does in each state of the
// program. The system-wide grab itself is tried on X11 in plugins_tests.

#include "desktop/hotkey/desktop_global_hotkey_service.h"

#include "desktop/recording_window_service.h"
#include "plugins/hotkeys_plugin.h"
#include "support/recording_logger.h"
#include "support/run_task.h"

#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::runTask;

namespace {

// Both modifiers must be held, though a further one such as Alt does no harm. The key may arrive
// as Space or as the character 0x200C, and only the press counts, so one keystroke cannot open the
// prompt again on release.
TEST(QuickPromptKey, needsSpaceWithControlAndShiftHeld)
{
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const struct
    {
        const char *name;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers held;
        QString text;
        bool opens;
    } cases[] = {
        {"ctrlShiftSpace", QEvent::KeyPress, Qt::Key_Space, ctrlShift, " ", true},
        // Shift+Space types a zero-width non-joiner on the Persian layout.
        {"persianLayout", QEvent::KeyPress, 0x200C, ctrlShift, QString(QChar(0x200C)), true},
        {"withAltToo", QEvent::KeyPress, Qt::Key_Space, ctrlShift | Qt::AltModifier, " ", true},
        {"ctrlSpace", QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, " ", false},
        {"shiftSpace", QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, " ", false},
        {"otherKey", QEvent::KeyPress, Qt::Key_A, ctrlShift, "a", false},
        {"release", QEvent::KeyRelease, Qt::Key_Space, ctrlShift, " ", false},
    };
    for (const auto &c : cases) {
        const QKeyEvent event(c.type, c.key, c.held, c.text);
        EXPECT_EQ(DesktopGlobalHotkeyService::isQuickPromptKey(event), c.opens) << c.name;
    }
}

// The hooks read this fixture's fields at the time of the call, so a test can change the sign-in
// or release state after the service exists and the next press sees it. The service is declared
// last and therefore destroyed first, while the plugin, window and logger it was given are still
// alive.
class GlobalHotkeyTest : public testing::Test
{
protected:
    DesktopGlobalHotkeyService &service()
    {
        // Built on first use and then kept, so repeated calls in a test reach the same instance
        // and its registration state.
        if (!service_) {
            DesktopGlobalHotkeyService::Hooks hooks;
            hooks.isSignedIn = [this] { return signedIn; };
            hooks.releaseState = [this] { return release; };
            hooks.gateStatus = [this] { return gate; };
            hooks.showQuickPrompt = [this]() -> QCoro::Task<> {
                ++prompts;
                co_return;
            };
            hooks.prewarm = [this] { ++prewarms; };
            service_ = std::make_unique<DesktopGlobalHotkeyService>(&hotkeys, window, logger,
                                                                    std::move(hooks));
        }
        return *service_;
    }

    plugins::HotkeysPlugin hotkeys{nullptr};
    test::RecordingWindowService window;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    bool signedIn = true;
    AppReleaseState release;
    ReleaseGateStatus gate = ReleaseGateStatus::approved;
    int prompts = 0;
    int prewarms = 0;
    std::unique_ptr<DesktopGlobalHotkeyService> service_;
};

TEST_F(GlobalHotkeyTest, theWindowsOwnKeysOpenTheQuickPromptWhereNoGrabExists)
{
    QWindow window;
    service().registerQuickPromptHotkey(&window);
    // Registering twice on one window tries the grab twice, hence two failure lines, but must
    // leave a single key handler.
    service().registerQuickPromptHotkey(&window);
    // Offscreen there is nothing to grab the desktop's keys on: a failure, said each time it is
    // tried, never a success; the window's own handler still serves.
    EXPECT_FALSE(service().isRegistered());
    EXPECT_FALSE(service().hasSystemHotkey());
    EXPECT_EQ(logger->allText().count(
                  QStringLiteral("DesktopGlobalHotkeyService failed to register hotkey: ")),
              2);
    EXPECT_FALSE(logger->allText().contains(QStringLiteral("registered system-wide")));
    // Prewarming follows a successful grab only; a failed one leaves the count at zero.
    EXPECT_EQ(prewarms, 0);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier,
                    QStringLiteral(" "));
    EXPECT_TRUE(QCoreApplication::sendEvent(&window, &press));
    // Lacks Shift, so it must not add to the count: two registrations and two key events still
    // make one prompt.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&window, &other);
    EXPECT_EQ(prompts, 1) << "one handler, however many attempts";

    // Disposing must also detach the handler from the window, which outlives the registration; the
    // same press then changes nothing.
    service().dispose();
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_EQ(prompts, 1);
}

// A desktop whose grab another program holds at first, then lets go.
struct ContestedGrab : plugins::SystemHotkeys
{
    // Counts down with each refused attempt: at 1, the first grab fails and leaves 0, and the
    // second succeeds.
    int refusals = 1;
    // Includes refused attempts, so it shows whether a call reached the grab at all.
    int grabs = 0;
    // Ids granted and not yet released; empty after disposal means nothing stays grabbed.
    QList<int> held;
    bool grab(int id, QKeyCombination) override
    {
        ++grabs;
        if (refusals > 0) {
            --refusals;
            return false;
        }
        held.append(id);
        return true;
    }
    void release(int id) override { held.removeAll(id); }
};

TEST(GlobalHotkeyRetry, aRefusedGrabIsAFailureAndALaterCallGetsIt)
{
    auto grabOwned = std::make_unique<ContestedGrab>();
    // Ownership moves to the plugin on the next line; this pointer stays usable for as long as the
    // plugin lives.
    ContestedGrab *grab = grabOwned.get();
    plugins::HotkeysPlugin hotkeys(nullptr, std::move(grabOwned));
    test::RecordingWindowService window;
    const auto logger = std::make_shared<test::RecordingLogger>();
    int prewarms = 0;
    int prompts = 0;
    // The sign-in and release hooks are left empty, and the press further down still has to reach
    // the prompt, so an empty hook must not hold it back.
    DesktopGlobalHotkeyService::Hooks hooks;
    hooks.showQuickPrompt = [&]() -> QCoro::Task<> {
        ++prompts;
        co_return;
    };
    hooks.prewarm = [&] { ++prewarms; };
    DesktopGlobalHotkeyService service(&hotkeys, window, logger, std::move(hooks));

    // With no window there is no key handler to fall back on, so the outcome rests on the
    // system-wide grab alone.
    service.registerQuickPromptHotkey(nullptr);
    EXPECT_FALSE(service.isRegistered());
    EXPECT_TRUE(logger->allText().contains(
        QStringLiteral("DesktopGlobalHotkeyService failed to register hotkey: ")));
    EXPECT_FALSE(logger->allText().contains(QStringLiteral("registered system-wide")));
    EXPECT_EQ(prewarms, 0);

    service.registerQuickPromptHotkey(nullptr);
    EXPECT_TRUE(service.isRegistered());
    EXPECT_TRUE(service.hasSystemHotkey());
    EXPECT_TRUE(logger->allText().contains(QStringLiteral(
        "DesktopGlobalHotkeyService registered system-wide Quick AI Prompt hotkey.")));
    EXPECT_EQ(prewarms, 1);
    ASSERT_EQ(grab->held.size(), 1);

    // Registered, a further call grabs nothing more; the press reaches the prompt once.
    service.registerQuickPromptHotkey(nullptr);
    // One refused and one granted attempt make two; the third call must return before grabbing or
    // prewarming again.
    EXPECT_EQ(grab->grabs, 2);
    EXPECT_EQ(prewarms, 1);
    // Plays the desktop reporting a press, using the id the plugin chose when it grabbed.
    grab->onPressed(grab->held.first());
    EXPECT_EQ(prompts, 1);

    service.dispose();
    EXPECT_TRUE(grab->held.isEmpty());
}

TEST_F(GlobalHotkeyTest, aPressOpensThePromptOnlyWhenSignedInAndNotHeldByTheReleaseCheck)
{
    signedIn = false;
    runTask(service().onHotkey());
    // Signed out, a press brings the main window forward in this order instead of opening the
    // prompt.
    EXPECT_EQ(window.calls, QStringList({"show", "focus", "restore"}));
    EXPECT_EQ(prompts, 0);

    signedIn = true;
    // Sets both release inputs before pressing, so nothing from the previous combination carries
    // over.
    const auto blocked = [this](AppReleaseState state, ReleaseGateStatus status) {
        release = state;
        gate = status;
        runTask(service().onHotkey());
    };
    AppReleaseState maintenance;
    maintenance.status = AppReleaseStatus::maintenance;
    // Each of these three presses has a single reason to be held: the maintenance status, the
    // blocked gate, or an unsupported version. Any one must be enough while the others are clear.
    blocked(maintenance, ReleaseGateStatus::approved);
    blocked(AppReleaseState(), ReleaseGateStatus::blocked);
    AppReleaseState forced;
    // The result has to be filled before its version policy can be changed through the arrow
    // below.
    forced.checkResult = ReleaseCheckResponse::neutral();
    forced.checkResult->versionPolicy.isSupported = false;
    blocked(forced, ReleaseGateStatus::approved);
    EXPECT_EQ(prompts, 0);
    // Three, not four: the signed-out press at the start takes the other path and does not log
    // this line.
    EXPECT_EQ(logger->allText().count(QStringLiteral("Quick AI prompt shortcut ignored")), 3);

    // With every reason lifted the same service opens the prompt, so an earlier hold is not
    // remembered.
    blocked(AppReleaseState(), ReleaseGateStatus::approved);
    EXPECT_EQ(prompts, 1);
}

} // namespace
