/*
 * Checks which text controller and focus node a search field works with, its own or the caller's,
 * and what happens when either side changes. A helper starts the state with its properties set
 * between classBegin and componentComplete, as QML would, and the tests then swap values or nodes
 * and read the effective objects. The caller's objects are local variables declared before the
 * state, so they outlive it.
 */
#include "ui_kit/input/app_search_field_state.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;

namespace {

// A null controller or node stands for a caller that gave none, and the state then uses its own.
std::unique_ptr<AppSearchFieldState> started(const QVariant &initialValue,
                                             AppTextController *controller = nullptr,
                                             AppFocusNode *node = nullptr)
{
    auto state = std::make_unique<AppSearchFieldState>();
    state->classBegin();
    state->setInitialValue(initialValue);
    state->setController(controller);
    state->setFocusNode(node);
    state->componentComplete();
    return state;
}

} // namespace

TEST(SearchFieldState, OwnTextFollowsTheCallersValue)
{
    auto state = started(QStringLiteral("design"));
    ASSERT_EQ(state->effectiveController(), state->ownController());
    EXPECT_EQ(state->effectiveController()->text(), "design");
    // The user typed; a new value from the caller replaces the text, the same value does not.
    state->ownController()->setText(QStringLiteral("des"));
    // The new value is compared with the caller's last value, not with the text: "design" differs
    // from the typed "des" and is still not written.
    state->setInitialValue(QStringLiteral("design"));
    EXPECT_EQ(state->ownController()->text(), "des");
    state->setInitialValue(QStringLiteral("budget"));
    EXPECT_EQ(state->ownController()->text(), "budget");
    // No value means "leave the text alone".
    state->setInitialValue(QVariant());
    EXPECT_EQ(state->ownController()->text(), "budget");
}

TEST(SearchFieldState, ACallersControllerIsNeverOverwritten)
{
    AppTextController controller;
    controller.setText(QStringLiteral("mine"));
    auto state = started(QStringLiteral("ignored"), &controller);
    EXPECT_EQ(state->effectiveController(), &controller);
    state->setInitialValue(QStringLiteral("other"));
    EXPECT_EQ(controller.text(), "mine");
    // The own controller exists but is not the one in use.
    ASSERT_NE(state->ownController(), nullptr);
    // The own controller took the initial value at the start, but the later "other" did not reach
    // it while the caller's controller was in use.
    EXPECT_EQ(state->ownController()->text(), "ignored");
}

TEST(SearchFieldState, FocusTrackingMovesToAReplacedNode)
{
    AppFocusNode first;
    AppFocusNode second;
    auto state = started(QVariant(), nullptr, &first);
    EXPECT_EQ(state->ownFocusNode(), nullptr) << "made only when none is given";
    first.setHasFocus(true);
    EXPECT_TRUE(state->focused());

    state->setFocusNode(&second);
    EXPECT_EQ(state->effectiveFocusNode(), &second);
    EXPECT_FALSE(state->focused());
    EXPECT_FALSE(first.hasFocus()) << "the field no longer reports to the node it left";
    // The node already reads false after the swap, so this line alone changes nothing. Setting it
    // to true next is the real change that a leftover connection would pass on to the field.
    first.setHasFocus(false);
    first.setHasFocus(true);
    EXPECT_FALSE(state->focused()) << "the old node is no longer listened to";
    second.setHasFocus(true);
    EXPECT_TRUE(state->focused());

    // Back to the field's own node, made on first need.
    state->setFocusNode(nullptr);
    ASSERT_NE(state->ownFocusNode(), nullptr);
    EXPECT_EQ(state->effectiveFocusNode(), state->ownFocusNode());
    EXPECT_FALSE(state->focused());
}

TEST(SearchFieldState, ReleasingKeepsTheCallersObjects)
{
    AppTextController controller;
    AppFocusNode node;
    QPointer<AppTextController> own;
    {
        auto state = started(QVariant(), &controller, &node);
        own = state->ownController();
    }
    // No deferred deletion is delivered here, so the own controller has to go together with the
    // state at the end of the block.
    EXPECT_TRUE(own.isNull());
    // The caller's node still works and notifies nobody gone.
    node.setHasFocus(true);
    controller.setText(QStringLiteral("still here"));
    EXPECT_EQ(controller.text(), "still here");
}
