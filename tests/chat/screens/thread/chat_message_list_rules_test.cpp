// The list's pure rules: which messages are drawn and under which key, whose they are, how
// they group, the row geometry at the widths that change it, and the floating avatar's place.

#include "chat/screens/thread/chat_message_list_rules.h"
#include "chat_thread_fixture.h"

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

using namespace ChatMessageListRules;

// Stands for the signed-in user; a message whose sender id is "me" counts as own in the cases
// below.
const QString me = QStringLiteral("me");

TEST(ChatMessageListRules, VisibleMessagesAndKeys)
{
    ChatMessageModel deleted = threadMessage("d", "u1");
    deleted.deletedForAllAt = QDateTime::currentDateTimeUtc();
    // The braces pass an invalid date, not the fixture's default one, so visibility here does not
    // hang on a time. A body of spaces counts as blank, and this message is dropped.
    const ChatMessageModel blank = threadMessage("b", "u1", {}, QStringLiteral("  "));
    // A blank system message is still drawn, although a blank text from the same sender is not.
    ChatMessageModel blankSystem = threadMessage("s", "u1", {}, QString());
    blankSystem.messageType = ChatMessageTypeModel::system;
    // A blank body alone is not enough to hide a message: with no sender record it stays in the
    // list.
    const ChatMessageModel blankWithoutSender = threadMessage("n", QString(), {}, QString());
    // An attachment keeps a message without text visible.
    ChatMessageModel blankWithFile = threadMessage("f", "u1", {}, QString());
    blankWithFile.attachments.append(
        threadAttachment("a1", "x.pdf", ChatAttachmentKindModel::file));
    // Two messages without ids must not share a key or count as duplicates of one another, so both
    // are expected in the result.
    const ChatMessageModel noId1 = threadMessage(QString(), "u1");
    const ChatMessageModel noId2 = threadMessage(QString(), "u2");
    const ChatMessageModel first = threadMessage("m", "u1", {}, QStringLiteral("first"));
    const ChatMessageModel again = threadMessage("m", "u1", {}, QStringLiteral("second"));

    const QList<VisibleMessage> visible =
        visibleMessages({deleted, blank, blankSystem, blankWithoutSender, blankWithFile, noId1,
                         noId2, first, again});
    QStringList keys;
    QList<qsizetype> sources;
    for (const VisibleMessage &m : visible) {
        keys.append(m.key);
        sources.append(m.source);
    }
    // The number in a made-up key is the place in the incoming list, not among the drawn rows: the
    // first message without an id is drawn fourth but sits at index 5, hence empty_idx_5.
    EXPECT_EQ(keys, (QStringList{"s", "n", "f", "empty_idx_5", "empty_idx_6", "m"}));
    // The first of two messages with one id is the one drawn.
    EXPECT_EQ(sources, (QList<qsizetype>{2, 3, 4, 5, 6, 7}));
}

// The mark counts only together with a temporary id. Where both are present they outweigh the
// sender record, as the file send recorded under u2 shows; on a server id the mark is ignored.
TEST(ChatMessageListRules, OwnMessagesTrustOnlyTheSenderOrTheClientsOwnTemporaryMark)
{
    const QJsonObject local{{"local_outgoing", true}};
    struct Case
    {
        const char *name;
        QString id;
        QString senderId;
        QJsonObject metadata;
        QString currentUser;
        bool own;
    };
    // The text "true" is not the JSON value true, so that row is not own. With nobody signed in,
    // an empty sender id must not match the empty user id, yet a marked temporary message still
    // counts as own.
    const Case cases[] = {
        {"sent by the user", "m1", "me", {}, me, true},
        {"someone else", "m1", "u2", {}, me, false},
        {"temporary, marked", "temp-1", QString(), local, me, true},
        {"temporary file send, marked", "temp-file-1", "u2", local, me, true},
        {"server message carrying the mark", "m1", "u2", local, me, false},
        {"temporary without the mark", "temp-1", "u2", {}, me, false},
        {"mark not true", "temp-1", QString(), {{"local_outgoing", "true"}}, me, false},
        {"nobody signed in", "m1", QString(), {}, QString(), false},
        {"nobody signed in, own temporary", "temp-1", QString(), local, QString(), true},
    };
    for (const Case &row : cases) {
        ChatMessageModel m = threadMessage(row.id, row.senderId);
        m.metadata = row.metadata;
        EXPECT_EQ(isOwnMessage(m, row.currentUser), row.own) << row.name;
    }
}

TEST(ChatMessageListRules, Groups)
{
    // Two minutes apart but on different calendar days, which is enough to split a group, while a
    // full hour within one day is not.
    const QDateTime late(QDate(2025, 5, 3), QTime(23, 59));
    const QDateTime early(QDate(2025, 5, 4), QTime(0, 1));
    const QDateTime noon(QDate(2025, 5, 3), QTime(12, 0));
    // Has no sender record, so only its temporary id and mark tie it to the user. It must group
    // with the server copy sent by "me", or a sent message would change groups once its server
    // copy takes over.
    ChatMessageModel localCopy = threadMessage("temp-1", QString(), noon);
    localCopy.metadata = {{"local_outgoing", true}};
    ChatMessageModel namelessA = threadMessage("a", QString(), noon);
    ChatMessageModel namedNoSender = threadMessage("c", QString(), noon);

    struct Case
    {
        const char *name;
        ChatMessageModel a;
        ChatMessageModel b;
        bool sameGroup;
    };
    const Case cases[] = {
        {"one sender across midnight", threadMessage("1", "u1", late),
         threadMessage("2", "u1", early), false},
        {"one sender an hour apart", threadMessage("1", "u1", noon),
         threadMessage("2", "u1", noon.addSecs(3600)), true},
        {"two senders", threadMessage("1", "u1", noon), threadMessage("2", "u2", noon), false},
        {"own local copy and own server copy", localCopy, threadMessage("2", "me", noon), true},
        {"own and another's", threadMessage("1", "me", noon), threadMessage("2", "u1", noon),
         false},
        {"no sender records, no names", namelessA, threadMessage("b", QString(), noon), true},
        {"no sender against a named sender", namedNoSender, threadMessage("d", "u1", noon), false},
    };
    for (const Case &row : cases)
        EXPECT_EQ(isSameGroup(row.a, row.b, me), row.sameGroup) << row.name;
}

// The rows sit on both sides of each switch: 599 and 600 for narrow, 935 and 936 for centred. In
// the narrow layout own messages have no left slot, so their area starts at the margin, while
// others' messages start 40 px further in.
TEST(ChatMessageListRules, RowGeometryAtTheWidthsThatChangeIt)
{
    struct Case
    {
        double width;
        bool narrow;
        bool centred;
        double outerMargin;
        double bubbleArea;
        bool ownLeftSlot;
        double ownAreaX;
        double othersAreaX;
    };
    // At 600 the area is 600 - 2 * 16 - 2 * 40 = 488. From 936 on it stays at 824 and the margins
    // take the rest: at 1240, (1240 - 824 - 80) / 2 = 168. At 150 the sum would give 150 - 40 - 40
    // = 70, but the area never drops below 100.
    const Case cases[] = {
        {360, true, false, 20, 280, false, 20, 60}, {599, true, false, 20, 519, false, 20, 60},
        {600, false, false, 16, 488, true, 56, 56}, {935, false, false, 16, 823, true, 56, 56},
        {936, false, true, 16, 824, true, 56, 56},  {1240, false, true, 168, 824, true, 208, 208},
        {150, true, false, 20, 100, false, 20, 60},
    };
    for (const Case &row : cases) {
        const RowGeometry g = rowGeometry(row.width);
        // These rows have no name, so the width is what identifies a failing one.
        SCOPED_TRACE(row.width);
        EXPECT_EQ(g.narrow, row.narrow);
        EXPECT_EQ(g.centred, row.centred);
        EXPECT_DOUBLE_EQ(g.outerMargin, row.outerMargin);
        EXPECT_DOUBLE_EQ(g.bubbleArea, row.bubbleArea);
        EXPECT_EQ(g.hasLeftSlot(true), row.ownLeftSlot);
        EXPECT_TRUE(g.hasLeftSlot(false));
        EXPECT_EQ(g.hasRightSlot(false), !row.narrow);
        EXPECT_DOUBLE_EQ(g.bubbleAreaX(true), row.ownAreaX);
        EXPECT_DOUBLE_EQ(g.bubbleAreaX(false), row.othersAreaX);
        // The 840 px are the 824 px bubble area plus 8 px on either side of it.
        if (g.centred) {
            // The two avatar columns stand just outside the middle 840 px.
            EXPECT_DOUBLE_EQ(g.rightAvatarX(true) - (g.leftAvatarX() + 32), 840);
        } else if (!g.narrow) {
            // The row fills the width exactly.
            EXPECT_DOUBLE_EQ(g.rightAvatarX(true) + 32 + g.outerMargin, row.width);
        }
    }
}

// The result is a distance up from the list's bottom edge, so a larger number places the avatar
// higher. The inputs are measured down from the top.
TEST(ChatMessageListRules, FloatingAvatarRidesTheBottomButNeverAboveItsGroup)
{
    // List 600 high, composer cover 100.
    struct Case
    {
        const char *name;
        StickyAvatarInput in;
        double bottom;
    };
    // Builds the usual case, with a first row 40 px high. An empty firstTop leaves firstBottom
    // empty too, as for a row that has not been measured.
    const auto input = [](std::optional<double> firstTop, std::optional<double> anchorBottom,
                          bool groupedWithNext = false) {
        StickyAvatarInput in;
        in.firstTop = firstTop;
        in.firstBottom = firstTop ? std::optional<double>(*firstTop + 40) : std::nullopt;
        in.anchorBottom = anchorBottom;
        in.listHeight = 600;
        in.bottomInset = 100;
        in.anchorGroupedWithNext = groupedWithNext;
        return in;
    };
    // The first row's own measurements stay unset here; anchorIsFirst tells the rule that the
    // anchor can stand in for it.
    StickyAvatarInput anchorOnly;
    anchorOnly.anchorTop = 300;
    anchorOnly.anchorBottom = 340;
    anchorOnly.anchorIsFirst = true;
    anchorOnly.listHeight = 600;
    anchorOnly.bottomInset = 100;
    // A group ending at 300 leaves 600 - 300 = 300 below it, and the avatar sits 10 higher, at
    // 310, or 2 higher when the group continues. The anchor-only case gives 600 - 340 + 10 = 270.
    // The 78 is under the cover's 100, so the first row's limit wins over riding the cover.
    const Case cases[] = {
        {"group ends above the cover: at its foot", input(100, 300), 310},
        {"group runs under the cover: rides the cover", input(100, 700), 100},
        {"group's first row low: stops at that row", input(480, 700), 78},
        {"first row below the list: hidden", input(600, 700), kHiddenAvatar},
        {"nothing measured: hidden", input(std::nullopt, std::nullopt), kHiddenAvatar},
        {"foot of a group continued below", input(100, 300, true), 302},
        {"only the anchor measured, it opens its group", anchorOnly, 270},
    };
    for (const Case &row : cases)
        EXPECT_DOUBLE_EQ(stickyAvatarBottom(row.in), row.bottom) << row.name;
}

// Only growth at one end, with the old messages kept in order, gets a name of its own. An
// unchanged list, a shorter one and the first fill of an empty thread are other.
TEST(ChatMessageListRules, ChangesOfTheSameThread)
{
    const auto list = [](std::initializer_list<const char *> ids) {
        QList<ChatMessageModel> out;
        for (const char *id : ids)
            out.append(threadMessage(QString::fromLatin1(id), "u1"));
        return out;
    };
    EXPECT_EQ(classifyChange(list({"a", "b"}), list({"a", "b", "c"})), ThreadChange::appended);
    EXPECT_EQ(classifyChange(list({"a", "b"}), list({"z", "a", "b"})), ThreadChange::prepended);
    EXPECT_EQ(classifyChange(list({"a", "b"}), list({"a", "b"})), ThreadChange::other);
    EXPECT_EQ(classifyChange(list({"a", "b"}), list({"a"})), ThreadChange::other);
    EXPECT_EQ(classifyChange({}, list({"a"})), ThreadChange::other);

    // Reading 500 px above the bottom stays 500 px above it; nothing past either end.
    EXPECT_DOUBLE_EQ(keepDistanceFromBottom(500, 4000), 3500);
    // 300 - 500 would be -200, so the position stops at the top.
    EXPECT_DOUBLE_EQ(keepDistanceFromBottom(500, 300), 0);
    // A negative distance, as from scrolling past the end, would give 320 and is held at the
    // maximum of 300.
    EXPECT_DOUBLE_EQ(keepDistanceFromBottom(-20, 300), 300);
}

} // namespace
} // namespace vesk::test
