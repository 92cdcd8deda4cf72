// The AI prompt input's rules without a window: the single-line to box switch with the
// reported heights, the key map (Enter, Shift+Enter, numpad Enter, the project chip's
// Backspace), the mention grammar, and sending offline and while an answer is generating.
// What every prompt box shares (paste, right-to-left arrows) is tested on the shared state.

#include "../../data/scripted_clipboard.h"
#include "ai/screens/input/ai_prompt_input_state.h"
#include "support/run_task.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

AiPromptAttachment attachment(const QString &id)
{
    AiPromptAttachment made;
    made.id = id;
    made.name = QStringLiteral("notes.txt");
    made.type = QStringLiteral("file");
    return made;
}

QVariantMap project(const QString &id, const QString &title)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

const QString kTag = QStringLiteral("@project:");

class AiPromptInputStateTest : public ::testing::Test
{
protected:
    AiPromptInputStateTest()
    {
        input.setClipboardSource(&clipboard);
        input.setFrameScheduler([this](std::function<void()> step) { pending.append(step); });
        input.setMentionTag(kTag);
        QObject::connect(&input, &AiPromptInputState::changed, &input,
                         [this](const QString &text) { reported.append(text); });
        QObject::connect(&input, &AiPromptInputState::heightReported, &input,
                         [this](double height) { heights.append(height); });
        QObject::connect(
            &input, &AiPromptInputState::attachmentAdded, &input,
            [this](const QVariant &value) { added.append(value.value<AiPromptAttachment>()); });
    }
    void start(const QString &text = {})
    {
        input.setOwnerText(text);
        input.componentComplete();
    }
    // The user typed: the field's text with the caret at the end.
    void type(const QString &text) { input.fieldEdited(text, int(text.size()), int(text.size())); }
    // The steps that wait for the next frame.
    void frame()
    {
        const auto steps = std::exchange(pending, {});
        for (const auto &step : steps)
            step();
    }
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return input.handleKey(key, int(modifiers));
    }
    void allowMentions()
    {
        input.setAllowProjectMentions(true);
        input.setProjects({project(QStringLiteral("p1"), QStringLiteral("Alpha")),
                           project(QStringLiteral("p2"), QStringLiteral("Beta"))});
    }

    AiPromptInputState input;
    ScriptedClipboard clipboard;
    QList<std::function<void()>> pending;
    QStringList reported;
    QList<double> heights;
    QList<AiPromptAttachment> added;
};

TEST_F(AiPromptInputStateTest, FiftyCharactersStayOnTheLineAndTheNextOpensTheBox)
{
    struct Case
    {
        const char *name;
        bool withAttachment;
        bool withProject;
        double boxHeight;
    };
    const Case cases[] = {
        {"plain", false, false, 104},
        {"tagged project", false, true, 136},
        // Attachments open the box by themselves; the 51st character keeps it.
        {"attachment", true, false, 136},
    };
    for (const Case &row : cases) {
        AiPromptInputState state;
        QList<std::function<void()>> steps;
        QList<double> reportedHeights;
        state.setFrameScheduler([&](std::function<void()> step) { steps.append(step); });
        QObject::connect(&state, &AiPromptInputState::heightReported, &state,
                         [&](double height) { reportedHeights.append(height); });
        if (row.withProject)
            state.setTaggedProject(project(QStringLiteral("p1"), QStringLiteral("Alpha")));
        if (row.withAttachment)
            state.setAttachments({attachment(QStringLiteral("a1"))});
        state.componentComplete();
        const QString fifty(50, u'a');
        state.fieldEdited(fifty, 50, 50);
        EXPECT_EQ(state.isMultiline(), row.withAttachment) << row.name;
        state.fieldEdited(fifty + u'b', 51, 51);
        EXPECT_TRUE(state.isMultiline()) << row.name;
        for (const auto &step : std::exchange(steps, {}))
            step();
        if (!row.withAttachment) {
            EXPECT_EQ(reportedHeights, QList<double>{row.boxHeight}) << row.name;
        }
        EXPECT_EQ(state.nominalHeight(), row.boxHeight) << row.name;
    }
}

TEST_F(AiPromptInputStateTest, OnlyTheEmptyTextOrRemovedAttachmentsReturnToTheLine)
{
    start();
    type(QString(60, u'x'));
    frame();
    heights.clear();
    type(QStringLiteral("xy"));
    EXPECT_TRUE(input.isMultiline()) << "a shorter text keeps the box";
    type(QString());
    EXPECT_FALSE(input.isMultiline());
    frame();
    EXPECT_EQ(heights, QList<double>{52});

    // The page removes the last attachment: back to the line with a short text only.
    for (const int length : {10, 51}) {
        AiPromptInputState state;
        state.setFrameScheduler([](std::function<void()>) {});
        state.setAttachments({attachment(QStringLiteral("a1"))});
        state.componentComplete();
        const QString text(length, u'z');
        state.fieldEdited(text, length, length);
        state.setOwnerText(text);
        ASSERT_TRUE(state.isMultiline());
        state.setAttachments({});
        EXPECT_EQ(state.isMultiline(), length > 50) << length;
    }
}

TEST_F(AiPromptInputStateTest, EnterSendsAndShiftEnterBreaksTheLine)
{
    struct Case
    {
        const char *name;
        QString text;
        bool withAttachment;
        bool generating;
        bool offline;
        bool sends;
        bool warned;
    };
    const Case cases[] = {
        {"text", QStringLiteral("hello"), false, false, false, true, false},
        {"blanks only", QStringLiteral("   "), false, false, false, false, false},
        {"blanks with an attachment", QStringLiteral("   "), true, false, false, true, false},
        {"generating", QStringLiteral("hello"), false, true, false, false, false},
        {"offline", QStringLiteral("hello"), false, false, true, false, true},
    };
    for (const Case &row : cases) {
        AiPromptInputState state;
        QList<double> reportedHeights;
        state.setFrameScheduler([](std::function<void()>) {});
        QObject::connect(&state, &AiPromptInputState::heightReported, &state,
                         [&](double height) { reportedHeights.append(height); });
        if (row.withAttachment)
            state.setAttachments({attachment(QStringLiteral("a1"))});
        state.componentComplete();
        state.fieldEdited(row.text, int(row.text.size()), int(row.text.size()));
        state.setIsGenerating(row.generating);
        state.setOffline(row.offline);
        QSignalSpy sends(&state, &AiPromptInputState::submitRequested);
        QSignalSpy warnings(&state, &AiPromptInputState::warningNoticeRequested);
        QSignalSpy changes(&state, &AiPromptInputState::changed);
        EXPECT_TRUE(state.handleKey(Qt::Key_Return, Qt::NoModifier)) << row.name;
        EXPECT_EQ(sends.count(), row.sends ? 1 : 0) << row.name;
        EXPECT_EQ(warnings.count(), row.warned ? 1 : 0) << row.name;
        if (row.warned) {
            EXPECT_EQ(warnings.first().first().toString(), QStringLiteral("ai.offline_guard"));
        }
        // A send clears the field without reporting a change; otherwise the text stays.
        EXPECT_EQ(state.text(), row.sends ? QString() : row.text) << row.name;
        EXPECT_EQ(changes.count(), 0) << row.name;
        EXPECT_FALSE(state.isMultiline()) << row.name;
        if (row.sends) {
            EXPECT_EQ(reportedHeights, QList<double>{52}) << row.name;
        }
    }

    // Shift+Enter replaces the selection by a line break and opens the box.
    start();
    input.fieldEdited(QStringLiteral("hello world"), 5, 6);
    EXPECT_TRUE(press(Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_EQ(input.text(), QStringLiteral("hello\nworld"));
    EXPECT_EQ(input.selectionExtent(), 6);
    EXPECT_TRUE(input.isMultiline());
    EXPECT_EQ(reported.last(), QStringLiteral("hello\nworld"));
    // Enter while generating inserts nothing either.
    input.setIsGenerating(true);
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(input.text(), QStringLiteral("hello\nworld"));
}

TEST_F(AiPromptInputStateTest, NumpadEnterActsOnlyInTheMentionMenu)
{
    start();
    allowMentions();
    type(QStringLiteral("hi"));
    QSignalSpy sends(&input, &AiPromptInputState::submitRequested);
    EXPECT_FALSE(press(Qt::Key_Enter, Qt::KeypadModifier)) << "the field's own keyboard action";
    EXPECT_EQ(sends.count(), 0);

    QSignalSpy tagged(&input, &AiPromptInputState::projectTagged);
    type(QStringLiteral("hi #be"));
    ASSERT_TRUE(input.mentionMenuShown());
    EXPECT_TRUE(press(Qt::Key_Enter, Qt::KeypadModifier));
    ASSERT_EQ(tagged.count(), 1);
    EXPECT_EQ(tagged.first().first().toMap().value("id"), QStringLiteral("p2"));
    EXPECT_EQ(input.text(), QStringLiteral("hi"));
    EXPECT_FALSE(input.mentionMenuShown());

    // A query that matches no project: Tab goes on to the field, Enter sends as typed.
    type(QStringLiteral("ask #zz"));
    ASSERT_TRUE(input.mentionMenuShown());
    EXPECT_FALSE(press(Qt::Key_Tab));
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(sends.count(), 1);
    EXPECT_FALSE(input.mentionMenuShown());
}

TEST_F(AiPromptInputStateTest, TheMentionActionReplacesTheMentionByTheTagThenAProjectIsChosen)
{
    start();
    allowMentions();
    QSignalSpy tagged(&input, &AiPromptInputState::projectTagged);
    type(QStringLiteral("plan @"));
    EXPECT_EQ(input.mentionMode(), AiMentionMenuState::Actions);
    EXPECT_TRUE(press(Qt::Key_Tab));
    EXPECT_EQ(input.text(), QStringLiteral("plan ") + kTag);
    EXPECT_EQ(reported.last(), input.text());
    EXPECT_EQ(input.mentionMode(), AiMentionMenuState::ProjectPicker);
    EXPECT_EQ(input.mentionQuery(), QString());
    EXPECT_TRUE(press(Qt::Key_Return));
    ASSERT_EQ(tagged.count(), 1);
    EXPECT_EQ(tagged.first().first().toMap().value("id"), QStringLiteral("p1"));
    EXPECT_EQ(input.text(), QStringLiteral("plan"));
    EXPECT_EQ(input.selectionExtent(), 4);

    type(QStringLiteral("plan @"));
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(input.mentionMenuShown());
}

TEST_F(AiPromptInputStateTest, BackspaceArmsThenClearsTheTaggedProject)
{
    struct Case
    {
        const char *name;
        QString text;
        int caret;
        QList<int> keys;
        bool armed;
        int cleared;
        QList<bool> handled;
    };
    const Case cases[] = {
        {"twice in the empty text",
         {},
         0,
         {Qt::Key_Backspace, Qt::Key_Backspace},
         false,
         1,
         {true, true}},
        {"twice at offset 0",
         QStringLiteral("abc"),
         0,
         {Qt::Key_Backspace, Qt::Key_Backspace},
         false,
         1,
         {true, true}},
        {"once", QStringLiteral("abc"), 0, {Qt::Key_Backspace}, true, 0, {true}},
        {"then Delete",
         QStringLiteral("abc"),
         0,
         {Qt::Key_Backspace, Qt::Key_Delete},
         false,
         1,
         {true, true}},
        // Any other key only disarms and reaches the field.
        {"then a letter",
         QStringLiteral("abc"),
         0,
         {Qt::Key_Backspace, Qt::Key_X},
         false,
         0,
         {true, false}},
        {"then Escape",
         QStringLiteral("abc"),
         0,
         {Qt::Key_Backspace, Qt::Key_Escape},
         false,
         0,
         {true, true}},
        {"caret inside the text", QStringLiteral("abc"), 2, {Qt::Key_Backspace}, false, 0, {false}},
    };
    for (const Case &row : cases) {
        AiPromptInputState state;
        state.setFrameScheduler([](std::function<void()>) {});
        state.setTaggedProject(project(QStringLiteral("p1"), QStringLiteral("Alpha")));
        state.componentComplete();
        state.fieldEdited(row.text, row.caret, row.caret);
        QSignalSpy cleared(&state, &AiPromptInputState::projectTagCleared);
        QList<bool> handled;
        for (const int key : row.keys)
            handled.append(state.handleKey(key, Qt::NoModifier));
        EXPECT_EQ(handled, row.handled) << row.name;
        EXPECT_EQ(state.projectChipArmed(), row.armed) << row.name;
        EXPECT_EQ(cleared.count(), row.cleared) << row.name;
    }

    // A text change disarms, and so does the page removing the project.
    start(QStringLiteral("abc"));
    input.setTaggedProject(project(QStringLiteral("p1"), QStringLiteral("Alpha")));
    input.selectionMoved(0, 0);
    press(Qt::Key_Backspace);
    ASSERT_TRUE(input.projectChipArmed());
    type(QStringLiteral("abcd"));
    EXPECT_FALSE(input.projectChipArmed());
    input.tapProjectChip();
    ASSERT_TRUE(input.projectChipArmed());
    input.setTaggedProject({});
    EXPECT_FALSE(input.projectChipArmed());
}

TEST_F(AiPromptInputStateTest, MentionGrammar)
{
    using M = AiMentionMenuState;
    struct Case
    {
        QString text;
        AiMentionMatch match;
    };
    const Case cases[] = {
        {QStringLiteral("@"), {true, M::Actions, {}}},
        {QStringLiteral("hi @Al"), {true, M::ProjectPicker, QStringLiteral("al")}},
        {QStringLiteral("hi @al "), {false, M::Actions, {}}},
        {QStringLiteral("hi @al\n"), {false, M::Actions, {}}},
        {QStringLiteral("#"), {true, M::ProjectPicker, {}}},
        {QStringLiteral("#Be"), {true, M::ProjectPicker, QStringLiteral("be")}},
        // The later "#" decides; a space after it closes even with an open "@" before it.
        {QStringLiteral("@al #be"), {true, M::ProjectPicker, QStringLiteral("be")}},
        {QStringLiteral("@al # x"), {false, M::Actions, {}}},
        {QStringLiteral("#be @"), {true, M::Actions, {}}},
        // A text that holds a mention tag keeps the whole list open.
        {QStringLiteral("plan @project: now"), {true, M::ProjectPicker, {}}},
        {QStringLiteral("plan #پروژه: now"), {true, M::ProjectPicker, {}}},
        {QStringLiteral("plan <tag> now"), {true, M::ProjectPicker, {}}},
        {QStringLiteral("mail me at a b"), {false, M::Actions, {}}},
    };
    for (const Case &row : cases)
        EXPECT_EQ(AiPromptInputState::matchMention(row.text, QStringLiteral("<tag>")), row.match)
            << row.text.toStdString();
}

TEST_F(AiPromptInputStateTest, MentionsOpenNothingWhereThePageTurnsThemOff)
{
    for (const bool projectPage : {false, true}) {
        AiPromptInputState state;
        state.setFrameScheduler([](std::function<void()>) {});
        state.setAllowProjectMentions(projectPage);
        state.setProjectName(projectPage ? QStringLiteral("Alpha") : QString());
        state.componentComplete();
        for (const QString &text : {QStringLiteral("@"), QStringLiteral("#")}) {
            state.fieldEdited(text, 1, 1);
            EXPECT_FALSE(state.mentionMenuShown()) << projectPage;
        }
        EXPECT_FALSE(state.showProjectItem());
    }
}

TEST_F(AiPromptInputStateTest, TextPutBackByThePageTakesTheCaretToTheEndAndTheFocus)
{
    start();
    QSignalSpy focus(&input, &AiPromptInputState::focusRequested);
    QSignalSpy replaced(&input, &AiPromptInputState::fieldReplaced);
    input.setOwnerText(QStringLiteral("edited prompt"));
    EXPECT_EQ(input.text(), QStringLiteral("edited prompt"));
    EXPECT_EQ(input.selectionBase(), 13);
    EXPECT_EQ(replaced.count(), 1);
    frame();
    EXPECT_EQ(focus.count(), 1);
    // The page echoing the user's own typing changes nothing in the field.
    replaced.clear();
    type(QStringLiteral("edited prompt!"));
    input.setOwnerText(QStringLiteral("edited prompt!"));
    EXPECT_EQ(replaced.count(), 0);
}

TEST_F(AiPromptInputStateTest, HintFollowsConnectionHintTextAndProject)
{
    start();
    EXPECT_EQ(input.hintKey(), QStringLiteral("ai.prompt_hint"));
    input.setProjectName(QStringLiteral("Alpha"));
    EXPECT_EQ(input.hintKey(), QStringLiteral("ai.new_chat_prefix"));
    input.setHintText(QStringLiteral("Ask anything"));
    EXPECT_EQ(input.hintKey(), QString());
    input.setOffline(true);
    EXPECT_EQ(input.hintKey(), QStringLiteral("ai.offline_input_hint"));
    // On the line the chips take the hint's place; in the box the hint stays.
    EXPECT_TRUE(input.hintVisible());
    input.setTaggedProject(project(QStringLiteral("p1"), QStringLiteral("Alpha")));
    EXPECT_FALSE(input.hintVisible());
    input.setMultiline(true);
    EXPECT_TRUE(input.hintVisible());
}

} // namespace
} // namespace vesk::test
