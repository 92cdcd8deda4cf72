// What the mail screens work out without a server: the row's derived values, the menu and the
// toolbar, label picking, body links, the thread as chat messages, the reply's body and files,
// and the route's requests.

#include "mail/screens/letter_actions.h"
#include "mail/screens/letter_row_data.h"
#include "mail/screens/letter_thread.h"
#include "mail/screens/mail_route_requests.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Plain values go into the rule functions and their results are compared exactly, with no event
// loop or server. The builders derive names, times and file addresses from a short id or name, so
// a test sets just the fields its rule depends on and can predict the rest, such as "Sender 3" for
// id "3". Most tests pass a summary, a stored letter or both, and check which of the two wins.
// MailRouteRequests keeps state between calls, so the order of the calls in its test is part of
// what is tested.
LetterPerson person(const QString &id, const QString &name)
{
    LetterPerson made;
    made.id = id;
    made.displayName = name;
    made.initial = name.left(1);
    return made;
}

LetterRecord letterRecord(const QString &id, const QString &body = {},
                          std::optional<QString> parent = {})
{
    LetterRecord record;
    record.id = id;
    record.body = body;
    record.parentId = std::move(parent);
    record.sender = person(QStringLiteral("u-") + id, QStringLiteral("Sender ") + id);
    // The id doubles as minutes after 10:00, so id "3" is sent at 10:03 and rising ids are also in
    // time order. An id that is not a number converts to 0 and gets 10:00.
    record.sentAt = QDateTime(QDate(2026, 5, 1), QTime(10, 0)).addSecs(id.toInt() * 60);
    return record;
}

// The values are positional and must follow the field order of LetterAttachment. Without a type
// the attachment has an empty content type, which leaves its kind to be told from the name.
LetterAttachment attachment(const QString &name, const QString &type = {})
{
    return {QStringLiteral("f-") + name, name, type, QStringLiteral("/media/") + name, 10};
}

TEST(LetterRowData, CountersComeFromTheSummaryUntilTheLetterIsStored)
{
    LetterSummary summary;
    summary.id = QStringLiteral("1");
    // The thread count includes the letter itself, so 1 means no replies and the 3 set below means
    // two.
    summary.threadCount = 1;
    EXPECT_EQ(letterRowData(summary, std::nullopt, std::nullopt, false).replyCount, 0);
    summary.threadCount = 3;
    summary.attachmentCount = 4;
    const LetterRowData plain = letterRowData(summary, std::nullopt, std::nullopt, false);
    EXPECT_EQ(plain.replyCount, 2);
    EXPECT_EQ(plain.attachmentCount, 4);

    // Stored: the letter and two replies, whether or not the thread lists the letter itself.
    LetterDetail detail;
    detail.letter = letterRecord(QStringLiteral("1"), QStringLiteral("<p>root</p>"));
    // One file here, two on the first reply and one on the newest make the 4 expected below. When
    // the thread lists the letter too, its file must not be counted again, which would give 5.
    detail.letter.attachments = {attachment(QStringLiteral("a.pdf"))};
    LetterRecord first = letterRecord(QStringLiteral("2"), QStringLiteral("<p>first</p>"));
    first.attachments = {attachment(QStringLiteral("b.png")), attachment(QStringLiteral("c.png"))};
    // The run of spaces and the paragraph break must each become a single space in the preview.
    // The markup has no space between the two paragraphs, so merely dropping the tags would give
    // "newestreply".
    LetterRecord newest =
        letterRecord(QStringLiteral("3"), QStringLiteral("<p>the   newest</p><p>reply</p>"));
    newest.attachments = {attachment(QStringLiteral("d.txt"))};
    for (const bool listsLetter : {false, true}) {
        // The thread is built afresh in each pass, so the letter put in front in the second pass
        // is there just once. That pass has three entries and must still count two replies.
        detail.thread = {first, newest};
        if (listsLetter)
            detail.thread.prepend(detail.letter);
        const LetterRowData stored = letterRowData(summary, detail, std::nullopt, false);
        EXPECT_EQ(stored.replyCount, 2) << listsLetter;
        EXPECT_EQ(stored.attachmentCount, 4) << listsLetter;
        EXPECT_EQ(stored.previewText, QStringLiteral("the newest reply"));
        EXPECT_EQ(stored.previewPerson.displayName, QStringLiteral("Sender 3"));
    }
}

// A stored letter is read for the row as soon as the mailbox opens, before the network answers:
// one nested 50,000 deep once crashed every start.
TEST(LetterRowData, ADeeplyNestedStoredLetterPreviewsItsText)
{
    LetterSummary summary;
    summary.id = QStringLiteral("1");
    LetterDetail detail;
    // The tags are never closed, so the text sits at the deepest level and the markup ends without
    // unwinding it.
    detail.letter = letterRecord(QStringLiteral("1"),
                                 QStringLiteral("<div>").repeated(50000) + QStringLiteral("deep"));
    EXPECT_EQ(letterRowData(summary, detail, std::nullopt, false).previewText,
              QStringLiteral("deep"));
}

TEST(LetterRowData, TheOwnLetterWithoutSenderShowsTheUser)
{
    LetterSummary summary;
    summary.isOwn = true;
    // The counterparty is filled in although the letter is the user's own: if ownership were
    // ignored, the sender would come out as Peer.
    summary.counterparty = person(QStringLiteral("p"), QStringLiteral("Peer"));
    // The leading spaces matter: the initial has to come from the trimmed name, giving "M" and not
    // a space.
    const MailCurrentUser me{QStringLiteral("me"), QStringLiteral("  Mina"), QStringLiteral("")};
    const std::optional<LetterPerson> sender = resolveLetterSender(summary, std::nullopt, me, true);
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->id, QStringLiteral("me"));
    EXPECT_EQ(sender->initial, QStringLiteral("M"));
    // A user with an id but no name still gets a sender, with the Arabic question mark as the
    // initial.
    EXPECT_EQ(
        resolveLetterSender(summary, std::nullopt, MailCurrentUser{QStringLiteral("me")}, true)
            ->initial,
        QStringLiteral("؟"));
    // Somebody else's letter in the inbox: the counterparty; without one, no sender at all.
    summary.isOwn = false;
    EXPECT_EQ(resolveLetterSender(summary, std::nullopt, me, false)->displayName,
              QStringLiteral("Peer"));
    // A blank counterparty counts as none: the result is an empty optional, not a person without
    // id and name.
    summary.counterparty = {};
    EXPECT_FALSE(resolveLetterSender(summary, std::nullopt, me, false));
}

TEST(LetterRowData, PeopleAreListedOnceAndTheRestCounted)
{
    LetterSummary summary;
    summary.sender = person(QStringLiteral("1"), QStringLiteral("A"));
    // An id decides who is the same person even when the names differ, and the first entry met is
    // kept, so the row shows "A" and not "A again". People without an id are compared by their
    // trimmed name.
    summary.recipients = {person(QStringLiteral("1"), QStringLiteral("A again")),
                          person(QString(), QStringLiteral(" Named ")),
                          person(QString(), QStringLiteral("Named")), person(QString(), QString())};
    for (int i = 2; i <= 7; ++i)
        summary.participants.append(person(QString::number(i), QStringLiteral("P%1").arg(i)));
    // These two recipients are known by number only. They join the 8 people listed, and the 3 that
    // the row does not hide are taken off: 8 + 2 - 3 = 7.
    summary.recipientExtra = 2;
    const LetterRowData row = letterRowData(summary, std::nullopt, std::nullopt, false);
    // A, Named and P2 … P7: the repeated id and the repeated name count once, the blank none.
    ASSERT_EQ(row.people.size(), 8);
    EXPECT_EQ(row.people.first().displayName, QStringLiteral("A"));
    EXPECT_EQ(row.hiddenPeople, 8 + 2 - 3);
}

// The sources are filled in from the weakest to the strongest, and none is cleared again, so each
// check proves that the newly set one wins over those before it: the letter's own label, then the
// recipient entry's, then the summary's.
TEST(LetterRowData, TheLabelFallsBackOnTheStoredLetter)
{
    LetterSummary summary;
    LetterDetail detail;
    detail.letter.myLabel = QStringLiteral("own");
    EXPECT_EQ(letterRowLabel(summary, detail), QStringLiteral("own"));
    detail.letter.myRecipient = LetterMyRecipient{};
    detail.letter.myRecipient->label = QStringLiteral("mine");
    EXPECT_EQ(letterRowLabel(summary, detail), QStringLiteral("mine"));
    summary.label = QStringLiteral("summary");
    EXPECT_EQ(letterRowLabel(summary, detail), QStringLiteral("summary"));
}

TEST(LetterActionsMenu, RecipientEntriesNeedAKnownRecipient)
{
    LetterSummary summary;
    summary.isOwn = true;
    // The names are kept in menu order, so the comparisons below check the order of the entries as
    // well as their presence.
    const auto actions = [](const QList<LetterActionEntry> &entries) {
        QStringList names;
        for (const LetterActionEntry &entry : entries)
            names << entry.action;
        return names;
    };
    // Being the user's own letter is not enough for the read and archive entries: they act on a
    // recipient entry, and neither the summary nor a stored letter names one here.
    EXPECT_EQ(actions(letterMenuEntries(summary, std::nullopt)),
              (QStringList{"forward", "label", "print", "viewers"}));
    EXPECT_FALSE(letterRecipientEntry(summary, std::nullopt));

    // Once opened (stored) with the user among the recipients, asking for a paraf.
    LetterRecord cached;
    cached.myRecipient = LetterMyRecipient{QStringLiteral("r9")};
    cached.myRecipient->needsParaf = true;
    EXPECT_EQ(actions(letterMenuEntries(summary, cached)),
              (QStringList{"paraf", "forward", "label", "print", "viewers", "read", "archive"}));
    EXPECT_EQ(letterRecipientEntry(summary, cached), QStringLiteral("r9"));

    // The summary's own recipient id takes precedence over the stored "r9". The read and archived
    // flags turn the last two entries into their opposites, and paraf is gone because the summary
    // does not ask for one.
    summary.recipientId = QStringLiteral("r1");
    summary.isRead = true;
    summary.isArchived = true;
    const QList<LetterActionEntry> entries = letterMenuEntries(summary, std::nullopt);
    EXPECT_EQ(actions(entries),
              (QStringList{"forward", "label", "print", "viewers", "unread", "unarchive"}));
    EXPECT_EQ(entries.last().section, 2);
    EXPECT_EQ(entries.last().icon, QStringLiteral("assets/icons/common/unarchive_outline.svg"));
    EXPECT_EQ(letterRecipientEntry(summary, cached), QStringLiteral("r1"));
}

TEST(LetterToolbar, EntriesFollowTheRecipientAndTheRunningWork)
{
    LetterRecord sent;
    sent.canLabel = true;
    const auto shown = [](const QList<LetterActionEntry> &entries) {
        QStringList names;
        for (const LetterActionEntry &entry : entries)
            names << entry.action + (entry.enabled ? QString() : QStringLiteral("(off)"));
        return names;
    };
    EXPECT_EQ(shown(letterToolbarEntries(sent, false, false)),
              (QStringList{"forward", "label", "print", "viewers"}));

    // Labelling is not allowed on this letter, so the label entry is left out altogether, whereas
    // a running action merely disables entries. Nothing here marks the letter as read, yet the
    // toolbar offers "unread", unlike the menu, which follows the summary's read flag.
    LetterRecord received;
    received.myRecipient = LetterMyRecipient{QStringLiteral("r")};
    received.myRecipient->needsParaf = true;
    received.myRecipient->isArchived = true;
    // The first flag stands for a running action: it disables forward and whatever changes the
    // letter, while print and viewers stay usable. The second stands for printing and disables
    // print alone.
    EXPECT_EQ(shown(letterToolbarEntries(received, true, false)),
              (QStringList{"paraf(off)", "forward(off)", "print", "viewers", "unread(off)",
                           "unarchive(off)"}));
    EXPECT_EQ(shown(letterToolbarEntries(received, false, true)),
              (QStringList{"paraf", "forward", "print(off)", "viewers", "unread", "unarchive"}));
}

TEST(LetterLabels, PickingSendsTheNameAndTheCurrentOneRemovesIt)
{
    const QString urgent = QStringLiteral("فوری");
    // The result has three meanings: an empty string removes the label, a name sets it, and no
    // value at all means the key is unknown and nothing should be sent. The picker works with keys
    // such as "urgent", while the letter holds the label's name.
    EXPECT_EQ(pickedLabelValue(QStringLiteral("urgent"), urgent), QString());
    EXPECT_EQ(pickedLabelValue(QStringLiteral("urgent"), QString()), urgent);
    EXPECT_FALSE(pickedLabelValue(QStringLiteral("nope"), urgent));
    EXPECT_EQ(selectedLabelKeys(urgent), QStringList{QStringLiteral("urgent")});
    // A label that matches no known name serves as its own key, so it still counts as selected.
    EXPECT_EQ(selectedLabelKeys(QStringLiteral("custom")), QStringList{QStringLiteral("custom")});
    EXPECT_TRUE(selectedLabelKeys(QString()).isEmpty());

    // The view's chip: the user's own label, else the letter's (an empty own label included
    // for the picker's start).
    LetterRecord letter;
    letter.myLabel = urgent;
    // The recipient entry exists but its label is empty, which is where the two functions part:
    // the chip falls through to the letter's label, while the picker starts with nothing selected.
    letter.myRecipient = LetterMyRecipient{};
    EXPECT_EQ(letterCurrentLabel(letter), urgent);
    EXPECT_EQ(letterLabelToEdit(letter), QString());
}

TEST(LetterThread, RepliesBecomeChatMessagesWithoutTheLetter)
{
    LetterDetail detail;
    detail.letter = letterRecord(QStringLiteral("1"), QStringLiteral("<p>Root <b>text</b></p>"));
    LetterRecord reply = letterRecord(QStringLiteral("2"), QStringLiteral("<p>Hi<br>there</p>"),
                                      QStringLiteral("1"));
    reply.isOwn = true;
    // The content type is too general to tell the kind, so the upper-case extension has to make
    // this an image.
    reply.attachments = {attachment(QStringLiteral("scan.JPG"), "application/octet-stream")};
    LetterRecord undated =
        letterRecord(QStringLiteral("3"), QStringLiteral("<p>late</p>"), QStringLiteral("9"));
    undated.sentAt.reset();
    // The thread lists the letter as its first entry. It must be dropped before numbering, so that
    // the replies get 1 and 2, yet it is still found as the parent that the first reply quotes.
    detail.thread = {detail.letter, reply, undated};

    const QList<ChatMessageModel> messages = threadToChatMessages(detail);
    ASSERT_EQ(messages.size(), 2);
    const ChatMessageModel &first = messages.at(0);
    EXPECT_EQ(first.id, QStringLiteral("2"));
    EXPECT_EQ(first.roomId, QStringLiteral("letter_1"));
    EXPECT_EQ(first.seq, 1);
    EXPECT_EQ(first.body, QStringLiteral("Hi\nthere"));
    EXPECT_EQ(first.replyToId, QStringLiteral("1"));
    EXPECT_EQ(first.replyPreview, QStringLiteral("Root text"));
    EXPECT_EQ(first.metadata.value("reply_sender_name").toString(), QStringLiteral("Sender 1"));
    EXPECT_TRUE(first.metadata.value("local_outgoing").toBool());
    // The default of true makes a missing key fail the check: the flag has to be written as false,
    // not left out. The same goes for the timestamp flag below.
    EXPECT_FALSE(first.metadata.value("can_delete").toBool(true));
    EXPECT_FALSE(first.metadata.value("timestamp_missing").toBool(true));
    ASSERT_EQ(first.attachments.size(), 1);
    EXPECT_EQ(first.attachments.first().kind, ChatAttachmentKindModel::image);

    // A parent outside the thread quotes nothing; no time means the epoch and a flag.
    const ChatMessageModel &second = messages.at(1);
    EXPECT_EQ(second.seq, 2);
    EXPECT_EQ(second.replyPreview, QString());
    EXPECT_TRUE(second.metadata.value("reply_sender_name").isNull());
    EXPECT_TRUE(second.metadata.value("timestamp_missing").toBool());
    EXPECT_EQ(second.createdAt.toMSecsSinceEpoch(), 0);

    // The stored thread without the letter itself numbers the replies the same way.
    detail.thread.removeFirst();
    EXPECT_EQ(threadToChatMessages(detail).first().seq, 1);
    detail.thread.clear();
    EXPECT_TRUE(threadToChatMessages(detail).isEmpty());
}

TEST(LetterThread, AttachmentKindsByContentTypeThenExtension)
{
    // A telling content type decides first, and an empty or general one leaves it to the extension
    // in any case of letters. A name without a dot, "heic", is itself taken as the extension.
    const struct
    {
        const char *name;
        const char *type;
        ChatAttachmentKindModel kind;
    } cases[] = {
        {"photo.JPG", "application/octet-stream", ChatAttachmentKindModel::image},
        {"clip", "video/mp4", ChatAttachmentKindModel::video},
        {"voice.m4a", "", ChatAttachmentKindModel::audio},
        {"notes.txt", "text/plain", ChatAttachmentKindModel::file},
        {"heic", "", ChatAttachmentKindModel::image},
        {"archive.tar.gz", "application/gzip", ChatAttachmentKindModel::file},
    };
    for (const auto &c : cases) {
        const ChatAttachmentModel model = chatAttachmentFromLetterAttachment(
            attachment(QString::fromUtf8(c.name), QString::fromUtf8(c.type)));
        EXPECT_EQ(model.kind, c.kind) << c.name;
        EXPECT_EQ(model.fileUrl, model.downloadUrl);
        EXPECT_EQ(model.fileName, QString::fromUtf8(c.name));
    }
}

TEST(LetterReply, TheTypedTextNeverBecomesMarkup)
{
    // The text is escaped first and its line break then becomes a tag of its own; the other way
    // round, the break would be escaped too. Quotes and the slash are escaped as well.
    EXPECT_EQ(replyBodyHtml(QStringLiteral("<img src=x onerror=\"a()\">\n'b' & c/d")),
              QStringLiteral("<p>&lt;img src=x onerror=&quot;a()&quot;&gt;<br>&#39;b&#39; &amp; "
                             "c&#47;d</p>"));
    const LetterSendRequest request =
        letterReplyRequest(QStringLiteral("ok"), QStringLiteral("7"), {});
    EXPECT_EQ(request.mode, LetterComposeModeModel::reply);
    EXPECT_EQ(request.parentId, QStringLiteral("7"));
    EXPECT_TRUE(request.subject.isEmpty());
    EXPECT_TRUE(request.recipientIds.isEmpty());
    EXPECT_FALSE(request.needsParaf);
}

TEST(LetterReply, StagedFilesAreReadOrRefused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    // Closing writes the buffered bytes out, so the size read from disk below is 5.
    file.close();

    // Each staged file takes another route: bytes in memory, a base64 data address that is
    // decoded, and a path on disk. The last keeps its path, and its size is looked up from the
    // file.
    const std::optional<QList<LetterDraftAttachment>> drafts = replyDraftAttachments(
        {{QStringLiteral("mem.bin"), QByteArray("abc"), {}},
         {QStringLiteral("pasted.png"), std::nullopt,
          QStringLiteral("data:image/png;base64,") + QByteArray("png!").toBase64()},
         {QStringLiteral("doc.txt"), std::nullopt, path}});
    ASSERT_TRUE(drafts);
    ASSERT_EQ(drafts->size(), 3);
    EXPECT_EQ(drafts->at(0).size, 3);
    EXPECT_EQ(drafts->at(1).bytes, QByteArray("png!"));
    EXPECT_EQ(drafts->at(2).path, path);
    EXPECT_EQ(drafts->at(2).size, 5);

    // These are refused: a data address that is not base64, an entry with neither bytes nor
    // address, and a path with no file behind it. The result is then no list at all, which differs
    // from an empty list.
    for (const StagedReplyFile &bad :
         {StagedReplyFile{QStringLiteral("t"), std::nullopt, QStringLiteral("data:text/plain,hi")},
          StagedReplyFile{QStringLiteral("n"), std::nullopt, QString()},
          StagedReplyFile{QStringLiteral("gone"), std::nullopt, folder.filePath("missing")}})
        EXPECT_FALSE(replyDraftAttachments({bad})) << bad.name.toStdString();
}

TEST(MailRouteRequests, EachRequestIsServedOncePerRoute)
{
    MailRouteRequests route;
    // A route naming letter A: opened once, not again on a rebuild with the same route.
    EXPECT_EQ(route.handle(QStringLiteral("A"), false).openLetter, QStringLiteral("A"));
    EXPECT_FALSE(route.handle(QStringLiteral("A"), false).openLetter);
    // While A is open a route for B opens B.
    EXPECT_EQ(route.handle(QStringLiteral("B"), false).openLetter, QStringLiteral("B"));
    // Closing with a route letter leaves the route and forgets the letter.
    EXPECT_TRUE(route.letterClosed(QStringLiteral("B")));
    // Because the letter is forgotten on closing, the same route can open B again in the next
    // check.
    EXPECT_FALSE(route.lastRouteLetterId());
    EXPECT_EQ(route.handle(QStringLiteral("B"), false).openLetter, QStringLiteral("B"));
    // A letter opened from a row (no route letter) leaves the route alone.
    EXPECT_FALSE(route.letterClosed(std::nullopt));

    // Compose once; again only after the route stopped asking.
    EXPECT_TRUE(route.handle(std::nullopt, true).openComposer);
    EXPECT_FALSE(route.handle(std::nullopt, true).openComposer);
    // This call without the request is what rearms the composer. Without it, the call below would
    // still count as the request already served.
    EXPECT_FALSE(route.handle(std::nullopt, false).openComposer);
    // One route can ask for both at once, and neither request holds back the other.
    const MailRouteRequests::Steps both = route.handle(QStringLiteral("C"), true);
    EXPECT_TRUE(both.openComposer);
    EXPECT_EQ(both.openLetter, QStringLiteral("C"));
}

} // namespace
} // namespace vesk
