// The model switcher's rules without a window: grouping by provider with pinned models first,
// pinning inside the open sheet, the keyboard highlight that wraps and skips disabled models,
// the logos and tags; and the send/stop button's rules offline and while generating.

#include "ai/screens/input/ai_model_switcher_state.h"
#include "ai/screens/input/ai_send_stop_button_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

QVariantMap model(const QString &id, const QString &provider, bool pinned = false,
                  bool disabled = false)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), id.toUpper()},
            {QStringLiteral("displayName"), id.toUpper()},
            {QStringLiteral("provider"), provider},
            {QStringLiteral("isPinned"), pinned},
            {QStringLiteral("isDisabled"), disabled}};
}

QStringList ids(const QVariantList &models)
{
    QStringList out;
    for (const QVariant &value : models)
        out.append(value.toMap().value(QStringLiteral("id")).toString());
    return out;
}

// The sheet as read: provider headers as "[Provider]", models by id, the highlight as "*id".
QStringList sheet(const AiModelSwitcherState &state)
{
    QStringList out;
    for (const QVariant &value : state.rows()) {
        const QVariantMap row = value.toMap();
        if (row.value("kind") == QStringLiteral("header"))
            out.append("[" + row.value("provider").toString() + "]");
        else
            out.append((row.value("index").toInt() == state.highlightIndex() ? "*" : "") +
                       row.value("model").toMap().value("id").toString());
    }
    return out;
}

TEST(AiModelSwitcherStateTest, GroupsKeepTheProvidersFirstOrderWithPinnedModelsFirst)
{
    const QVariantList models{model("g1", "GPT"), model("c1", "Claude"), model("g2", "GPT"),
                              model("g3", "GPT", true), model("c2", "Claude", true)};
    const auto groups = AiModelSwitcherState::groupModels(models);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).first, QStringLiteral("GPT"));
    EXPECT_EQ(ids(groups.at(0).second), (QStringList{"g3", "g1", "g2"}));
    EXPECT_EQ(ids(groups.at(1).second), (QStringList{"c2", "c1"}));
    EXPECT_EQ(ids(AiModelSwitcherState::orderedModels(models)),
              (QStringList{"g3", "g1", "g2", "c2", "c1"}));
}

TEST(AiModelSwitcherStateTest, PinningMovesAModelWithinItsGroupWhileTheSheetStaysOpen)
{
    AiModelSwitcherState state;
    state.setModels({model("a", "GPT", true), model("b", "GPT"), model("c", "GPT")});
    state.setSelectedModel(model("a", "GPT", true));
    state.openSheet();
    QSignalSpy pins(&state, &AiModelSwitcherState::pinToggled);
    // The last model of the group, pinned: to the top of the group, behind no unpinned one.
    state.togglePin(2);
    EXPECT_EQ(ids(AiModelSwitcherState::orderedModels(state.localModels())),
              (QStringList{"a", "c", "b"}));
    ASSERT_EQ(pins.count(), 1);
    EXPECT_TRUE(pins.first().first().toMap().value("isPinned").toBool());
    EXPECT_TRUE(state.sheetShown());
    // Unpinned again: back behind the pinned ones, in its earlier place among the others.
    state.togglePin(1);
    EXPECT_EQ(ids(AiModelSwitcherState::orderedModels(state.localModels())),
              (QStringList{"a", "b", "c"}));

    // The same list again keeps the local pins; a different list replaces them.
    state.togglePin(2);
    state.setModels({model("a", "GPT", true), model("b", "GPT"), model("c", "GPT")});
    EXPECT_EQ(ids(AiModelSwitcherState::orderedModels(state.localModels())),
              (QStringList{"a", "c", "b"}));
    state.setModels({model("a", "GPT"), model("b", "GPT"), model("c", "GPT")});
    EXPECT_EQ(ids(AiModelSwitcherState::orderedModels(state.localModels())),
              (QStringList{"a", "b", "c"}));
}

TEST(AiModelSwitcherStateTest, ArrowsWrapAndSkipDisabledModels)
{
    AiModelSwitcherState state;
    state.setModels({model("x", "Claude", false, true), model("a", "GPT"), model("b", "GPT"),
                     model("y", "Claude", false, true), model("c", "Claude")});
    state.setSelectedModel(model("c", "Claude"));
    state.openSheet();
    EXPECT_EQ(sheet(state), (QStringList{"[Claude]", "x", "y", "*c", "[GPT]", "a", "b"}));
    QSignalSpy scrolls(&state, &AiModelSwitcherState::scrollIntoViewRequested);
    struct Step
    {
        int key;
        QString highlighted;
    };
    const Step steps[] = {{Qt::Key_Down, "a"},
                          {Qt::Key_Down, "b"},
                          // Wraps past the end and over the two disabled models.
                          {Qt::Key_Down, "c"},
                          {Qt::Key_Up, "b"}};
    for (const Step &step : steps) {
        EXPECT_TRUE(state.handleKey(step.key));
        EXPECT_TRUE(sheet(state).contains("*" + step.highlighted))
            << step.highlighted.toStdString();
    }
    EXPECT_EQ(scrolls.count(), 4);
    QSignalSpy chosen(&state, &AiModelSwitcherState::modelSelected);
    EXPECT_TRUE(state.handleKey(Qt::Key_Enter));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toMap().value("id"), QStringLiteral("b"));
    EXPECT_FALSE(state.sheetShown());
    EXPECT_FALSE(state.handleKey(Qt::Key_Tab));
}

TEST(AiModelSwitcherStateTest, DisabledMissingAndNoModels)
{
    AiModelSwitcherState state;
    QSignalSpy chosen(&state, &AiModelSwitcherState::modelSelected);
    // A disabled selected model: the highlight starts on the first row; neither a click nor
    // Enter chooses a disabled model.
    state.setModels({model("a", "GPT", false, true), model("b", "GPT")});
    state.setSelectedModel(model("a", "GPT", false, true));
    state.openSheet();
    EXPECT_EQ(state.highlightIndex(), 0);
    state.choose(0);
    state.selectHighlighted();
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(state.sheetShown());
    EXPECT_EQ(state.label(), QStringLiteral("A")) << "the pill still names it";

    // Every model disabled: arrows change nothing.
    state.setModels({model("a", "GPT", false, true)});
    state.openSheet();
    state.moveHighlight(1);
    EXPECT_EQ(state.highlightIndex(), 0);

    // No models: no label (the view shows "ai.no_models_available"), keys do nothing.
    state.setModels({});
    EXPECT_EQ(state.label(), QString());
    state.openSheet();
    EXPECT_TRUE(state.handleKey(Qt::Key_Down));
    EXPECT_TRUE(state.handleKey(Qt::Key_Return));
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(state.handleKey(Qt::Key_Escape));
    EXPECT_FALSE(state.sheetShown());
}

TEST(AiModelSwitcherStateTest, LogosTagsAndScrollTargets)
{
    struct Logo
    {
        QString provider;
        QString asset;
        bool tinted;
    };
    const Logo logos[] = {
        {"Claude", "claude_logo", false},     {"ANTHROPIC", "claude_logo", false},
        {"google", "gemini_logo", false},     {"Gemini", "gemini_logo", false},
        {"DeepSeek", "deepseek_logo", false}, {"Mistral", "gpt_logo", true},
    };
    for (const Logo &logo : logos) {
        EXPECT_EQ(AiModelSwitcherState::modelProviderLogo(logo.provider),
                  "assets/icons/models/" + logo.asset + ".svg");
        EXPECT_EQ(AiModelSwitcherState::isProviderLogoTinted(logo.provider), logo.tinted);
    }
    EXPECT_EQ(AiModelSwitcherState::tagKey(QStringLiteral("هوشمندترین")),
              QStringLiteral("ai.smartest"));
    EXPECT_EQ(AiModelSwitcherState::tagKey(QStringLiteral("Beta")), QString());

    // Rows of 32 in a view of 240: above the offset scrolls to the row, below its bottom
    // margin scrolls it up, inside stays.
    EXPECT_EQ(AiModelSwitcherState::scrollTarget(1, 100, 500), 32);
    EXPECT_EQ(AiModelSwitcherState::scrollTarget(4, 0, 500), -1);
    EXPECT_EQ(AiModelSwitcherState::scrollTarget(7, 0, 500), 7 * 32 - 200);
    EXPECT_EQ(AiModelSwitcherState::scrollTarget(30, 0, 500), 500);
}

TEST(AiSendStopButtonStateTest, SendNeedsAConnectionAndStopAlwaysWorks)
{
    struct Case
    {
        const char *name;
        bool canSend;
        bool generating;
        bool offline;
        bool enabled;
        bool tappable;
        QString tooltip;
        bool shortcut;
    };
    const Case cases[] = {
        {"ready", true, false, false, true, true, "ai.send_prompt", true},
        {"nothing to send", false, false, false, false, false, "", false},
        {"offline", true, false, true, false, false, "ai.offline_guard", false},
        {"generating", true, true, false, true, true, "ai.stop_generation", false},
        {"generating offline", false, true, true, false, true, "ai.stop_generation", false},
    };
    for (const Case &row : cases) {
        AiSendStopButtonState state;
        state.setCanSend(row.canSend);
        state.setIsGenerating(row.generating);
        state.setOffline(row.offline);
        EXPECT_EQ(state.sendEnabled(), row.enabled) << row.name;
        EXPECT_EQ(state.tappable(), row.tappable) << row.name;
        EXPECT_EQ(state.tooltipKey(), row.tooltip) << row.name;
        EXPECT_EQ(state.showsShortcut(), row.shortcut) << row.name;
    }
}

} // namespace
} // namespace vesk::test
