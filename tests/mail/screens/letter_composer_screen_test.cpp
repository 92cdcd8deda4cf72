// The composer's screen side: the member picker's rules, the body editor over a document of
// its own, the chosen files, the label pick, and a whole letter written, sent and forwarded
// through the composer against the stand-in backend.

#include "../mail_notifiers_fixture.h"

#include "mail/data/mail_labels.h"
#include "mail/screens/inline_attachment_embed.h"
#include "mail/screens/mail_screens.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace vesk::test {
namespace {

LetterPerson person(const char *id, const QString &name, const QString &role = {})
{
    LetterPerson p;
    p.id = QString::fromLatin1(id);
    p.displayName = name;
    p.role = role;
    return p;
}

// Keeps the order of the list, so comparing the result checks the order of the people as well as
// who is there.
QStringList namesOf(const QList<LetterPerson> &people)
{
    QStringList names;
    for (const LetterPerson &p : people)
        names.append(p.displayName);
    return names;
}

// Omid has no role, which lets the filter meet an empty one. The order matters too: a later test
// reads the row at index 2 and expects id 3.
const QList<LetterPerson> kPeople{person("1", "Reza Ahmadi", "Designer"),
                                  person("2", QStringLiteral("مریم کریمی"), "Manager"),
                                  person("3", "Omid", "")};

TEST(LetterMemberPicker, FiltersByNameOrRole)
{
    struct Case
    {
        const char *query;
        QStringList shown;
    };
    // The query is trimmed and matched without regard to case, so " REZA " finds Reza Ahmadi and a
    // query of blanks behaves like an empty one, showing everybody. "manag" occurs in no name; it
    // finds its person through the role Manager.
    const QList<Case> cases{
        {"", {"Reza Ahmadi", QStringLiteral("مریم کریمی"), "Omid"}},
        {"   ", {"Reza Ahmadi", QStringLiteral("مریم کریمی"), "Omid"}},
        {" REZA ", {"Reza Ahmadi"}},
        {"manag", {QStringLiteral("مریم کریمی")}},
        {"مریم", {QStringLiteral("مریم کریمی")}},
        {"nobody", {}},
    };
    // The queries are narrow literals with Persian among them, so they have to be decoded as
    // UTF-8; Latin-1 would garble them and match nobody.
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(filterLetterMembers(kPeople, QString::fromUtf8(c.query))), c.shown)
            << c.query;
}

TEST(LetterMemberPicker, SkeletonEmptyStateAndMarks)
{
    LetterMemberPickerModel picker;
    picker.setLoading(true);
    EXPECT_TRUE(picker.showsSkeleton());
    // The list is empty at this point as well, but loading takes precedence: "nobody here" must
    // not flash up before the answer has arrived.
    EXPECT_FALSE(picker.showsEmptyState());
    picker.setLoading(false);
    EXPECT_FALSE(picker.showsSkeleton());
    EXPECT_TRUE(picker.showsEmptyState());

    picker.setMemberList(kPeople);
    EXPECT_FALSE(picker.showsEmptyState());
    // The empty state covers two situations: no members at all, as above, and members of whom none
    // match the query.
    picker.setQuery(QStringLiteral("nobody"));
    EXPECT_TRUE(picker.showsEmptyState());
    EXPECT_TRUE(picker.rows().isEmpty());
    // Clearing the query brings the rows back; the check on row 2 further down depends on it.
    picker.setQuery(QString());

    // A tap flips the mark at once and still reports the person.
    picker.setSelected({QStringLiteral("1")});
    QSignalSpy picked(&picker, &LetterMemberPickerModel::picked);
    picker.toggle(QStringLiteral("1"));
    EXPECT_FALSE(picker.isChecked(QStringLiteral("1")));
    // An assertion that stops the test, because first() on an empty spy would be invalid.
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().toMap().value("id"), "1");
    picker.toggle(QStringLiteral("3"));
    EXPECT_TRUE(picker.rows().at(2).toMap().value("checked").toBool());

    // The owner's new list replaces the marks, also those the taps made.
    picker.setSelected({QVariantMap{{"id", "2"}}});
    // Marks can be set from plain ids, as before, or from maps with an "id" entry, as here. Person
    // 3, ticked by a tap a moment ago, loses the mark because the new selection is not merged with
    // the old one.
    EXPECT_FALSE(picker.isChecked(QStringLiteral("3")));
    EXPECT_TRUE(picker.isChecked(QStringLiteral("2")));
}

// Pairs an editor with a document that the tests can also change behind its back. The document is
// declared first, so it is destroyed after the editor that points to it.
class LetterBodyEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { editor.setDocument(&document); }

    // Inserts through a fresh cursor, which knows nothing of formats chosen in the editor. A
    // pending format can therefore only reach the text if the editor reacts to the document's
    // change. The caret is then moved behind the new text, since nothing else here would do it.
    void type(const QString &text)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(editor.selectionStart());
        cursor.insertText(text);
        editor.select(cursor.position(), cursor.position());
    }
    void selectAll() { editor.select(0, document.characterCount() - 1); }

    QTextDocument document;
    LetterBodyEditor editor;
};

TEST_F(LetterBodyEditorTest, OnlyWhiteSpaceIsAnEmptyBody)
{
    // The last case spans several blocks, so emptiness is judged over the whole document and not
    // by its first paragraph.
    for (const QString &text : {QString(), QStringLiteral("   "), QStringLiteral("\n \n\t\n")}) {
        document.setPlainText(text);
        EXPECT_EQ(editor.bodyHtml(), QString()) << text.toStdString();
    }
    document.setPlainText(QStringLiteral("سلام\nدوم"));
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p>سلام</p><p>دوم</p>"));
}

TEST_F(LetterBodyEditorTest, InlineFormatsToggleOnTheSelection)
{
    document.setPlainText(QStringLiteral("abc def"));
    editor.select(0, 3);
    for (const char *format : {"bold", "italic", "underline", "strike"}) {
        editor.toggleFormat(QString::fromLatin1(format));
        EXPECT_TRUE(editor.isFormatActive(QString::fromLatin1(format))) << format;
    }
    // The string also fixes the nesting: b outside, then i, u and s.
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p><b><i><u><s>abc</s></u></i></b> def</p>"));
    for (const char *format : {"italic", "underline", "strike"})
        editor.toggleFormat(QString::fromLatin1(format));
    // Twice on the same selection takes it off again.
    editor.toggleFormat(QStringLiteral("bold"));
    EXPECT_FALSE(editor.isFormatActive(QStringLiteral("bold")));
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p>abc def</p>"));

    // A partly bold selection is not bold: the toggle makes all of it bold.
    editor.select(0, 3);
    editor.toggleFormat(QStringLiteral("bold"));
    // Widens the selection from "abc" to all seven characters, of which only the first three are
    // bold.
    editor.select(0, 7);
    EXPECT_FALSE(editor.isFormatActive(QStringLiteral("bold")));
    editor.toggleFormat(QStringLiteral("bold"));
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p><b>abc def</b></p>"));
}

TEST_F(LetterBodyEditorTest, AFormatChosenAtTheCaretGoesOntoTheNextText)
{
    document.setPlainText(QStringLiteral("ab "));
    // Position 3 is the end of "ab ", and equal ends mean a caret with no selection.
    editor.select(3, 3);
    editor.toggleFormat(QStringLiteral("bold"));
    EXPECT_TRUE(editor.isFormatActive(QStringLiteral("bold")));
    // The chosen format is only remembered: until text arrives, no empty b element may show up in
    // the body.
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p>ab </p>"));
    type(QStringLiteral("cd"));
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p>ab <b>cd</b></p>"));
}

TEST_F(LetterBodyEditorTest, ListsAndQuotesAreBlockFormats)
{
    document.setPlainText(QStringLiteral("one\ntwo\nthree"));
    // Positions count the line break as one character: "one" is 0 to 3, "two" is 4 to 7 and
    // "three" starts at 8. The selection therefore covers exactly the first two blocks.
    editor.select(0, 7);
    editor.toggleFormat(QStringLiteral("numbered"));
    EXPECT_TRUE(editor.isFormatActive(QStringLiteral("numbered")));
    EXPECT_FALSE(editor.isFormatActive(QStringLiteral("bullets")));
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<ol><li>one</li><li>two</li></ol><p>three</p>"));

    // Bullets while numbered: the same list becomes bulleted.
    editor.toggleFormat(QStringLiteral("bullets"));
    EXPECT_TRUE(editor.isFormatActive(QStringLiteral("bullets")));
    EXPECT_FALSE(editor.isFormatActive(QStringLiteral("numbered")));
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<ul><li>one</li><li>two</li></ul><p>three</p>"));
    // Toggling the active list kind dissolves the list, and its items become paragraphs again.
    editor.toggleFormat(QStringLiteral("bullets"));
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p>one</p><p>two</p><p>three</p>"));

    // A bare caret inside "three" is enough, because a quote applies to the whole block.
    editor.select(9, 9);
    editor.toggleFormat(QStringLiteral("quote"));
    EXPECT_TRUE(editor.isFormatActive(QStringLiteral("quote")));
    EXPECT_EQ(editor.bodyHtml(),
              QStringLiteral("<p>one</p><p>two</p><blockquote><p>three</p></blockquote>"));
    editor.toggleFormat(QStringLiteral("quote"));
    EXPECT_FALSE(editor.isFormatActive(QStringLiteral("quote")));
}

TEST_F(LetterBodyEditorTest, LinksTakeOnlyAddressesALetterMayCarry)
{
    struct Case
    {
        const char *address;
        bool accepted;
    };
    // Accepted are https, mailto and a path from the root. "//evil.example" also starts with a
    // slash but names another host, so checking the first character alone would let it through. An
    // address with neither scheme nor leading slash is refused as well.
    const QList<Case> cases{
        {"https://example.com/a", true}, {"/docs/a", true},       {"mailto:a@b.c", true},
        {"//evil.example", false},       {"javascript:x", false}, {"file:///etc/passwd", false},
        {"example.com", false},
    };
    for (const Case &c : cases) {
        // Resets the text each round, so that a link accepted in one case cannot make the next one
        // pass.
        document.setPlainText(QStringLiteral("see this"));
        editor.select(4, 8);
        // The return value, the active format and the HTML must agree: a refused address leaves
        // the text exactly as it was.
        EXPECT_EQ(editor.insertLink(QString::fromLatin1(c.address)), c.accepted) << c.address;
        EXPECT_EQ(editor.isFormatActive(QStringLiteral("link")), c.accepted) << c.address;
        if (c.accepted)
            EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p>see <a href=\"") +
                                             QString::fromLatin1(c.address) +
                                             QStringLiteral("\">this</a></p>"));
        else
            EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p>see this</p>")) << c.address;
    }
}

TEST_F(LetterBodyEditorTest, MentionsGoInAtTheCaretAndComeOutEverywhere)
{
    document.setPlainText(QStringLiteral("Hi  and"));
    // The caret sits between the two spaces of "Hi  and".
    editor.select(3, 3);
    QSignalSpy moved(&editor, &LetterBodyEditor::cursorRequested);
    editor.insertMention(QStringLiteral("رضا"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Hi @رضا  and"));
    ASSERT_EQ(moved.count(), 1);
    // The mention is the at sign, three letters and a trailing space, five characters in all, so
    // the caret goes from 3 to 8, ready for further typing.
    EXPECT_EQ(moved.first().first().toInt(), 8);
    // A caret beyond the text is pulled back into it.
    editor.select(500, 500);
    editor.insertMention(QStringLiteral("رضا"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Hi @رضا  and@رضا "));

    // Both occurrences go, but only the at sign and the name. The space that came with each
    // mention stays, hence three spaces after "Hi" and one at the end.
    editor.removeMention(QStringLiteral("رضا"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Hi   and "));
}

TEST_F(LetterBodyEditorTest, LoadingHtmlReplacesTheBodyQuietly)
{
    document.setPlainText(QStringLiteral("old"));
    // The spies start after the old text is set, so they count only what loading does.
    QSignalSpy edits(&editor, &LetterBodyEditor::edited);
    QSignalSpy moved(&editor, &LetterBodyEditor::cursorRequested);
    const QString html = QStringLiteral("<p><b>a</b> <a href=\"https://x.test\">l</a></p>"
                                        "<ul><li>x</li></ul><blockquote><p>q</p></blockquote>");
    editor.loadHtml(html);
    // Loading must not look like typing, or whoever listens for edits would write the same body
    // back. The caret still has to be reported, because its old position belonged to the old text.
    EXPECT_EQ(edits.count(), 0);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.first().first().toInt(), 0);
    EXPECT_EQ(editor.selectionStart(), 0);
    // The loaded body stands at the editor's line spacing, which never reaches the letter.
    EXPECT_EQ(editor.bodyHtml(), html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        EXPECT_EQ(block.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
        // With a proportional height the value is a percentage: 180 means 1.8 times the normal
        // line.
        EXPECT_EQ(block.blockFormat().lineHeight(), 180);
    }
}

TEST_F(LetterBodyEditorTest, EmbeddedImagesShowTheHint)
{
    editor.setEmbedHint(QStringLiteral("An attached file sits here"));
    document.setTextWidth(400);
    editor.loadHtml(
        QStringLiteral("<p><img src=\"alone.png\"></p><p>a <img src=\"inline.png\"> b</p>"));
    // The test creates no such picture files, so an image found under these names is one that was
    // put into the document as a placeholder.
    const QImage alone =
        document.resource(QTextDocument::ImageResource, QUrl("alone.png")).value<QImage>();
    const QImage inlined =
        document.resource(QTextDocument::ImageResource, QUrl("inline.png")).value<QImage>();
    ASSERT_FALSE(alone.isNull());
    ASSERT_FALSE(inlined.isNull());
    // Alone on its line it takes the line; among text only its own width.
    EXPECT_EQ(alone.width(), 400);
    EXPECT_LT(inlined.width(), 400);
    EXPECT_LE(alone.height(), 2 * InlineAttachmentEmbedBuilder::kLineHeight);
    // The letter carries no image.
    EXPECT_EQ(editor.bodyHtml(), QStringLiteral("<p><br></p><p>a  b</p>"));
}

TEST(LetterComposerChoices, FilesAreNamedByTheirFileNameAndCheckedForSize)
{
    TempHome home;
    QDir().mkpath(home.filePath("deep/folder"));
    QFile small(home.filePath("deep/folder/report.pdf"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write("pdf");
    small.close();
    QFile large(home.filePath("large.bin"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused. Resizing gets there
    // without writing the content.
    ASSERT_TRUE(large.resize(LetterSendRequest::kMaxAttachmentBytes + 1));
    large.close();

    const LetterDraftFiles chosen = letterDraftFiles(
        {QUrl::fromLocalFile(small.fileName()), QUrl::fromLocalFile(large.fileName())});
    // A file that is too large is left out and counted, while the rest of the pick is kept.
    ASSERT_EQ(chosen.files.size(), 1);
    EXPECT_EQ(chosen.files.first().name, QStringLiteral("report.pdf"));
    EXPECT_EQ(chosen.files.first().path, small.fileName());
    EXPECT_EQ(chosen.files.first().size, 3);
    EXPECT_EQ(chosen.tooLarge, 1);
    EXPECT_FALSE(chosen.unavailable);

    // One file that cannot be read: none of this pick is taken.
    const LetterDraftFiles broken = letterDraftFiles(
        {QUrl::fromLocalFile(small.fileName()), QUrl::fromLocalFile(home.filePath("gone"))});
    // Unlike an oversized file, an unreadable one voids the pick, including the good report beside
    // it.
    EXPECT_TRUE(broken.unavailable);
    EXPECT_TRUE(broken.files.isEmpty());
}

TEST(LetterComposerChoices, PickingTheChosenLabelRemovesIt)
{
    const QString urgent = mailLabels().first().title;
    const QString second = mailLabels().at(1).title;
    struct Case
    {
        QString key;
        QString current;
        QString after;
    };
    // The key is a label's id, while the current and resulting values are titles. Picking the
    // second label sets it, picking it again clears it, and picking it over another one replaces
    // that. An unknown key falls back to the first label.
    const QList<Case> cases{
        {mailLabels().at(1).id, QString(), second},
        {mailLabels().at(1).id, second, QString()},
        {mailLabels().at(1).id, urgent, second},
        {QStringLiteral("unknown"), QString(), urgent},
    };
    for (const Case &c : cases)
        EXPECT_EQ(composerLabelAfterPick(c.key, c.current), c.after) << c.key.toStdString();
}

// Builds the screens on top of the notifiers, cache and backend of the base fixture. They hold
// bare pointers into it, so they must be made after it and gone before it.
class LetterComposerScreenTest : public MailNotifiersTest
{
protected:
    void SetUp() override
    {
        MailNotifiersTest::SetUp();
        MailScreenServices made;
        made.notifiers = notifiers.get();
        made.planStatus = &planStatus;
        made.cache = &cache;
        // Reads the member variable at each call, so a test can switch workspaces by assigning it
        // and then calling shellChanged().
        made.currentWorkspace = [this]() -> std::optional<MailWorkspaceAccess> {
            return MailWorkspaceAccess{workspace, true};
        };
        made.toast = [this](const QString &text, int) { toasts.append(text); };
        screens = std::make_unique<MailScreens>(made);
    }
    void TearDown() override
    {
        // Released before the base tears down the objects these screens point to.
        screens.reset();
        MailNotifiersTest::TearDown();
    }

    // Returns only once the members have loaded, because memberNamed() searches that list and
    // would find nobody before.
    LetterComposerModel *open(const QString &mode = QStringLiteral("create"),
                              const QString &letter = {})
    {
        LetterComposerModel *model = screens->newComposer(own(), mode, letter, {}, {}, &owner);
        EXPECT_TRUE(waitUntil([&] { return !model->membersLoading(); }));
        return model;
    }

    QVariantMap memberNamed(LetterComposerModel *model, const QString &name)
    {
        for (const QVariant &member : model->members())
            if (member.toMap().value("displayName") == name)
                return member.toMap();
        // Records the failure without stopping the test; the caller goes on with an empty map.
        ADD_FAILURE() << "no member " << name.toStdString();
        return {};
    }

    QString workspace = own();
    QStringList toasts;
    QObject owner;
    std::unique_ptr<MailScreens> screens;
};

// The forwarded letter's subject and sender are other people's text: the reference box gets
// them isolated, with their direction controls as codes, as the letter view shows them.
TEST_F(LetterComposerScreenTest, TheForwardedSubjectAndSenderAreHandedOutIsolated)
{
    // Calls newComposer() directly, because open() passes an empty subject and sender.
    LetterComposerModel *model =
        screens->newComposer(own(), QStringLiteral("forward"), QStringLiteral("7"),
                             QStringLiteral("Report\u202E"), QStringLiteral("Eve\u202E"), &owner);
    // U+202E forces the text after it to run right to left. It comes out spelled as [U+202E], and
    // the isolate pair U+2068 and U+2069 keeps the title from reordering what surrounds it.
    EXPECT_EQ(model->property("letterSubject").toString(),
              QStringLiteral("\u2068Report[U+202E]\u2069"));
    EXPECT_EQ(model->property("letterSender").toString(),
              QStringLiteral("\u2068Eve[U+202E]\u2069"));
    // The texts are there without waiting; this only lets the member load finish before the
    // fixture goes away.
    EXPECT_TRUE(waitUntil([&] { return !model->membersLoading(); }));
}

TEST_F(LetterComposerScreenTest, MentionsFollowTheBodyAndAPickAgainTakesThemOut)
{
    LetterComposerModel *model = open();
    QTextDocument document;
    model->editor()->setDocument(&document);
    const QVariantMap reza = memberNamed(model, QStringLiteral("رضا احمدی"));
    model->editor()->loadHtml(QStringLiteral("<p>سلام </p>"));
    // Four letters and a space put the caret at 5, the end of the text.
    model->editor()->select(5, 5);
    model->toggleMention(reza);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("سلام @رضا احمدی "));
    EXPECT_EQ(model->mentionedUsers().size(), 1);
    // The notifier's state has to follow the editor, since it holds the draft.
    EXPECT_EQ(model->notifier()->state().bodyHtml, QStringLiteral("<p>سلام @رضا احمدی </p>"));

    model->toggleMention(reza);
    // Two spaces remain: the typed one and the one the mention brought along.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("سلام  "));
    EXPECT_TRUE(model->mentionedUsers().isEmpty());

    // Recipients toggle the same way, without touching the body.
    model->toggleRecipient(reza);
    model->toggleRecipient(reza);
    EXPECT_TRUE(model->recipients().isEmpty());
}

TEST_F(LetterComposerScreenTest, TheDraftOutlivesTheDialogAndCloseRules)
{
    LetterComposerModel *first = open();
    EXPECT_TRUE(first->canCloseFromOutside());
    first->setSubject(QStringLiteral("  "));
    // Two blanks already count as content, which blocks closing from outside, but they give the AI
    // nothing to work with.
    EXPECT_TRUE(first->hasContent());
    EXPECT_FALSE(first->canGenerate());
    EXPECT_FALSE(first->canCloseFromOutside());
    first->pickLabel(QStringLiteral("urgent"));
    first->setNeedsParaf(true);
    QSignalSpy closed(first, &LetterComposerModel::closeRequested);
    first->close();
    EXPECT_EQ(closed.count(), 1);
    // Deleting the model shows that the draft lives outside it; the next composer must find
    // subject, label and paraf again.
    delete first;

    LetterComposerModel *again = open();
    EXPECT_EQ(again->subject(), QStringLiteral("  "));
    EXPECT_EQ(again->labelKey(), QStringLiteral("urgent"));
    EXPECT_TRUE(again->needsParaf());
    // A forward starts empty even though a draft for a new letter is waiting.
    EXPECT_FALSE(open(QStringLiteral("forward"), QStringLiteral("7"))->hasContent());

    // A workspace switch closes the composer after the frame and empties the draft.
    QSignalSpy switched(again, &LetterComposerModel::closeRequested);
    workspace = member();
    screens->shellChanged();
    EXPECT_FALSE(again->hasContent());
    // The draft is emptied at once, but the close request is only queued, so it arrives when
    // wait() runs the event loop.
    EXPECT_EQ(switched.count(), 0);
    ASSERT_TRUE(switched.wait(1000));
}

TEST_F(LetterComposerScreenTest, APersianLetterIsWrittenSentAndForwarded)
{
    LetterComposerModel *model = open();
    QTextDocument document;
    model->editor()->setDocument(&document);
    QSignalSpy closed(model, &LetterComposerModel::closeRequested);

    model->setSubject(QStringLiteral("گزارش ماهانه"));
    model->toggleRecipient(memberNamed(model, QStringLiteral("کاربر نمونه")));
    model->pickLabel(mailLabels().at(2).id);
    model->setNeedsParaf(true);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("با سلام\nمورد اول\nمورد دوم\n"));
    // The first line has seven characters, so 0 to 7 is exactly that line.
    model->editor()->select(0, 7);
    model->editor()->toggleFormat(QStringLiteral("bold"));
    // The second line starts at 8 and the third at 17. Ending at 20 only reaches into the third,
    // yet it becomes a whole list item.
    model->editor()->select(8, 20);
    model->editor()->toggleFormat(QStringLiteral("bullets"));
    // The character count includes the closing block separator, so one less is the last caret
    // position, here the empty fourth line. The mention thus gets a paragraph of its own.
    model->editor()->select(document.characterCount() - 1, document.characterCount() - 1);
    model->toggleMention(memberNamed(model, QStringLiteral("مریم کریمی")));

    QFile first(home.filePath("گزارش.pdf"));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write(QByteArray(200000, 'p'));
    first.close();
    QFile second(home.filePath("جدول.csv"));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write("a,b");
    second.close();
    model->addFiles(
        {QUrl::fromLocalFile(first.fileName()), QUrl::fromLocalFile(second.fileName())});
    ASSERT_EQ(model->attachments().size(), 2);
    // 200000 bytes read as 0.2, that is megabytes with one decimal.
    EXPECT_EQ(model->attachments().at(0).toMap().value("sizeText"), "0.2");

    // Taken before sending, because a successful send empties the draft; the stored letter is
    // compared with this copy.
    const QString body = model->notifier()->state().bodyHtml;
    EXPECT_EQ(body, QStringLiteral("<p><b>با سلام</b></p><ul><li>مورد اول</li><li>مورد دوم</li>"
                                   "</ul><p>@مریم کریمی </p>"));

    QStringList captions;
    // Gathers the caption at each state change during the send, so the first and last entries show
    // where the progress begins and ends.
    QObject::connect(model, &LetterComposerModel::stateChanged, model, [&] {
        if (model->isSending())
            captions.append(model->progressCaption());
    });
    const std::optional<QString> id = runTask(model->sendTask());
    ASSERT_TRUE(id);
    ASSERT_EQ(closed.count(), 1);
    // The close request carries the new letter's id, the same one the task returns.
    EXPECT_EQ(closed.first().first().toString(), *id);
    EXPECT_EQ(toasts.last(), QStringLiteral("mail.sent_success"));
    EXPECT_EQ(captions.first(), QStringLiteral("loading.checking_recipients"));
    EXPECT_EQ(captions.last(), QStringLiteral("loading.registering"));
    EXPECT_FALSE(model->hasContent());

    // In the recipient's inbox, as written.
    const LetterDetail letter = runTask(repository->getLetter(own(), *id));
    EXPECT_EQ(letter.letter.subject, QStringLiteral("گزارش ماهانه"));
    EXPECT_EQ(letter.letter.body, body);
    QStringList names;
    for (const auto &file : letter.letter.attachments)
        names.append(file.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("گزارش.pdf"), QStringLiteral("جدول.csv")}));
    const LetterListResponse inbox = runTask(
        repository->fetchFolderLetters(own(), MailboxQuery{LetterFolderModel::inbox, {}, {}}));
    ASSERT_FALSE(inbox.letters.isEmpty());
    EXPECT_EQ(inbox.letters.first().id, *id);
    // Looks at the raw record for what the letter view does not show above. The label was picked
    // by id but is stored by title.
    const QJsonObject *stored = store().letter(*id, own());
    EXPECT_EQ(stored->value("sender_label").toString(), mailLabels().at(2).title);
    EXPECT_TRUE(
        stored->value("recipients").toArray().at(0).toObject().value("needs_paraf").toBool());
    EXPECT_EQ(stored->value("mentioned_user_ids").toArray().size(), 1);

    // Forward it with a note.
    LetterComposerModel *forward = open(QStringLiteral("forward"), *id);
    forward->setForwardNote(QStringLiteral("لطفاً بررسی شود."));
    forward->toggleRecipient(memberNamed(forward, QStringLiteral("رضا احمدی")));
    const std::optional<QString> forwarded = runTask(forward->sendTask());
    ASSERT_TRUE(forwarded);
    const QJsonObject *copy = store().letter(*forwarded, own());
    ASSERT_TRUE(copy);
    // Only a note and a recipient were given: the subject and both files come from the original
    // letter, and the note stands ahead of the body.
    EXPECT_EQ(copy->value("subject").toString(), QStringLiteral("گزارش ماهانه"));
    EXPECT_TRUE(copy->value("body").toString().startsWith(QStringLiteral("لطفاً بررسی شود.")));
    EXPECT_EQ(copy->value("attachments").toArray().size(), 2);
}

TEST_F(LetterComposerScreenTest, AnAiDraftReplacesTheBodyInTheEditor)
{
    LetterComposerModel *model = open();
    QTextDocument document;
    model->editor()->setDocument(&document);
    // With nothing written yet the request ends in a toast asking for input.
    runTask(model->generateWithAiTask());
    EXPECT_EQ(toasts.last(), QStringLiteral("mail.ai_input_required"));

    model->setSubject(QStringLiteral("جلسه"));
    QTextCursor(&document).insertText(QStringLiteral("متن قبلی"));
    // Read after the subject and text are in, so that only the writes of the generation count.
    const int revision = model->notifier()->revision();
    runTask(model->generateWithAiTask());
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("جلسه")));
    // The pending draft must be consumed once it is in the editor, or it could be put in again
    // over later typing.
    EXPECT_FALSE(model->notifier()->state().pendingAiHtml);
    EXPECT_EQ(model->notifier()->state().bodyHtml, model->editor()->bodyHtml());
    // Putting the draft in the editor wrote nothing more than applying it.
    EXPECT_EQ(model->notifier()->revision(), revision + 1);
}

} // namespace
} // namespace vesk::test
