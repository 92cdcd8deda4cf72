// The composer's own rules without a window: what decides the send button and Enter, line
// breaks and the reported heights, its keys, the owner's text and attachments, chips and
// picking. What every prompt box shares (paste, arrows) is tested on the shared state.

#include "../../../ai/data/scripted_clipboard.h"
#include "chat/screens/composer/chat_composer_state.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

// Sets only id, name and type, so the attachment carries no bytes. A test that needs a picture's
// contents fills them in itself, as the chips test does.
AiPromptAttachment attachment(const QString &id, const QString &name = QStringLiteral("a.txt"),
                              const QString &type = QStringLiteral("file"))
{
    AiPromptAttachment made;
    made.id = id;
    made.name = name;
    made.type = type;
    return made;
}

// Holds one composer and a record of what it tells its owner. The constructor only connects the
// signals; the composer is not completed until a test calls start(), so a test can still set it up
// first. Tests that need other starting conditions build their own ChatComposerState and leave
// this one unused.
class ChatComposerStateTest : public ::testing::Test
{
protected:
    ChatComposerStateTest()
    {
        composer.setClipboardSource(&clipboard);
        QObject::connect(&composer, &ChatComposerState::changed, &composer,
                         [this](const QString &text) { reported.append(text); });
        QObject::connect(&composer, &ChatComposerState::heightReported, &composer,
                         [this](double height) { heights.append(height); });
        // The signal carries a QVariant, so the attachment is unpacked here. A variant of another
        // type would yield a default attachment with an empty id instead of failing.
        QObject::connect(
            &composer, &ChatComposerState::attachmentAdded, &composer,
            [this](const QVariant &value) { added.append(value.value<AiPromptAttachment>()); });
    }
    // The owner's values go in before componentComplete, the order QML itself uses: properties
    // first, completion last. The composer picks its starting layout from them, so a draft with a
    // line break or a staged file already opens in several lines.
    void start(const QString &text = {}, const QList<AiPromptAttachment> &attachments = {})
    {
        composer.setOwnerText(text);
        composer.setAttachments(attachments);
        composer.componentComplete();
    }
    // The user typed: the field's text with the caret at the end.
    void type(const QString &text)
    {
        // Base and extent are equal, which means a caret with no selection. The casts are there
        // because QString sizes are wider than the int the composer takes.
        composer.fieldEdited(text, int(text.size()), int(text.size()));
    }
    // Height reports and the width switch are put off until the next turn of the event loop.
    // Handling the pending events here stands for the frame after which they arrive.
    void frame() { QCoreApplication::processEvents(); }
    // The result says whether the composer took the key. False means the key passes on to the
    // field or to whoever else listens.
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return composer.handleKey(key, int(modifiers));
    }

    ChatComposerState composer;
    ScriptedClipboard clipboard;
    // Texts in the order they were reported. Tests clear the list just before the step they check,
    // so that setup does not count.
    QStringList reported;
    QList<double> heights;
    QList<AiPromptAttachment> added;
};

TEST_F(ChatComposerStateTest, BlankTextAndAttachmentsDecideTheSendButtonAndEnter)
{
    // The button and Enter have separate expectations because they can differ: the offline row has
    // canSend false and enterSends true.
    struct Case
    {
        const char *name;
        QString text;
        bool withAttachment;
        bool sending;
        bool offline;
        bool canSend;
        bool enterSends;
        bool placeholder;
        QString tooltip;
    };
    const QString sendKey = QStringLiteral("chat.send_message");
    const QString offlineKey = QStringLiteral("ai.offline_guard");
    // Blank text counts as no text: three spaces alone do not send, while the same three spaces
    // with a file do. An empty tooltip goes with the rows where there is nothing to send or a send
    // is already running.
    const Case cases[] = {
        {"empty", {}, false, false, false, false, false, true, {}},
        {"spaces only", QStringLiteral("   "), false, false, false, false, false, true, {}},
        {"spaces with a file", QStringLiteral("   "), true, false, false, true, true, true,
         sendKey},
        {"text", QStringLiteral(" hi "), false, false, false, true, true, false, sendKey},
        {"busy", QStringLiteral("hi"), false, true, false, false, false, false, {}},
        // Offline disables the button only: Enter still hands the send to the owner.
        {"offline", QStringLiteral("hi"), false, false, true, false, true, false, offlineKey},
    };
    // Each row gets a fresh composer, so text cleared by one row's send cannot affect the next.
    for (const Case &row : cases) {
        ChatComposerState state;
        // Given before completion, the attachment puts the row in the multi-line layout, which is
        // why its placeholder is expected over three spaces.
        state.setAttachments(row.withAttachment ? QList{attachment(QStringLiteral("f1"))}
                                                : QList<AiPromptAttachment>{});
        state.componentComplete();
        state.fieldEdited(row.text, int(row.text.size()), int(row.text.size()));
        state.setIsSending(row.sending);
        state.setOffline(row.offline);
        // Attached after the setup, so it counts only what the Enter below causes.
        QSignalSpy sends(&state, &ChatComposerState::sendRequested);
        EXPECT_EQ(state.canSend(), row.canSend) << row.name;
        EXPECT_EQ(state.sendTooltipKey(), row.tooltip) << row.name;
        // In the multi-line layout (attachments) the placeholder shows over blank text.
        EXPECT_EQ(state.placeholderVisible(), row.placeholder) << row.name;
        // Enter is taken even when nothing is sent. If it were passed on, the field could insert a
        // line break of its own.
        EXPECT_TRUE(state.handleKey(Qt::Key_Return, Qt::NoModifier)) << row.name;
        EXPECT_EQ(sends.count(), row.enterSends ? 1 : 0) << row.name;
        EXPECT_FALSE(state.text().contains(u'\n')) << row.name << ": Enter never breaks a line";
    }

    // One line with chips staged: no placeholder over the blank text.
    ChatComposerState single;
    single.componentComplete();
    single.setAttachments({attachment(QStringLiteral("f1"))});
    EXPECT_TRUE(single.placeholderVisible());
    // Staging the file has moved the composer to several lines, so one line has to be forced to
    // reach this case.
    single.setMultiline(false);
    EXPECT_FALSE(single.placeholderVisible());
}

// Sending does several things at once: it asks the owner to send, closes the menu, goes back to
// one line and, unless told otherwise, empties the field.
TEST_F(ChatComposerStateTest, SendClosesTheMenuReturnsToOneLineAndClearsWhenAsked)
{
    start();
    type(QStringLiteral("one\ntwo"));
    // Without this the later check for one line would pass even if send() never touched the
    // layout.
    ASSERT_TRUE(composer.isMultiline());
    composer.toggleMenu();
    QSignalSpy sends(&composer, &ChatComposerState::sendRequested);
    reported.clear();
    heights.clear();
    composer.send();
    EXPECT_EQ(sends.count(), 1);
    EXPECT_FALSE(composer.menuShown());
    EXPECT_FALSE(composer.isMultiline());
    EXPECT_EQ(composer.text(), QString());
    // The clearing is reported exactly once, as an empty text, so the owner's copy does not keep
    // the message already sent.
    EXPECT_EQ(reported, QStringList{QString()});
    // The layout has changed at once, but its height is only reported after the frame.
    frame();
    EXPECT_EQ(heights.last(), 52);

    // A mail reply keeps its text until its owner passes a new one.
    ChatComposerState reply;
    reply.setClearAfterSend(false);
    reply.componentComplete();
    reply.fieldEdited(QStringLiteral("a\nb"), 3, 3);
    // The owner echoes the typed text, as a bound view would. The empty text passed at the end is
    // then a real change from the owner's last value.
    reply.setOwnerText(QStringLiteral("a\nb"));
    ASSERT_TRUE(reply.isMultiline());
    reply.send();
    // Here the layout goes back to one line although the kept text still holds a line break, so
    // the layout cannot be worked out from the text alone.
    EXPECT_FALSE(reply.isMultiline());
    EXPECT_EQ(reply.text(), QStringLiteral("a\nb"));
    reply.setOwnerText(QString());
    EXPECT_EQ(reply.text(), QString());
}

// The break goes in at the caret, not at the end, and both layout and height follow. Files make
// the box 32 taller: 104 without them, 136 with them.
TEST_F(ChatComposerStateTest, ShiftEnterBreaksTheLineAndReportsTheHeights)
{
    for (const bool withAttachments : {false, true}) {
        ChatComposerState state;
        QList<double> reportedHeights;
        QObject::connect(&state, &ChatComposerState::heightReported, &state,
                         [&](double height) { reportedHeights.append(height); });
        QSignalSpy focus(&state, &ChatComposerState::focusRequested);
        state.componentComplete();
        // The caret sits in the middle, hello|world. After the break it must stand at 6, just past
        // the new character and before "world".
        state.fieldEdited(QStringLiteral("helloworld"), 5, 5);
        if (withAttachments) {
            // An owner staging files in one line: 136 after the frame.
            state.setAttachments({attachment(QStringLiteral("f1"))});
            frame();
            EXPECT_EQ(reportedHeights, QList<double>{136});
            reportedHeights.clear();
            // Forcing one line queues a height report of its own. It is let out and dropped here
            // so that the list below holds only what Shift+Enter causes.
            state.setMultiline(false);
            frame();
            reportedHeights.clear();
        }
        ASSERT_FALSE(state.isMultiline());
        // The Enter key of the number pad arrives with KeypadModifier added, so the composer must
        // not compare the modifiers with Shift alone.
        EXPECT_TRUE(state.handleKey(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier));
        EXPECT_EQ(state.text(), QStringLiteral("hello\nworld"));
        EXPECT_EQ(state.selectionBase(), 6);
        EXPECT_EQ(state.selectionExtent(), 6);
        EXPECT_TRUE(state.isMultiline());
        frame();
        // Text and layout both change, yet the owner hears one height.
        EXPECT_EQ(reportedHeights, QList<double>{withAttachments ? 136.0 : 104.0});
        EXPECT_EQ(focus.count(), 1) << "the field keeps the focus";
    }
}

// Emptying the field undoes the multi-line layout, unless files are staged, since their chips
// still need the room.
TEST_F(ChatComposerStateTest, EmptyTextReturnsToOneLineOnlyWithoutAttachments)
{
    start();
    type(QStringLiteral("a\nb"));
    frame();
    heights.clear();
    type(QString());
    EXPECT_FALSE(composer.isMultiline());
    frame();
    EXPECT_EQ(heights, QList<double>{52});

    ChatComposerState staged;
    staged.setAttachments({attachment(QStringLiteral("f1"))});
    staged.componentComplete();
    ASSERT_TRUE(staged.isMultiline());
    // Types a character and deletes it again, so the field really goes from text to empty rather
    // than being empty throughout.
    staged.fieldEdited(QStringLiteral("x"), 1, 1);
    staged.fieldEdited(QString(), 0, 0);
    EXPECT_TRUE(staged.isMultiline());
    // A deferred step does nothing once the view is gone.
    QSignalSpy late(&staged, &ChatComposerState::heightReported);
    // The layout change queues a height report, and the view is hidden before the frame that would
    // deliver it.
    staged.setMultiline(false);
    staged.setShown(false);
    frame();
    EXPECT_EQ(late.count(), 0);
}

// The first number is the whole width, the second the width of the text in one line. Of 500, the
// row keeps 120 for itself and leaves 380, so 370 fits and 381 does not.
TEST_F(ChatComposerStateTest, OneLineWidthOutgrowingTheRoomSwitchesAfterTheFrame)
{
    start();
    type(QStringLiteral("long text"));
    composer.checkWidth(500, 370);
    frame();
    EXPECT_FALSE(composer.isMultiline()) << "380 of room";
    composer.checkWidth(500, 381);
    EXPECT_FALSE(composer.isMultiline()) << "only after the frame";
    frame();
    EXPECT_TRUE(composer.isMultiline());

    // Chips take 340 more.
    ChatComposerState chips;
    chips.componentComplete();
    chips.fieldEdited(QStringLiteral("text"), 4, 4);
    chips.setAttachments({attachment(QStringLiteral("f1"))});
    // Staging the file has already switched to several lines, so one line is restored before
    // measuring.
    chips.setMultiline(false);
    // With chips the room is 600 - 120 - 340 = 140, so a text of 141 is one too wide.
    chips.checkWidth(600, 141);
    frame();
    EXPECT_TRUE(chips.isMultiline());
}

// The composer cleans what the field hands it and sends the result back. Here U+2063 turns into a
// line break and U+2060 is dropped.
TEST_F(ChatComposerStateTest, EditsAreNormalisedKeepingTheCaretFromTheEnd)
{
    start();
    // An invisible separator becomes a line break; the caret stays 3 from the end.
    const QString pasted = QStringLiteral("ab") + QChar(0x2063) + QStringLiteral("cd\u2060ef");
    QSignalSpy replaced(&composer, &ChatComposerState::fieldReplaced);
    // The pasted text has 8 characters with the caret at 5. Cleaning leaves 7, so the caret moves
    // to 4, still 3 from the end. Counting from the start would push it off as soon as characters
    // before it vanish.
    composer.fieldEdited(pasted, int(pasted.size()) - 3, int(pasted.size()) - 3);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(composer.text(), QStringLiteral("ab\ncdef"));
    EXPECT_EQ(composer.selectionExtent(), int(composer.text().size()) - 3);
    EXPECT_EQ(reported.last(), QStringLiteral("ab\ncdef"));
    EXPECT_TRUE(composer.isMultiline());
}

// The return values matter most here: a key wrongly taken is lost to the field and the window, and
// one wrongly passed on is handled twice.
TEST_F(ChatComposerStateTest, EscapeClosesTheMenuElsePassesOn)
{
    start();
    EXPECT_FALSE(press(Qt::Key_Escape));
    composer.toggleMenu();
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(composer.menuShown());
    EXPECT_FALSE(press(Qt::Key_A));
    // Holding Enter down must not send again and again, so an auto-repeated press is not taken.
    EXPECT_FALSE(composer.handleKey(Qt::Key_Return, 0, true)) << "repeats pass on";

    // Control+V and Shift+Insert run the composer's paste, not the field's.
    clipboard.text = QStringLiteral("a");
    // Both shortcuts must be taken; otherwise the field would paste as well. Each adds one "a" at
    // the caret, which gives "aa".
    EXPECT_TRUE(press(Qt::Key_V, Qt::ControlModifier));
    EXPECT_TRUE(press(Qt::Key_Insert, Qt::ShiftModifier));
    EXPECT_EQ(composer.text(), QStringLiteral("aa"));
}

// Covers both ways in: values present before completion, and values the owner passes later while
// the user is typing.
TEST_F(ChatComposerStateTest, OwnerTextAndAttachmentsComeIntoTheComposer)
{
    start(QStringLiteral("draft\nline"));
    EXPECT_TRUE(composer.isMultiline()) << "a draft with a line break starts in several lines";
    EXPECT_EQ(composer.text(), QStringLiteral("draft\nline"));

    // The owner echoing what the field holds changes nothing; a new text replaces it.
    type(QStringLiteral("typed"));
    QSignalSpy replaced(&composer, &ChatComposerState::fieldReplaced);
    // An echo must not replace the field's text, because that would move the caret while the user
    // types.
    composer.setOwnerText(QStringLiteral("typed"));
    EXPECT_EQ(replaced.count(), 0);
    composer.setOwnerText(QStringLiteral("from the owner"));
    EXPECT_EQ(composer.text(), QStringLiteral("from the owner"));
    // The caret goes to the end of the new text, which is 14 characters long.
    EXPECT_EQ(composer.selectionExtent(), 14);
    heights.clear();
    composer.setOwnerText(QString());
    EXPECT_FALSE(composer.isMultiline());
    frame();
    // Several changes have been waiting for this frame, but a single height comes out, that of the
    // final one-line layout.
    EXPECT_EQ(heights, QList<double>{52});

    ChatComposerState withFiles;
    withFiles.setAttachments({attachment(QStringLiteral("f1"))});
    withFiles.componentComplete();
    EXPECT_TRUE(withFiles.isMultiline());
    EXPECT_EQ(withFiles.nominalHeight(), 136);
}

TEST_F(ChatComposerStateTest, ChipsShowNamesIconsAndRemoveThroughTheOwner)
{
    // The limit lies at 18 characters. The first name has 14 letters plus ".txt", 18 in all, and
    // stays whole. The second has 19, so its first 15 are kept and three dots added, which makes
    // 18 again.
    EXPECT_EQ(ChatComposerState::chipLabel(QStringLiteral("abcdefghijklmn.txt")),
              QStringLiteral("abcdefghijklmn.txt"));
    EXPECT_EQ(ChatComposerState::chipLabel(QStringLiteral("abcdefghijklmno.txt")),
              QStringLiteral("abcdefghijklmno..."));

    AiPromptAttachment picture =
        attachment(QStringLiteral("img_1"), QStringLiteral("a.png"), QStringLiteral("image"));
    // Only the first picture has bytes, so only it can show a thumbnail; the second falls back to
    // the image icon. A type without an icon of its own, such as "project", gets the paper clip.
    picture.bytes = QByteArray("PNG");
    const QList<AiPromptAttachment> staged{
        picture,
        attachment(QStringLiteral("img_2"), QStringLiteral("b.png"), QStringLiteral("image")),
        attachment(QStringLiteral("audio_1"), QStringLiteral("s.mp3"), QStringLiteral("audio")),
        attachment(QStringLiteral("x"), QStringLiteral("p"), QStringLiteral("project"))};
    start({}, staged);
    const QVariantList chips = composer.chips();
    ASSERT_EQ(chips.size(), 4);
    // A missing or misspelt field reads as an empty string, so the isEmpty check on a thumbnail
    // would not notice a renamed field. The startsWith check on the first chip would.
    const auto chip = [&](int i, const char *field) {
        return chips.at(i).toMap().value(QLatin1String(field)).toString();
    };
    EXPECT_EQ(chip(0, "key"), QStringLiteral("att_chip_img_1"));
    EXPECT_TRUE(chip(0, "thumbnail").startsWith(QLatin1String("data:image/png;base64,")));
    EXPECT_TRUE(chip(1, "thumbnail").isEmpty());
    EXPECT_TRUE(chip(1, "icon").endsWith(QLatin1String("image_2_outline.svg")));
    EXPECT_TRUE(chip(2, "icon").endsWith(QLatin1String("microphone_outline.svg")));
    EXPECT_TRUE(chip(3, "icon").endsWith(QLatin1String("attach_outline.svg")));

    QSignalSpy removed(&composer, &ChatComposerState::attachmentRemoved);
    // Takes the attachment's id, not the chip's key with its "att_chip_" prefix.
    composer.removeChip(QStringLiteral("audio_1"));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().first().value<AiPromptAttachment>().id, QStringLiteral("audio_1"));
    EXPECT_EQ(composer.chips().size(), 4) << "the chip goes when the owner passes the shorter list";
}

// Picking and dropping share the same rules: accepted files go to the owner in the order given,
// and refused ones raise a notice. Of the three files, the JSON one is refused.
TEST_F(ChatComposerStateTest, PickedAndDroppedFilesGoToTheOwnerInOrder)
{
    QTemporaryDir folder;
    QStringList paths;
    for (const char *name : {"a.png", "b.txt", "c.json"}) {
        // The file closes when each pass ends, so its one byte is on disk before the composer
        // looks at the path.
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        paths.append(file.fileName());
    }
    start();
    composer.toggleMenu();
    // Starts with an entry so that an empty list later proves the dialog was asked for with no
    // filter, rather than not asked for at all.
    QStringList offered{QStringLiteral("none yet")};
    // Stands in for the dialog and answers from inside the signal. The composer must therefore be
    // ready for the answer at the moment it asks.
    QObject::connect(&composer, &ChatComposerState::fileDialogRequested, &composer,
                     [&](const QStringList &extensions) {
                         offered = extensions;
                         QList<QUrl> chosen;
                         for (const QString &path : paths)
                             chosen.append(QUrl::fromLocalFile(path));
                         composer.answerFileDialog(chosen);
                     });
    QSignalSpy notices(&composer, &ChatComposerState::errorNoticeRequested);
    runTask(composer.pickFiles());
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(composer.menuShown());
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.at(0).type, QStringLiteral("image"));
    EXPECT_EQ(added.at(1).name, QStringLiteral("b.txt"));
    EXPECT_EQ(notices.count(), 1);
    // The composer makes room as soon as files are staged, although this owner has not passed any
    // attachments back.
    EXPECT_TRUE(composer.isMultiline());

    runTask(composer.pickImages());
    // Images are asked for with four extensions, where any file was asked for with none.
    EXPECT_EQ(offered.size(), 4);

    // Dropped files go the same way; a view that is gone stages nothing.
    added.clear();
    // Picking images ran the same three files through the dialog again, so the count is taken
    // afresh here.
    const qsizetype noticesBefore = notices.count();
    runTask(composer.dropFiles({QUrl::fromLocalFile(paths.at(1)), QUrl::fromLocalFile(paths.at(2)),
                                QUrl(QStringLiteral("https://example.org/x.txt"))}));
    // Of the three dropped items only the text file gets through. The JSON file and the web
    // address are left out, with one notice for the whole drop.
    ASSERT_EQ(added.size(), 1);
    // The attachment holds the plain local path, not the file URL that was dropped.
    EXPECT_EQ(added.first().url, paths.at(1));
    EXPECT_EQ(notices.count(), noticesBefore + 1);
    composer.setShown(false);
    runTask(composer.dropFiles({QUrl::fromLocalFile(paths.at(1))}));
    EXPECT_EQ(added.size(), 1);
}

} // namespace
} // namespace vesk::test
