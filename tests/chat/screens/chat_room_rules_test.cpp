// The message rules of the open room: visibility, seen marks, splitting for sending, and the
// local removal of a deleted message.

#include "chat/screens/room/chat_room_rules.h"

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

using namespace ChatRoomRules;

// The message built here passes the visibility rule as it stands: it has a non-blank body and a
// sender. Each test then changes only what it is about. The status is left at its default, which
// the seen test relies on being sent.
ChatMessageModel message(const QString &id, qint64 seq,
                         const QString &senderId = QStringLiteral("u"))
{
    ChatMessageModel m;
    m.id = id;
    m.seq = seq;
    m.body = QStringLiteral("text");
    if (!senderId.isEmpty()) {
        ChatUserModel sender;
        sender.id = senderId;
        // The name is derived from the id, so a test can tell whose name was copied: "reza" gives
        // "Name of reza".
        sender.displayNameText = QStringLiteral("Name of ") + senderId;
        m.sender = sender;
    }
    return m;
}

TEST(ChatRoomRulesTest, VisibleMessages)
{
    struct Case
    {
        const char *name;
        std::function<void(ChatMessageModel &)> change;
        bool visible;
    };
    const Case cases[] = {
        {"text", [](ChatMessageModel &) {}, true},
        {"deleted for all",
         [](ChatMessageModel &m) { m.deletedForAllAt = QDateTime::currentDateTimeUtc(); }, false},
        {"blank", [](ChatMessageModel &m) { m.body = QStringLiteral("  \n"); }, false},
        {"blank with attachment",
         [](ChatMessageModel &m) {
             // The body is emptied first, so the attachment alone has to keep the message visible.
             // Without it this would be the "blank" row, which is hidden.
             m.body.clear();
             m.attachments.append(ChatAttachmentModel());
         },
         true},
        {"blank with poll",
         [](ChatMessageModel &m) {
             m.body.clear();
             m.poll = ChatPollModel();
         },
         true},
        {"blank system",
         [](ChatMessageModel &m) {
             m.body.clear();
             m.messageType = ChatMessageTypeModel::system;
         },
         true},
        {"blank without sender",
         [](ChatMessageModel &m) {
             m.body.clear();
             // With no text left, the missing sender alone keeps the message visible, so code that
             // draws visible messages has to cope with an unset sender.
             m.sender.reset();
         },
         true},
    };
    for (const Case &row : cases) {
        // A fresh message for each row keeps one row's change out of the next.
        ChatMessageModel m = message(QStringLiteral("m"), 1);
        row.change(m);
        EXPECT_EQ(isVisibleMessage(m), row.visible) << row.name;
    }
}

TEST(ChatRoomRulesTest, SplitCountsCodePointsAndNeverCutsAPair)
{
    const QString emoji = QStringLiteral("😀"); // two UTF-16 units, one code point
    struct Case
    {
        const char *name;
        QString text;
        // Lengths are in code points, not in the UTF-16 units that QString::size() counts.
        QList<qsizetype> pieceCodePoints;
    };
    // A piece holds at most 4096 code points, so 9000 letters give 4096 + 4096 + 808. In "emoji at
    // the cut", 4095 letters and one emoji fill the first piece with 4096 code points, though that
    // is 4097 UTF-16 units, and the second emoji goes alone into the next. Empty text gives no
    // piece at all, not one empty piece.
    const Case cases[] = {
        {"empty", QString(), {}},
        {"exactly one piece", QString(4096, QLatin1Char('a')), {4096}},
        {"9000 plain", QString(9000, QLatin1Char('a')), {4096, 4096, 808}},
        {"emoji at the cut", QString(4095, QLatin1Char('a')) + emoji + emoji, {4096, 1}},
        {"all emoji", emoji.repeated(4097), {4096, 1}},
    };
    for (const Case &row : cases) {
        const QStringList pieces = splitForSending(row.text);
        // The loop below uses one index for both lists, so a differing count has to stop the test
        // before it reads past the end.
        ASSERT_EQ(pieces.size(), row.pieceCodePoints.size()) << row.name;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces.at(i).toUcs4().size(), row.pieceCodePoints.at(i)) << row.name;
            // A piece ending in a high surrogate would leave the other half of the character to
            // open the next piece, and neither half is valid alone.
            EXPECT_FALSE(pieces.at(i).back().isHighSurrogate()) << row.name;
        }
        // Joined without a separator, the pieces must give back the exact text, so splitting may
        // not trim or drop anything.
        EXPECT_EQ(pieces.join(QString()), row.text) << row.name;
    }
}

TEST(ChatRoomRulesTest, DeletedMessageLeavesItsRepliesMarked)
{
    ChatMessageModel original = message(QStringLiteral("a"), 1, QStringLiteral("reza"));
    ChatMessageModel reply = message(QStringLiteral("b"), 2);
    reply.replyToId = QStringLiteral("a");
    reply.replyPreview = QStringLiteral("quoted");
    const QList<ChatMessageModel> list{original, reply, message(QStringLiteral("c"), 3)};

    const QList<ChatMessageModel> after =
        removeDeletedMessage(list, QStringLiteral("a"), QStringLiteral("User"));
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.at(0).id, QStringLiteral("b"));
    EXPECT_TRUE(after.at(0).metadata.value(QStringLiteral("reply_deleted")).toBool());
    // The name comes from the removed message itself, so it has to be read before that message
    // leaves the list. The "User" passed in does not appear, since this sender has a name.
    EXPECT_EQ(after.at(0).metadata.value(QStringLiteral("reply_sender_name")).toString(),
              QStringLiteral("Name of reza"));
    EXPECT_TRUE(after.at(0).replyPreview.isEmpty());
    // A message that replies to nothing stays equal in every compared field; it only moves from
    // index 2 to 1.
    EXPECT_EQ(after.at(1), list.at(2));

    // An id no longer shown removes nothing, but replies to it are still marked, without a name.
    const QList<ChatMessageModel> unknown = removeDeletedMessage(
        after.mid(0, 1) + QList{reply}, QStringLiteral("a"), QStringLiteral("User"));
    ASSERT_EQ(unknown.size(), 2);
    EXPECT_TRUE(unknown.at(1).metadata.value(QStringLiteral("reply_deleted")).toBool());
    EXPECT_FALSE(unknown.at(1).metadata.contains(QStringLiteral("reply_sender_name")));
}

TEST(ChatRoomRulesTest, SeenMarksOnlyTheUsersOwnMessagesUpToTheSeq)
{
    // The rows sit around the limit of 40: own messages below, at and above it, and one of the
    // peer's exactly at it. The limit is inclusive, so own 39 and 40 change while own 41 and the
    // peer's 40 do not.
    const QList<ChatMessageModel> list{message(QStringLiteral("1"), 39, QStringLiteral("me")),
                                       message(QStringLiteral("2"), 40, QStringLiteral("peer")),
                                       message(QStringLiteral("3"), 40, QStringLiteral("me")),
                                       message(QStringLiteral("4"), 41, QStringLiteral("me"))};
    const QList<ChatMessageModel> marked = markSeenUpTo(list, QStringLiteral("me"), 40);
    EXPECT_EQ(marked.at(0).status, ChatMessageStatusModel::delivered);
    EXPECT_EQ(marked.at(1).status, ChatMessageStatusModel::sent);
    EXPECT_EQ(marked.at(2).status, ChatMessageStatusModel::delivered);
    EXPECT_EQ(marked.at(3).status, ChatMessageStatusModel::sent);
    EXPECT_EQ(list.at(0).status, ChatMessageStatusModel::sent) << "the list given was changed";

    // Nothing to mark (all read, or no user known): the very list given comes back.
    EXPECT_TRUE(markSeenUpTo(marked, QStringLiteral("me"), 40).isSharedWith(marked));
    // Sharing is a stricter check than equality: an equal copy with its own storage would fail it.
    EXPECT_TRUE(markSeenUpTo(list, QString(), 40).isSharedWith(list));
}

} // namespace
} // namespace vesk::test
