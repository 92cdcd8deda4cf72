/*
 * Runs a prompt state through its life cycle by hand and checks when it announces redraws. No QML
 * engine makes the object here, so each test calls classBegin and componentComplete itself before
 * it asks for the controller and focus node. The second test then calls release and watches the
 * same two objects through QPointers.
 */
#include "ui_kit/input/mail_text_prompt_state.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vesk;

TEST(MailTextPromptState, OpensEmptyAndRedrawsOnEachChangeWhileShown)
{
    MailTextPromptState state;
    state.classBegin();
    state.componentComplete();
    ASSERT_NE(state.controller(), nullptr);
    ASSERT_NE(state.focusNode(), nullptr);
    EXPECT_EQ(state.controller()->text(), "");

    QSignalSpy redrawn(&state, &MailTextPromptState::redrawn);
    state.controller()->setText(QStringLiteral("h"));
    // The blanks around the address go into the controller and count as a change; trimmedText
    // strips them for the reader.
    state.controller()->setText(QStringLiteral(" https://x.ir "));
    EXPECT_EQ(redrawn.count(), 2);
    EXPECT_EQ(state.trimmedText(), "https://x.ir");
}

TEST(MailTextPromptState, ReleaseDetachesFirstThenLetsGoOfWhatItOwns)
{
    MailTextPromptState state;
    state.classBegin();
    state.componentComplete();
    QPointer<AppTextController> controller = state.controller();
    QPointer<AppFocusNode> focusNode = state.focusNode();
    QSignalSpy redrawn(&state, &MailTextPromptState::redrawn);

    state.release();
    EXPECT_EQ(state.controller(), nullptr);
    EXPECT_EQ(state.focusNode(), nullptr);
    // A change that reaches the controller after the prompt left the screen draws nothing.
    ASSERT_TRUE(controller);
    controller->setText(QStringLiteral("late"));
    EXPECT_EQ(redrawn.count(), 0);
    EXPECT_EQ(state.text(), "");

    // No event loop runs in the test, so deferred deletions must be delivered by hand before the
    // QPointers can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(controller);
    EXPECT_FALSE(focusNode);
}
