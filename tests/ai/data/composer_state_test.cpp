// What every prompt box edits the same way, on a bare box without a window: the arrows in
// right-to-left text, paste of files, pictures and text with its limits, the switch into the
// box by width and the steps that wait for the next frame once the view is gone.

#include "ai/data/composer_state.h"
#include "scripted_clipboard.h"
#include "support/run_task.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

// The shared state with the least a box adds: its text change is reported, its line takes
// 120 beside the text.
class BareComposer : public ComposerState
{
public:
    BareComposer() : ComposerState(&MessageTextInputFormatter::formatEditUpdate) {}
    void start() { startField(false); }
    bool press(int key, int modifiers) { return isArrow(key) && moveArrow(key, modifiers); }
    void breakLine() { insertLineBreak(); }

private:
    void textChanged(const QString &text) override { Q_EMIT changed(text); }
    void ownerChanged(bool) override {}
    double singleLineChrome() const override { return 120; }
};

class ComposerStateTest : public ::testing::Test
{
protected:
    ComposerStateTest()
    {
        box.setClipboardSource(&clipboard);
        box.setFrameScheduler([this](std::function<void()> step) { pending.append(step); });
        QObject::connect(
            &box, &ComposerState::attachmentAdded, &box,
            [this](const QVariant &value) { added.append(value.value<AiPromptAttachment>()); });
        box.start();
    }
    void frame()
    {
        const auto steps = std::exchange(pending, {});
        for (const auto &step : steps)
            step();
    }
    QString write(const QString &name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        return file.fileName();
    }

    QTemporaryDir folder;
    BareComposer box;
    ScriptedClipboard clipboard;
    QList<std::function<void()>> pending;
    QList<AiPromptAttachment> added;
};

TEST_F(ComposerStateTest, ArrowsMoveInVisualOrderInRightToLeftText)
{
    const QString persian = QStringLiteral("سلام دنیا");
    const int end = int(persian.size());
    struct Case
    {
        const char *name;
        QString text;
        bool layoutRightToLeft;
        int key;
        Qt::KeyboardModifiers modifiers;
        int base;
        int extent;
        bool handled;
        int newBase;
        int newExtent;
    };
    const Case cases[] = {
        {"left reads forward", persian, false, Qt::Key_Left, Qt::NoModifier, 3, 3, true, 4, 4},
        {"right reads backward", persian, false, Qt::Key_Right, Qt::NoModifier, 3, 3, true, 2, 2},
        {"held at the start", persian, false, Qt::Key_Right, Qt::NoModifier, 0, 0, true, 0, 0},
        {"held at the end", persian, false, Qt::Key_Left, Qt::NoModifier, end, end, true, end, end},
        {"left collapses to the end", persian, false, Qt::Key_Left, Qt::NoModifier, 5, 2, true, 5,
         5},
        {"right collapses to the start", persian, false, Qt::Key_Right, Qt::NoModifier, 5, 2, true,
         2, 2},
        {"shift moves the extent only", persian, false, Qt::Key_Left, Qt::ShiftModifier, 5, 2, true,
         5, 3},
        {"shift right", persian, false, Qt::Key_Right, Qt::ShiftModifier, 2, 2, true, 2, 1},
        {"alt passes on", persian, false, Qt::Key_Left, Qt::AltModifier, 3, 3, false, 3, 3},
        {"control passes on", persian, false, Qt::Key_Right, Qt::ControlModifier, 3, 3, false, 3,
         3},
        {"latin text keeps the field's", QStringLiteral("hello"), false, Qt::Key_Left,
         Qt::NoModifier, 2, 2, false, 2, 2},
        {"digits in a left-to-right layout", QStringLiteral("123"), false, Qt::Key_Left,
         Qt::NoModifier, 1, 1, false, 1, 1},
        {"digits in a right-to-left layout", QStringLiteral("123"), true, Qt::Key_Left,
         Qt::NoModifier, 1, 1, true, 2, 2},
        {"empty text", QString(), true, Qt::Key_Left, Qt::NoModifier, 0, 0, false, 0, 0},
    };
    for (const Case &row : cases) {
        BareComposer state;
        state.start();
        state.setLayoutRightToLeft(row.layoutRightToLeft);
        state.fieldEdited(row.text, row.base, row.extent);
        QSignalSpy replaced(&state, &ComposerState::fieldReplaced);
        EXPECT_EQ(state.press(row.key, int(row.modifiers)), row.handled) << row.name;
        EXPECT_EQ(state.selectionBase(), row.newBase) << row.name;
        EXPECT_EQ(state.selectionExtent(), row.newExtent) << row.name;
        // A move the state made is copied back into the view's field.
        EXPECT_EQ(replaced.count(), row.handled ? 1 : 0) << row.name;
    }
}

TEST_F(ComposerStateTest, PastedTextWithItsLimits)
{
    struct Case
    {
        const char *name;
        QString field;
        int base;
        int extent;
        QString pasted;
        QString expected;
        int caret;
        bool multiline;
    };
    const Case cases[] = {
        {"appended at the caret", QStringLiteral("ab"), 2, 2, QStringLiteral("cd"),
         QStringLiteral("abcd"), 4, false},
        {"replaces the selection", QStringLiteral("abcdef"), 4, 1, QStringLiteral("X"),
         QStringLiteral("aXef"), 2, false},
        {"inserted inside", QStringLiteral("ab"), 1, 1, QStringLiteral("X"), QStringLiteral("aXb"),
         2, false},
        {"a line break", QStringLiteral("a"), 1, 1, QStringLiteral("b\nc"), QStringLiteral("ab\nc"),
         4, true},
        {"more than 50 in all", QString(40, u'a'), 40, 40, QString(11, u'b'),
         QString(40, u'a') + QString(11, u'b'), 51, true},
        {"exactly 50", QString(40, u'a'), 40, 40, QString(10, u'b'),
         QString(40, u'a') + QString(10, u'b'), 50, false},
        {"4096 characters are text",
         {},
         0,
         0,
         QString(4096, u'x'),
         QString(4096, u'x'),
         4096,
         true},
    };
    for (const Case &row : cases) {
        BareComposer state;
        ScriptedClipboard text;
        text.text = row.pasted;
        state.setClipboardSource(&text);
        state.setFrameScheduler([](std::function<void()>) {});
        state.start();
        state.fieldEdited(row.field, row.base, row.extent);
        QSignalSpy changes(&state, &ComposerState::changed);
        runTask(state.handlePaste());
        EXPECT_EQ(state.text(), row.expected) << row.name;
        EXPECT_EQ(state.selectionExtent(), row.caret) << row.name;
        EXPECT_EQ(state.isMultiline(), row.multiline) << row.name;
        ASSERT_EQ(changes.count(), 1) << row.name;
        EXPECT_EQ(changes.first().first().toString(), row.expected) << row.name;
    }

    // 4097 characters become one "pasted-text.txt" attachment; the field is left as it was.
    box.fieldEdited(QStringLiteral("keep"), 4, 4);
    clipboard.text = QString(4097, u'x');
    runTask(box.handlePaste());
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().name, QStringLiteral("pasted-text.txt"));
    EXPECT_EQ(added.first().bytes->size(), 4097);
    EXPECT_EQ(box.text(), QStringLiteral("keep"));
    EXPECT_TRUE(box.isMultiline());

    // An empty clipboard pastes nothing.
    clipboard.text.clear();
    runTask(box.handlePaste());
    EXPECT_EQ(box.text(), QStringLiteral("keep"));
}

TEST_F(ComposerStateTest, PastedFilesAndPicturesBecomeAttachmentsAndNoText)
{
    box.fieldEdited(QStringLiteral("hi"), 2, 2);
    clipboard.text = QStringLiteral("text beside the files");
    clipboard.paths = {write(QStringLiteral("a.pdf")), write(QStringLiteral("b.mp3"))};
    QSignalSpy focus(&box, &ComposerState::focusRequested);
    runTask(box.handlePaste());
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.at(0).name, QStringLiteral("a.pdf"));
    EXPECT_EQ(added.at(1).type, QStringLiteral("audio"));
    EXPECT_EQ(box.text(), QStringLiteral("hi"));
    EXPECT_TRUE(box.isMultiline());
    // The switch rebuilt the field: it asks for the focus back after the frame.
    frame();
    EXPECT_EQ(focus.count(), 1);

    clipboard.paths.clear();
    clipboard.png = "PNG";
    runTask(box.handlePaste());
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added.last().type, QStringLiteral("image"));
    EXPECT_TRUE(added.last().name.startsWith(QLatin1String("clipboard_image_")));

    // Only a refused file: a notice, nothing staged, no text pasted.
    clipboard.png.clear();
    clipboard.paths = {write(QStringLiteral("c.json"))};
    QSignalSpy errors(&box, &ComposerState::errorNoticeRequested);
    runTask(box.handlePaste());
    EXPECT_EQ(added.size(), 3);
    EXPECT_EQ(box.text(), QStringLiteral("hi"));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().first().toString(), QStringLiteral("ai.attachments.json_not_allowed"));
}

TEST_F(ComposerStateTest, ATextWiderThanTheLineOpensTheBoxAfterTheFrame)
{
    struct Case
    {
        const char *name;
        QString text;
        double maxWidth;
        double oneLineWidth;
        bool withAttachment;
        bool multiline;
    };
    const Case cases[] = {
        {"fits", QStringLiteral("hi"), 400, 280, false, false},
        {"wider than the room", QStringLiteral("hi"), 400, 281, false, true},
        {"the chips take their row", QStringLiteral("hi"), 800, 341, true, true},
        {"no room at all", QStringLiteral("hi"), 100, 500, false, false},
        {"empty text", QString(), 400, 900, false, false},
    };
    for (const Case &row : cases) {
        BareComposer state;
        QList<std::function<void()>> steps;
        state.setFrameScheduler([&](std::function<void()> step) { steps.append(step); });
        if (row.withAttachment) {
            AiPromptAttachment file;
            file.id = QStringLiteral("f1");
            state.setAttachments({file});
        }
        state.start();
        state.fieldEdited(row.text, int(row.text.size()), int(row.text.size()));
        state.checkWidth(row.maxWidth, row.oneLineWidth);
        EXPECT_FALSE(state.isMultiline()) << row.name << ": not before the frame";
        for (const auto &step : std::exchange(steps, {}))
            step();
        EXPECT_EQ(state.isMultiline(), row.multiline) << row.name;
    }
}

TEST_F(ComposerStateTest, AGoneViewTakesNoDeferredStepAndNoLatePaste)
{
    QSignalSpy heights(&box, &ComposerState::heightReported);
    QSignalSpy scrolls(&box, &ComposerState::scrollToEndRequested);
    box.breakLine();
    EXPECT_TRUE(box.isMultiline());
    EXPECT_EQ(box.text(), QStringLiteral("\n"));
    box.setShown(false);
    frame();
    EXPECT_EQ(heights.count(), 0);
    EXPECT_EQ(scrolls.count(), 0);

    clipboard.text = QStringLiteral("late");
    runTask(box.handlePaste());
    EXPECT_EQ(box.text(), QStringLiteral("\n"));

    // Shown again, the same steps run: the height of the box and a scroll to its end.
    box.setShown(true);
    box.breakLine();
    frame();
    EXPECT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls.first().first().toInt(), ComposerState::kEndScrollAfterLineBreak);
}

} // namespace
} // namespace vesk::test
