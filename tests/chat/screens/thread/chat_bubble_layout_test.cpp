// The bubble's form, width and delivery mark, and the icon of a file.

#include "chat/screens/thread/chat_bubble_layout.h"
#include "chat_thread_fixture.h"

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

using namespace ChatBubbleLayout;

// The cases fix the precedence: the system type wins over all metadata, and a task wins over an AI
// conversation. The presence of the key decides, not its value, so an empty task title still makes
// a card.
TEST(ChatBubbleLayout, FormChoice)
{
    struct Case
    {
        const char *name;
        ChatMessageTypeModel type;
        QJsonObject metadata;
        ChatBubbleKind::Value kind;
    };
    const Case cases[] = {
        {"text", ChatMessageTypeModel::text, {}, ChatBubbleKind::Regular},
        {"system, even with a task title",
         ChatMessageTypeModel::system,
         {{"task_title", "T"}},
         ChatBubbleKind::SystemLine},
        {"task", ChatMessageTypeModel::text, {{"task_title", "T"}}, ChatBubbleKind::TaskCard},
        {"task and AI",
         ChatMessageTypeModel::text,
         {{"task_title", "T"}, {"ai_conversation_id", "c"}},
         ChatBubbleKind::TaskCard},
        {"AI", ChatMessageTypeModel::text, {{"ai_conversation_id", "c"}}, ChatBubbleKind::AiCard},
        {"an empty task title still names a card",
         ChatMessageTypeModel::text,
         {{"task_title", ""}},
         ChatBubbleKind::TaskCard},
    };
    for (const Case &row : cases) {
        ChatMessageModel m = threadMessage("m", "u1");
        m.messageType = row.type;
        m.metadata = row.metadata;
        EXPECT_EQ(kindOf(m), row.kind) << row.name;
    }
}

// Below the wrap, the expected width is the widest content plus 22, rounded up to a whole pixel
// and never under 72. A body of 100.2 gives 122.2 and so 123; a body of 10 gives 32 and is raised
// to 72. At 475 the sum would be 497, but the bubble takes the full 500.
TEST(ChatBubbleLayout, WidthFloorWrapAndAttachments)
{
    using Q = WidthInput::QuoteAttachment;
    // Every case starts from an area of 500 and a time of 30 wide; a case then sets only what it
    // is about.
    const auto base = [](double body) {
        WidthInput in;
        in.maxWidth = 500;
        in.bodyWidth = body;
        in.timeWidth = 30;
        return in;
    };
    struct Case
    {
        const char *name;
        WidthInput in;
        double width;
    };
    WidthInput shortOwn = base(10);
    shortOwn.own = true;
    WidthInput named = base(40);
    // The name decides over the text of 40: 180.4 + 22 = 202.4, rounded up to 203.
    named.senderNameWidth = 180.4;
    WidthInput quoted = base(40);
    quoted.hasQuote = true;
    quoted.quoteAttachment = Q::image;
    // Copied from the quote with a picture, so the picture is still there. The name of 400 counts
    // as 240, and 240 + 22 = 262 exceeds the picture's 160.
    WidthInput quotedLongName = quoted;
    quotedLongName.quoteNameWidth = 400;
    WidthInput quotedFileNoName = base(40);
    quotedFileNoName.hasQuote = true;
    quotedFileNoName.quoteAttachment = Q::file;
    WidthInput oneImage = base(0);
    oneImage.imageAttachments = 1;
    WidthInput file = base(0);
    // Three files ask for the same single 240, not for three times as much: 240 + 22 = 262.
    file.otherAttachments = 3;
    WidthInput narrowImage = base(0);
    // A picture brings the bubble to 282 when there is room; here the area of 270 cuts it down.
    narrowImage.maxWidth = 270;
    narrowImage.imageAttachments = 1;
    const Case cases[] = {
        {"short text: the 72 px floor", base(10), 72},
        {"own short text: time and mark", shortOwn, 72},
        {"a line of 100", base(100), 122},
        {"fractions round up", base(100.2), 123},
        {"text that wraps takes the whole area", base(475), 500},
        {"just below the wrap", base(473.9), 496},
        {"sender name wider than the text", named, 203},
        {"quote with a picture", quoted, 160},
        {"quote name capped at 240", quotedLongName, 262},
        {"quote with a file, no name", quotedFileNoName, 146},
        {"one picture", oneImage, 282},
        {"files ask for 240", file, 262},
        {"a picture wider than the wrap", narrowImage, 270},
    };
    for (const Case &row : cases)
        EXPECT_DOUBLE_EQ(bubbleWidth(row.in), row.width) << row.name;
}

TEST(ChatBubbleLayout, TimeTextAndDeliveryMark)
{
    ChatMessageModel m = threadMessage("m", "u1", QDateTime(QDate(2025, 5, 3), QTime(9, 5)));
    EXPECT_EQ(timeText(m, false), QStringLiteral("09:05"));
    // The message still carries its date; the flag alone hides the time, and passing true as the
    // second argument shows it again.
    m.metadata = {{"timestamp_missing", true}};
    EXPECT_EQ(timeText(m, false), QString());
    EXPECT_EQ(timeText(m, true), QStringLiteral("09:05"));

    // A message being sent has no mark at all, so its asset is empty rather than a waiting icon.
    EXPECT_TRUE(statusIcon(ChatMessageStatusModel::sending).asset.isEmpty());
    EXPECT_EQ(statusIcon(ChatMessageStatusModel::failed).asset,
              QStringLiteral("assets/icons/common/close_remove_outline.svg"));
    EXPECT_EQ(statusIcon(ChatMessageStatusModel::failed).colorRole, QStringLiteral("error"));
    EXPECT_EQ(statusIcon(ChatMessageStatusModel::delivered).colorRole, QStringLiteral("info"));
}

} // namespace
} // namespace vesk::test
