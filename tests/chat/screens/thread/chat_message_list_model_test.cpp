// The list model: rows and their roles, the changes it reports when pages arrive, floating
// avatar anchors, reply quotes, jumps with their highlight, and the texts of others isolated.

#include "chat/screens/thread/chat_message_list_model.h"
#include "chat_thread_fixture.h"
#include "core/locale/bidi_text.h"
#include "core/locale/long_text.h"
#include "support/bidi_contained.h"
#include "support/run_task.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

const QDateTime noon(QDate(2025, 5, 3), QTime(12, 0));

// Messages "<prefix>0" … by u1 and u2 in turns of two, a minute apart.
QList<ChatMessageModel> page(const QString &prefix, int count, const QDateTime &start = noon)
{
    QList<ChatMessageModel> out;
    for (int i = 0; i < count; ++i)
        out.append(threadMessage(prefix + QString::number(i), (i / 2) % 2 ? "u2" : "u1",
                                 start.addSecs(60 * i)));
    return out;
}

class ChatMessageListModelTest : public ::testing::Test
{
protected:
    ChatMessageListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    void SetUp() override
    {
        model.setThreadKey(QStringLiteral("r1"));
        model.setCurrentUserId(QStringLiteral("me"));
    }

    QVariant role(int row, ChatMessageListModel::Role r) const
    {
        return model.data(model.index(row), r);
    }
    QStringList keys() const
    {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i)
            out.append(role(i, ChatMessageListModel::KeyRole).toString());
        return out;
    }
};

TEST_F(ChatMessageListModelTest, GroupsSeparatorsAndGapsAtMinuteAndDayEdges)
{
    ChatMessageModel localOwn = threadMessage("temp-9", QString(), noon.addSecs(180));
    localOwn.metadata = {{"local_outgoing", true}};
    ChatMessageModel missingTime =
        threadMessage("t", "u3", QDateTime(QDate(2025, 5, 5), QTime(9, 0)));
    missingTime.metadata = {{"timestamp_missing", true}};
    model.setMessages({
        threadMessage("a", "u1", QDateTime(QDate(2025, 5, 3), QTime(23, 59))),
        threadMessage("b", "u1", QDateTime(QDate(2025, 5, 4), QTime(0, 1))),
        threadMessage("c", "u1", QDateTime(QDate(2025, 5, 4), QTime(1, 1))),
        threadMessage("d", "me", QDateTime(QDate(2025, 5, 4), QTime(1, 2))),
        missingTime,
    });
    using R = ChatMessageListModel;
    struct Expect
    {
        bool separator;
        bool withPrev;
        bool withNext;
        int top;
        int bottom;
        bool own;
        QString time;
    };
    const Expect expected[] = {
        {true, false, false, 10, 10, false, "23:59"}, {true, false, true, 10, 2, false, "00:01"},
        {false, true, false, 2, 10, false, "01:01"},  {false, false, false, 10, 10, true, "01:02"},
        {false, false, false, 10, 10, false, ""},
    };
    ASSERT_EQ(model.rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(role(i, R::DateSeparatorRole).toBool(), expected[i].separator);
        EXPECT_EQ(role(i, R::GroupedWithPrevRole).toBool(), expected[i].withPrev);
        EXPECT_EQ(role(i, R::GroupedWithNextRole).toBool(), expected[i].withNext);
        EXPECT_EQ(role(i, R::TopGapRole).toInt(), expected[i].top);
        EXPECT_EQ(role(i, R::BottomGapRole).toInt(), expected[i].bottom);
        EXPECT_EQ(role(i, R::OwnRole).toBool(), expected[i].own);
        EXPECT_EQ(role(i, R::TimeTextRole).toString(), expected[i].time);
    }

    // The client's own unsent copy and the server's copy group as the user's own.
    model.setMessages({threadMessage("d", "me", noon), localOwn});
    EXPECT_TRUE(role(0, R::GroupedWithNextRole).toBool());
    EXPECT_TRUE(role(1, R::OwnRole).toBool());
}

TEST_F(ChatMessageListModelTest, OlderPageIsInsertedAboveWithoutAReset)
{
    model.setMessages(page("n", 10, noon.addSecs(3600)));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy prepended(&model, &ChatMessageListModel::prependedAtTop);
    QSignalSpy appended(&model, &ChatMessageListModel::appendedAtEnd);

    // The older page ends with u1, like the old first message: that row joins the page's last
    // group and loses its date separator. A message edited meanwhile changes too, read from
    // its new place; no other old row changes.
    QList<ChatMessageModel> newer = page("n", 10, noon.addSecs(3600));
    newer[5].body = QStringLiteral("edited");
    model.setMessages(page("o", 50) + newer);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 49);
    EXPECT_EQ(prepended.count(), 1);
    EXPECT_EQ(appended.count(), 0);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 50);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 50);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 55);
    EXPECT_EQ(changed.at(1).at(1).toModelIndex().row(), 55);
    EXPECT_FALSE(role(50, ChatMessageListModel::DateSeparatorRole).toBool());
    EXPECT_EQ(role(55, ChatMessageListModel::BodyRole).toString(), isolatedText("edited"));
    EXPECT_EQ(role(56, ChatMessageListModel::KeyRole).toString(), QStringLiteral("n6"));
    EXPECT_EQ(model.rowCount(), 60);
}

TEST_F(ChatMessageListModelTest, NewMessagesAtTheEndAndRemovalsChangeOnlyTheirRows)
{
    model.setMessages(page("m", 4));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy appended(&model, &ChatMessageListModel::appendedAtEnd);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    QList<ChatMessageModel> list = page("m", 4);
    list.append(threadMessage("x", "u9", noon.addSecs(600)));
    model.setMessages(list);
    list.append(threadMessage("y", "me", noon.addSecs(660)));
    model.setMessages(list);
    ASSERT_EQ(appended.count(), 2);
    EXPECT_FALSE(appended.at(0).at(0).toBool());
    EXPECT_TRUE(appended.at(1).at(0).toBool());

    // Deleted for everybody: its row goes.
    list[1].deletedForAllAt = noon;
    model.setMessages(list);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(keys(), (QStringList{"m0", "m2", "m3", "x", "y"}));
    // A reordered list is a new list for the view.
    std::swap(list[0], list[2]);
    model.setMessages(list);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowOfMessage("m0"), 1);
}

// New messages at the end of a thread get rows of their own while the rows on screen stay; the
// rows end as a thread built afresh from the whole list has them, whatever the new messages
// change of the older rows (the group of the last one, a quote that finds its message).
TEST_F(ChatMessageListModelTest, MessagesAppendedEndInTheRowsOfTheWholeThread)
{
    const auto reply = [](ChatMessageModel m, const QString &to) {
        m.replyToId = to;
        return m;
    };
    ChatMessageModel deleted = threadMessage("d", "u1", noon.addSecs(300));
    deleted.deletedForAllAt = noon;
    const QList<ChatMessageModel> start = page("m", 4);
    const struct
    {
        const char *name;
        QList<ChatMessageModel> before;
        QList<ChatMessageModel> added;
    } cases[] = {
        {"the same sender a minute later", start, {threadMessage("a", "u2", noon.addSecs(240))}},
        {"another sender", start, {threadMessage("a", "u9", noon.addSecs(240))}},
        {"the next day", start, {threadMessage("a", "u2", noon.addDays(1))}},
        {"a reply to an older message",
         start,
         {reply(threadMessage("a", "u9", noon.addSecs(240)), "m1")}},
        {"the message an older reply quotes",
         start + QList{reply(threadMessage("r", "u1", noon.addSecs(240)), "late")},
         {threadMessage("late", "u2", noon.addSecs(300))}},
        {"an id already in the thread", start, {threadMessage("m2", "u9", noon.addSecs(240))}},
        {"a message deleted for everybody", start, {deleted}},
        {"several, one replying to another",
         start,
         {threadMessage("a", "u9", noon.addSecs(240)),
          reply(threadMessage("b", "u1", noon.addSecs(300)), "a"),
          threadMessage("c", "u1", noon.addSecs(360))}},
    };
    const auto rowsOf = [](const ChatMessageListModel &m) {
        QStringList out;
        for (const ChatMessageRow &row : m.rows())
            out.append(QStringLiteral("%1 src%2 prev%3 next%4 day%5 quote%6:%7:%8 %9")
                           .arg(row.key)
                           .arg(row.source)
                           .arg(row.groupedWithPrev)
                           .arg(row.groupedWithNext)
                           .arg(row.dateSeparator)
                           .arg(row.hasQuote)
                           .arg(row.quoteText, row.quoteName, row.timeText));
        return out;
    };
    for (const auto &c : cases) {
        ChatMessageListModel grown;
        grown.setThreadKey(QStringLiteral("r1"));
        grown.setCurrentUserId(QStringLiteral("me"));
        grown.setMessages(c.before);
        QAbstractItemModelTester checked{&grown,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal};
        QSignalSpy resets(&grown, &QAbstractItemModel::modelReset);
        grown.setMessages(c.before + c.added);

        ChatMessageListModel whole;
        whole.setThreadKey(QStringLiteral("r1"));
        whole.setCurrentUserId(QStringLiteral("me"));
        whole.setMessages(c.before + c.added);
        EXPECT_EQ(rowsOf(grown), rowsOf(whole)) << c.name;
        EXPECT_EQ(resets.count(), 0) << c.name;
        for (int row = 0; row < whole.rowCount(); ++row)
            EXPECT_EQ(grown.rowOfMessage(whole.row(row).key), row) << c.name;
    }
}

TEST_F(ChatMessageListModelTest, ReplyQuotes)
{
    ChatMessageModel original = threadMessage("o", "u2");
    original.attachments = {threadAttachment("f", "a.pdf", ChatAttachmentKindModel::file),
                            threadAttachment("i", "b.png", ChatAttachmentKindModel::image)};
    ChatMessageModel deletedOriginal = threadMessage("g", "u2");
    deletedOriginal.deletedForAllAt = noon;

    const auto reply = [](const QString &id, const QString &to, const QString &preview,
                          const QJsonObject &metadata = {}) {
        ChatMessageModel m = threadMessage(id, "u1");
        m.replyToId = to;
        m.replyPreview = preview;
        m.metadata = metadata;
        return m;
    };
    const QJsonObject stored{
        {"reply_sender_name", "Sara"},
        {"reply_attachment",
         QJsonObject{{"id", "s"}, {"file_name", "pic.jpg"}, {"kind", "image"}}}};
    model.setMessages({
        original,
        deletedOriginal,
        reply("r1", "o", "preview"),
        reply("r2", "gone", "kept text", stored),
        reply("r3", "gone", QString(), stored),
        reply("r4", "g", "old text"),
        reply("r5", "o", QString()),
        reply("r6", "gone", "x", {{"reply_deleted", true}}),
        reply("r7", "gone", "y", {{"reply_attachment", "not an object"}}),
    });
    using R = ChatMessageListModel;
    const auto quote = [&](const char *id) {
        const int row = model.rowOfMessage(QString::fromLatin1(id));
        return std::tuple{role(row, R::HasQuoteRole).toBool(),
                          role(row, R::QuoteTextRole).toString(),
                          role(row, R::QuoteNameRole).toString(),
                          role(row, R::QuoteAttachmentRole).toMap().value("id").toString()};
    };
    // What others wrote is handed to the view isolated.
    EXPECT_EQ(quote("r1"),
              std::tuple(true, isolatedText("preview"), isolatedText("Name u2"), QString("i")));
    EXPECT_EQ(quote("r2"),
              std::tuple(true, isolatedText("kept text"), isolatedText("Sara"), QString("s")));
    EXPECT_FALSE(std::get<0>(quote("r3")));
    // The deleted original is not drawn but is still the host's: its quote says so.
    EXPECT_EQ(model.rowOfMessage("g"), -1);
    EXPECT_EQ(std::get<1>(quote("r4")), isolatedText("chat.deleted_message"));
    EXPECT_EQ(std::get<1>(quote("r5")), isolatedText(QString::fromUtf8("\U0001F5BC chat.photo")));
    EXPECT_EQ(std::get<1>(quote("r6")), isolatedText("chat.deleted_message"));
    EXPECT_EQ(quote("r7"), std::tuple(true, isolatedText("y"), QString(), QString()));
}

// A megabyte message among others: the bubble gets its beginning and is told there is more, the
// whole text stays one call away, a reply quoting it shows a line's worth, and the others are
// untouched.
TEST_F(ChatMessageListModelTest, ALongBodyIsDrawnFromItsBeginningAndKeptWhole)
{
    QList<ChatMessageModel> messages = page(QStringLiteral("m"), 50);
    ChatMessageModel huge = threadMessage("huge", "u2", noon.addSecs(3600));
    huge.body = QStringLiteral("line of a long message\n").repeated(50000);
    ChatMessageModel reply = threadMessage("reply", "u1", noon.addSecs(3660));
    reply.replyToId = QStringLiteral("huge");
    reply.replyPreview = huge.body;
    messages << huge << reply;
    model.setMessages(messages);
    ASSERT_EQ(model.rowCount(), 52);

    using R = ChatMessageListModel;
    const int row = model.rowOfMessage(QStringLiteral("huge"));
    // Shown isolated, as every body is.
    const QString shown = role(row, R::BodyRole).toString();
    EXPECT_EQ(shown, isolatedText(shownTextBeginning(huge.body)));
    EXPECT_LE(shownTextBeginning(huge.body).size(), kShownTextChars + 1);
    EXPECT_TRUE(huge.body.startsWith(shownTextBeginning(huge.body).chopped(1)));
    EXPECT_TRUE(role(row, R::BodyCutRole).toBool());
    EXPECT_EQ(model.wholeBody(QStringLiteral("huge")), huge.body);
    // 300 characters and the ellipsis, in their isolates.
    EXPECT_LE(role(model.rowOfMessage(QStringLiteral("reply")), R::QuoteTextRole).toString().size(),
              303);

    const int normal = model.rowOfMessage(QStringLiteral("m3"));
    EXPECT_EQ(role(normal, R::BodyRole).toString(), isolatedText(messages.at(3).body));
    EXPECT_FALSE(role(normal, R::BodyCutRole).toBool());
    EXPECT_TRUE(model.wholeBody(QStringLiteral("nobody")).isEmpty());
}

// A card's texts in the metadata (a task's title, its status and badge, an AI conversation's
// title) are another member's words, shown isolated as the body is; the rest stays as sent.
TEST_F(ChatMessageListModelTest, TheMetadataTextsABubbleShowsAreIsolated)
{
    ChatMessageModel card = threadMessage("card", "u2", noon);
    for (const char *key : {"task_title", "status_text", "badge_text", "ai_title"})
        card.metadata.insert(QLatin1String(key), hostileBidiText());
    card.metadata.insert(QStringLiteral("task_id"), QStringLiteral("t\u202E1"));
    model.setMessages({card});
    const QVariantMap metadata = role(0, ChatMessageListModel::MetadataRole).toMap();
    for (const char *key : {"task_title", "status_text", "badge_text", "ai_title"}) {
        const QString shown = metadata.value(QLatin1String(key)).toString();
        EXPECT_TRUE(firstStrongIsolated(shown)) << key << ": " << qPrintable(shown);
    }
    // An identifier is not shown, and must stay the one the server gave.
    EXPECT_EQ(metadata.value(QStringLiteral("task_id")).toString(), QStringLiteral("t\u202E1"));
}

TEST_F(ChatMessageListModelTest, FloatingAvatarAnchorsHideTheRowAvatarTheyStandFor)
{
    // u1 u1 u2 u2 u1 u1 u2 u2 me me
    QList<ChatMessageModel> list = page("m", 8);
    list.append(threadMessage("me1", "me", noon.addSecs(600)));
    list.append(threadMessage("me2", "me", noon.addSecs(660)));
    model.setMessages(list);
    using R = ChatMessageListModel;
    EXPECT_EQ(model.groupStartRow(7), 6);
    EXPECT_EQ(model.groupStartRow(0), 0);

    // Rows 2..4 on screen: the lowest peer group on screen is u1's rows 4..5; no own row on
    // screen, so the own side takes its newest group end.
    QSignalSpy anchors(&model, &ChatMessageListModel::anchorsChanged);
    model.updateAnchors(2, 4);
    EXPECT_EQ(model.peerAnchorKey(), QStringLiteral("m5"));
    EXPECT_EQ(model.ownAnchorKey(), QStringLiteral("me2"));
    EXPECT_FALSE(role(5, R::ShowAvatarRole).toBool());
    EXPECT_TRUE(role(3, R::ShowAvatarRole).toBool());
    EXPECT_FALSE(role(2, R::ShowAvatarRole).toBool()); // not the end of its group
    EXPECT_FALSE(role(9, R::ShowAvatarRole).toBool());
    model.updateAnchors(2, 4);
    EXPECT_EQ(anchors.count(), 1);

    model.updateAnchors(-1, -1);
    EXPECT_EQ(model.peerAnchorKey(), QStringLiteral("m7"));
    EXPECT_TRUE(role(5, R::ShowAvatarRole).toBool());

    // A system line has nobody beside it and is nobody's anchor.
    ChatMessageModel line = threadMessage("sys", QString(), noon.addSecs(700));
    line.messageType = ChatMessageTypeModel::system;
    list.append(line);
    model.setMessages(list);
    model.updateAnchors(10, 10);
    EXPECT_EQ(model.peerAnchorKey(), QStringLiteral("m7"));
    EXPECT_FALSE(role(10, R::ShowAvatarRole).toBool());
}

TEST_F(ChatMessageListModelTest, JumpLoadsOlderPagesThenHighlightsForOneAndAHalfSeconds)
{
    // The room holds three older pages before the loaded one.
    int pagesLoaded = 0;
    QList<ChatMessageModel> room = page("p3-", 50) + page("p2-", 50) + page("p1-", 50);
    model.setMessages(page("now", 50));
    model.setLoadOlder([&]() -> QCoro::Task<> {
        if (pagesLoaded < 3) {
            ++pagesLoaded;
            const QList<ChatMessageModel> older = room.mid(150 - 50 * pagesLoaded, 50);
            model.setMessages(older + model.messages());
        }
        co_return;
    });
    QSignalSpy jumps(&model, &ChatMessageListModel::jumpRequested);
    runTask(model.jumpTo(QStringLiteral("p3-7")));
    EXPECT_EQ(pagesLoaded, 3);
    ASSERT_EQ(jumps.count(), 1);
    EXPECT_EQ(jumps.at(0).at(0).toInt(), 7);
    const int generation = jumps.at(0).at(1).toInt();

    model.jumpReached(generation, QStringLiteral("p3-7"));
    EXPECT_EQ(model.highlightedMessageId(), QStringLiteral("p3-7"));
    QTest::qWait(ChatMessageListModel::kHighlightMs - 300);
    EXPECT_EQ(model.highlightedMessageId(), QStringLiteral("p3-7"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.highlightedMessageId().isEmpty(); }, 1000));

    // A message older than everything stops when nothing older comes.
    runTask(model.jumpTo(QStringLiteral("missing")));
    EXPECT_EQ(jumps.count(), 1);
    // A stale jump no longer highlights.
    model.jumpReached(generation, QStringLiteral("p3-7"));
    EXPECT_TRUE(model.highlightedMessageId().isEmpty());
}

TEST_F(ChatMessageListModelTest, NewerJumpOrThreadChangeCancelsAJumpThatWaits)
{
    model.setMessages(page("now", 5));
    std::function<void()> release;
    model.setLoadOlder([&]() -> QCoro::Task<> {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(20);
        co_await timer;
        model.setMessages(page("old", 5, noon.addDays(-1)) + model.messages());
    });
    QSignalSpy jumps(&model, &ChatMessageListModel::jumpRequested);
    auto first = model.jumpTo(QStringLiteral("old1"));
    runTask(model.jumpTo(QStringLiteral("now1")));
    runTask(std::move(first));
    ASSERT_EQ(jumps.count(), 1);
    EXPECT_EQ(jumps.at(0).at(2).toString(), QStringLiteral("now1"));

    auto waiting = model.jumpTo(QStringLiteral("older-than-all"));
    QSignalSpy resets(&model, &ChatMessageListModel::threadReset);
    model.setThreadKey(QStringLiteral("r2"));
    runTask(std::move(waiting));
    EXPECT_EQ(jumps.count(), 1);
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(ChatMessageListModelTest, AvatarsAndGeometry)
{
    model.setCurrentUser(QStringLiteral("Me Myself"), QStringLiteral("/me.png"));
    model.setMessages({threadMessage("a", "u2"), threadMessage("b", "me")});
    using R = ChatMessageListModel;
    EXPECT_EQ(role(0, R::AvatarSeedRole).toString(), QStringLiteral("u2"));
    // A task card seeds by the sender on both sides, not by the signed-in user's name.
    EXPECT_EQ(role(1, R::CardAvatarSeedRole).toString(), QStringLiteral("me"));
    model.setOneToOneRoomId(QStringLiteral("r1"));
    EXPECT_EQ(role(0, R::AvatarSeedRole).toString(), QStringLiteral("r1"));
    EXPECT_EQ(role(1, R::AvatarSeedRole).toString(), QStringLiteral("me"));
    EXPECT_EQ(role(0, R::CardAvatarSeedRole).toString(), QStringLiteral("r1"));
    EXPECT_EQ(role(1, R::CardAvatarSeedRole).toString(), QStringLiteral("r1"));
    EXPECT_EQ(role(1, R::AvatarNameRole).toString(), QStringLiteral("Me Myself"));
    EXPECT_EQ(role(1, R::AvatarUrlRole).toString(), QStringLiteral("/me.png"));

    QSignalSpy geometry(&model, &ChatMessageListModel::geometryChanged);
    model.setListWidth(599);
    EXPECT_TRUE(model.narrow());
    EXPECT_FALSE(model.hasLeftSlot(true));
    model.setListWidth(599);
    model.setListWidth(600);
    EXPECT_FALSE(model.narrow());
    EXPECT_EQ(geometry.count(), 2);
}

} // namespace
} // namespace vesk::test
