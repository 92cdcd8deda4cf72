/*
 * Checks a caption-button state object against a window service whose maximised answers arrive
 * late. The fake service records calls and parks each question in a coroutine until the test emits
 * a matching answer. The fixture joins the two through WindowControls, so a toggle travels from
 * the state object to the fake, and the answer comes back through the event loop. The tests
 * therefore look at the state both before and after releasing an answer.
 */
#include "core/app/window_service.h"
#include "ui_kit/window/window_caption_state.h"
#include "ui_kit/window/window_controls.h"

#include <QCoro/QCoroSignal>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;

namespace {

// A window whose manager answers "is it maximised?" only when the test releases the answer,
// as a platform that answers on its own channel does.
class SlowWindowService : public QObject, public WindowService
{
    Q_OBJECT

public:
    void initialize(const QString &) override {}
    void revealWindow() override {}
    void focus() override {}
    void show() override {}
    void hide() override {}
    void restore() override
    {
        maximized = false;
        calls << "restore";
    }
    void maximize() override
    {
        maximized = true;
        calls << "maximize";
    }
    bool isMaximized() const override { return maximized; }
    void startDragging() override {}
    void close() override { calls << "close"; }
    void setPreventClose(bool) override {}
    void snapToTopHalf() override {}
    void snapToBottomHalf() override {}
    void openNewWindow() override {}
    void setRtl(bool) override {}
    bool isRtl() const override { return false; }

    // Each question waits for its own answer.
    QCoro::Task<bool> queryMaximized() override
    {
        // Questions are numbered from 1, so a test can answer them in any order it likes: reply(2,
        // ...) before reply(1, ...).
        const int question = ++asked;
        ++pending;
        for (;;) {
            // One emission reaches every waiting coroutine. Those whose number does not match go
            // round the loop and wait again, so answering question 2 leaves question 1 open.
            const auto [answered, value] = co_await qCoro(this, &SlowWindowService::answer);
            if (answered == question) {
                --pending;
                co_return value;
            }
        }
    }

    // Answers every open question with the window's current state, oldest first.
    void answerAll()
    {
        // The open questions are taken to be the latest ones: with asked at 3 and pending at 2,
        // this answers 2 and 3. Both bounds are fixed before the first reply, because each reply
        // lowers pending.
        for (int question = asked - pending + 1, last = asked; question <= last; ++question)
            reply(question, maximized);
    }

    // An awaited signal resumes its coroutine from the event loop.
    void reply(int question, bool value)
    {
        emit answer(question, value);
        QCoreApplication::processEvents();
    }

    bool maximized = false;
    int asked = 0;
    int pending = 0;
    QStringList calls;

Q_SIGNALS:
    void answer(int question, bool maximized);
};

class WindowCaptionStateTest : public ::testing::Test
{
protected:
    std::unique_ptr<WindowCaptionState> shownState()
    {
        auto state = std::make_unique<WindowCaptionState>();
        // The calls follow the order QML uses for a declared object: classBegin, then the
        // properties, then componentComplete.
        state->classBegin();
        state->setControls(&controls);
        state->componentComplete();
        return state;
    }

    void answerAll() { service.answerAll(); }

    // Must stay ahead of controls, which is built on a reference to it; members are constructed in
    // this order and destroyed in reverse.
    SlowWindowService service;
    WindowControls controls{service};
};

} // namespace

TEST_F(WindowCaptionStateTest, ShownButtonsAskWhetherTheWindowIsMaximised)
{
    service.maximized = true;
    auto state = shownState();
    EXPECT_EQ(service.pending, 1);
    EXPECT_FALSE(state->maximized());
    answerAll();
    EXPECT_TRUE(state->maximized());
}

TEST_F(WindowCaptionStateTest, AnAnswerAfterTheButtonsWentIsDropped)
{
    service.maximized = true;
    auto state = shownState();
    ASSERT_EQ(service.pending, 1);
    // The question is still open when the state object is destroyed, so the answer finds no
    // receiver. The fake's coroutine must nevertheless finish, which brings pending back to 0.
    state.reset();
    answerAll();
    EXPECT_EQ(service.pending, 0);
}

TEST_F(WindowCaptionStateTest, MaximiseAndRestoreFollowTheAnsweredStateAndAskAgain)
{
    auto state = shownState();
    answerAll();
    ASSERT_FALSE(state->maximized());

    state->toggleMaximized();
    answerAll();
    EXPECT_TRUE(state->maximized());

    // On a maximised window the same button restores it.
    state->toggleMaximized();
    // The toggle itself has put a new question; until it is answered the restore is not yet
    // confirmed to the buttons.
    EXPECT_EQ(service.pending, 1);
    answerAll();
    EXPECT_FALSE(state->maximized());
    EXPECT_EQ(service.calls, (QStringList{"maximize", "restore"}));

    state->close();
    EXPECT_EQ(service.calls.last(), "close");
}

TEST_F(WindowCaptionStateTest, AnOlderAnswerThatComesLastDoesNotOverwriteANewerOne)
{
    auto state = shownState();
    state->refresh();
    ASSERT_EQ(service.pending, 2);
    // Question 2 came from refresh() and is the newer one. Its true must stand although the false
    // for question 1 arrives afterwards.
    service.reply(2, true);
    service.reply(1, false);
    EXPECT_TRUE(state->maximized());
}

TEST_F(WindowCaptionStateTest, WithoutControlsNothingIsAskedOrDone)
{
    WindowCaptionState state;
    state.classBegin();
    state.componentComplete();
    state.toggleMaximized();
    state.close();
    EXPECT_EQ(service.pending, 0);
    EXPECT_TRUE(service.calls.isEmpty());
}

#include "window_caption_state_test.moc"
