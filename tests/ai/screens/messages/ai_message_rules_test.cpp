// The AI message views' rules: bubble widths from measured texts, picture boxes and aspects,
// code block gutters, model marks, menu contents, the click guard, the menu debounce and the
// links an answer may open.

#include "ai/screens/messages/ai_image_aspect_cache.h"
#include "ai/screens/messages/ai_message_click_guard.h"
#include "ai/screens/messages/ai_message_links.h"
#include "ai/screens/messages/ai_message_looks.h"
#include "ai/screens/messages/ai_message_menu_gate.h"
#include "ai/screens/messages/ai_message_menus.h"
#include "ai/screens/messages/ai_message_rules.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace vesk::test {
namespace {

using namespace AiMessageRules;

TEST(AiMessageRules, AssistantBubbleWidth)
{
    const struct
    {
        const char *name;
        AssistantWidthInput input;
        double width;
    } cases[] = {
        {"a one-word answer: its widest text plus 44, at least 160",
         {.offered = 600,
          .contentWidth = 40,
          .contentBlank = false,
          .labelWidth = 50,
          .timeWidth = 30},
         160},
        {"a longer answer: ceil(content + 44)",
         {.offered = 600, .contentWidth = 300.2, .contentBlank = false, .labelWidth = 50},
         345},
        {"the label and the generating badge can be the widest",
         {.offered = 600, .contentBlank = true, .labelWidth = 120, .generatingWidth = 60},
         ceil(120 + 60 + 30 + 16 + 44)},
        {"a blank content does not count, the label still does",
         {.offered = 600, .contentWidth = 500, .contentBlank = true, .labelWidth = 10},
         160},
        {"a fence takes the whole width",
         {.offered = 600, .contentWidth = 10, .contentBlank = false, .hasFence = true},
         600},
        {"so does a thought",
         {.offered = 600, .contentWidth = 10, .contentBlank = false, .hasThought = true},
         600},
        {"never wider than offered",
         {.offered = 300, .contentWidth = 290, .contentBlank = false},
         300},
        {"an unbounded row counts as 840",
         {.offered = INFINITY, .contentWidth = 10, .contentBlank = false, .hasFence = true},
         840},
        {"a row narrower than 160 wins over the minimum",
         {.offered = 120, .contentWidth = 10, .contentBlank = false},
         120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(assistantBubbleWidth(c.input), c.width);
    }
    EXPECT_DOUBLE_EQ(assistantTextWidth(600), 570);
    EXPECT_DOUBLE_EQ(assistantTextWidth(NAN), 810);
    EXPECT_DOUBLE_EQ(assistantTextWidth(10), 0);
}

TEST(AiMessageRules, UserBubbleWidth)
{
    const struct
    {
        const char *name;
        UserWidthInput input;
        double width;
    } cases[] = {
        {"a one-word prompt is at least 72",
         {.offered = 600, .contentWidth = 20, .timeWidth = 25},
         72},
        {"content plus 28", {.offered = 600, .contentWidth = 200.5, .timeWidth = 25}, 229},
        {"a line as wide as the text width takes the whole row",
         {.offered = 600, .contentWidth = 576},
         600},
        {"chips: names + 28 each and 6 between",
         {.offered = 600, .contentWidth = 20, .attachmentNameWidths = {100, 50}},
         ceil(100 + 28 + 6 + 50 + 28 + 28)},
        {"chips that reach the text width take the whole row",
         {.offered = 300, .contentWidth = 20, .attachmentNameWidths = {200, 50}},
         300},
        {"a picture's box counts", {.offered = 600, .contentWidth = 20, .imageWidths = {240}}, 268},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(userBubbleWidth(c.input), c.width);
    }
}

QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    bytes.resize(24);
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    return bytes;
}

QByteArray encoded(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(AiMessageRules, PicturesAndTheirBoxes)
{
    const struct
    {
        double aspect;
        QSizeF box;
        double slot;
    } cases[] = {
        {1600.0 / 900, {280, 157.5}, 280},
        {900.0 / 1600, {120, 200}, 120},
        {500.0 / 400, {250, 200}, 250},
        {1.6, {280, 175}, 280},
        {10, {280, 90}, 280},
        {0, {280, 175}, 280}, // unknown
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.aspect);
        EXPECT_EQ(imagePreviewBox(c.aspect), c.box);
        EXPECT_DOUBLE_EQ(imageSlotWidth(c.aspect), c.slot);
    }
    EXPECT_DOUBLE_EQ(imageSlotWidth(std::nullopt), 240);

    // A PNG is measured from its header alone; other pictures are decoded; junk is 1.6.
    EXPECT_DOUBLE_EQ(computeImageAspect(pngHeader(1600, 900)), 1600.0 / 900);
    EXPECT_DOUBLE_EQ(computeImageAspect(pngHeader(0, 900)), 1.6);
    EXPECT_DOUBLE_EQ(computeImageAspect(encoded(50, 40, "JPG")), 1.25);
    EXPECT_DOUBLE_EQ(computeImageAspect(QByteArray("not a picture")), 1.6);
    EXPECT_DOUBLE_EQ(computeImageAspect({}), 1.6);
}

TEST(AiMessageRules, ImageAspectCache)
{
    AiImageAspectCache cache;
    const QString png = QStringLiteral("data:image/png;base64,") +
                        QString::fromLatin1(encoded(30, 60, "PNG").toBase64());
    AiPromptAttachment inline_{.id = QStringLiteral("img_1"),
                               .name = QStringLiteral("a.png"),
                               .type = QStringLiteral("image"),
                               .url = png};
    const auto first = cache.lookup(QStringLiteral("m1"), inline_);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->aspect, 0.5);
    EXPECT_FALSE(first->url);
    // Measured once per key: a changed attachment under the same id keeps its entry.
    inline_.url = QStringLiteral("https://example.com/other.png");
    EXPECT_EQ(cache.lookup(QStringLiteral("m1"), inline_), first);

    const auto remote =
        cache.lookup(QStringLiteral("m1"), {.name = QStringLiteral("b.png"),
                                            .type = QStringLiteral("image"),
                                            .url = QStringLiteral("https://example.com/b.png")});
    ASSERT_TRUE(remote);
    EXPECT_DOUBLE_EQ(remote->aspect, 1.6);
    EXPECT_EQ(remote->url, QStringLiteral("https://example.com/b.png"));

    // Nothing to measure: no entry, and nothing kept.
    EXPECT_FALSE(cache.lookup(QStringLiteral("m1"),
                              {.id = QStringLiteral("img_2"), .type = QStringLiteral("image")}));
    EXPECT_EQ(cache.size(), 2);
}

// The server numbers every message's attachments from "att_0": two messages with an "att_0"
// each show their own picture, not the first one measured.
TEST(AiMessageRules, ImageAspectCacheKeepsEachMessagesOwnPicture)
{
    AiImageAspectCache cache;
    const AiPromptAttachment wide{.id = QStringLiteral("att_0"),
                                  .type = QStringLiteral("image"),
                                  .url = QStringLiteral("https://example.com/wide.png")};
    const AiPromptAttachment tall{.id = QStringLiteral("att_0"),
                                  .type = QStringLiteral("image"),
                                  .url = QStringLiteral("data:image/png;base64,") +
                                         QString::fromLatin1(encoded(30, 60, "PNG").toBase64())};
    EXPECT_EQ(cache.lookup(QStringLiteral("m1"), wide)->url, wide.url);
    const auto second = cache.lookup(QStringLiteral("m2"), tall);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->url);
    EXPECT_DOUBLE_EQ(second->aspect, 0.5);

    // Bounded: the oldest pictures make room, the newest stay.
    for (int i = 0; i < AiImageAspectCache::kCapacity + 10; ++i)
        cache.lookup(QStringLiteral("n%1").arg(i), wide);
    EXPECT_EQ(cache.size(), AiImageAspectCache::kCapacity);
    EXPECT_DOUBLE_EQ(
        cache.lookup(QStringLiteral("n%1").arg(AiImageAspectCache::kCapacity + 9), tall)->aspect,
        1.6);
}

TEST(AiMessageRules, CodeBlockLayout)
{
    const struct
    {
        const char *language;
        QString code;
        const char *label;
        qsizetype lines;
        int gutter;
        // The lines the code has when not all are drawn.
        int total = 0;
    } cases[] = {
        {"", QStringLiteral("x"), "code", 1, 36},
        {"  ", QStringLiteral("x"), "code", 1, 36},
        {"Python", QStringLiteral("x"), "python", 1, 36},
        {"js", QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"), "js", 9, 36},
        {"js", QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"), "js", 10, 38},
        // Past the line limit: the first lines, numbered for the whole.
        {"js", QString(999, u'\n') + u'x', "js", kShownCodeLines, 54, 1000},
        // Trailing blank lines go; a leading blank line stays as line 1.
        {"js", QStringLiteral("\nx\n\n  \n"), "js", 2, 36},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        const CodeBlockLayout layout = codeBlockLayout(QString::fromLatin1(c.language), c.code);
        EXPECT_EQ(layout.label, QString::fromLatin1(c.label));
        EXPECT_EQ(layout.lines.size(), c.lines);
        EXPECT_EQ(layout.gutterWidth, c.gutter);
        EXPECT_EQ(layout.totalLines, c.total ? c.total : c.lines);
        EXPECT_EQ(layout.cut, c.total != 0);
    }
    EXPECT_EQ(codeBlockLayout({}, QStringLiteral("\nx")).lines.first(), QString());
    EXPECT_EQ(codeGutterWidth(100), 46);
    EXPECT_EQ(codeGutterWidth(1000000), 64);
    EXPECT_EQ(codeLineDisplay(QStringLiteral("\tif (a)\t{")), QStringLiteral("  if (a)  {"));
    EXPECT_EQ(codeLineDisplay({}), QStringLiteral(" "));
}

// Megabytes of code draw within the character limit, whether in one line or in many.
TEST(AiMessageRules, HugeCodeDrawsItsBeginningOnly)
{
    const QString oneLine = QStringLiteral("x = 1; ").repeated(700000);
    const QString manyLines = QStringLiteral("let value = compute(input, 42);\n").repeated(150000);
    for (const QString &code : {oneLine, manyLines}) {
        const CodeBlockLayout layout = codeBlockLayout(QStringLiteral("js"), code);
        EXPECT_TRUE(layout.cut);
        qsizetype drawn = 0;
        for (const QString &line : layout.lines)
            drawn += line.size();
        EXPECT_LE(drawn, kShownCodeChars + 1);
        EXPECT_LE(layout.lines.size(), kShownCodeLines);
        EXPECT_TRUE(code.startsWith(layout.lines.first().left(20)));
        EXPECT_EQ(layout.totalLines, code.trimmed().count(u'\n') + 1);
    }
}

TEST(AiMessageRules, ModelMarksAndLabels)
{
    const struct
    {
        const char *id;
        const char *logo;
    } cases[] = {
        {"claude-3-opus", "claude_logo"},  {"anthropic/CLAUDE-sonnet", "claude_logo"},
        {"GEMINI-1.5-pro", "gemini_logo"}, {"deepseek-chat", "deepseek_logo"},
        {"llama-3", "gpt_logo"},           {"", "gpt_logo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(modelLogoAsset(id), QStringLiteral("assets/icons/models/%1.svg").arg(c.logo));
        EXPECT_EQ(isModelLogoTinted(id), QLatin1String(c.logo) == u"gpt_logo");
    }
    const QString ai = QStringLiteral("AI");
    EXPECT_EQ(assistantLabel(QStringLiteral(" GPT-4o "), QStringLiteral("x"), {}, ai),
              QStringLiteral("GPT-4o"));
    EXPECT_EQ(
        assistantLabel(QStringLiteral("  "), QStringLiteral("Claude"), QStringLiteral("c"), ai),
        QStringLiteral("Claude"));
    EXPECT_EQ(assistantLabel({}, {}, QStringLiteral(" gpt-4o "), ai), QStringLiteral("gpt-4o"));
    EXPECT_EQ(assistantLabel({}, QStringLiteral(" "), {}, ai), ai);
}

TEST(AiMessageRules, TypingDots)
{
    EXPECT_DOUBLE_EQ(typingDotSwell(0.5, 0), 1);
    EXPECT_NEAR(typingDotSwell(0.68, 1), 1, 1e-9);
    // Before its turn a dot wraps around to the previous cycle's end, and rests.
    EXPECT_NEAR(typingDotSwell(0.1, 1), std::sin(M_PI * 0.92), 1e-9);
    EXPECT_DOUBLE_EQ(typingDotSwell(0, 0), 0);
    EXPECT_DOUBLE_EQ(typingDotSwell(NAN, 0), 0);
}

QStringList describe(const AiMessageMenus::Sections &sections)
{
    QStringList out;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        if (s > 0)
            out << QStringLiteral("--");
        for (const AiMessageMenus::Item &item : sections.at(s))
            out << item.action + u':' +
                       (item.variant == AiMessageMenus::Item::Variant::success ? u's'
                        : item.variant == AiMessageMenus::Item::Variant::error ? u'e'
                                                                               : u'n');
    }
    return out;
}

TEST(AiMessageMenus, Contents)
{
    const struct
    {
        const char *name;
        AiMessageMenus::Sections sections;
        QStringList items;
    } cases[] = {
        {"a prompt: four items, delete alone after the divider",
         AiMessageMenus::userMessage(),
         {"editPrompt:n", "copy:n", "regenerate:n", "--", "delete:e"}},
        {"an answer that is not the last: no regenerate",
         AiMessageMenus::assistantMessage(false, false, false),
         {"like:n", "dislike:n", "--", "copy:n"}},
        {"the last, liked answer",
         AiMessageMenus::assistantMessage(true, false, true),
         {"like:s", "dislike:n", "--", "copy:n", "regenerate:n"}},
        {"a disliked answer",
         AiMessageMenus::assistantMessage(false, true, false),
         {"like:n", "dislike:e", "--", "copy:n"}},
        {"a history row", AiMessageMenus::historyItem(), {"share:n", "--", "delete:e"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(c.sections), c.items);
    }
    EXPECT_EQ(AiMessageMenus::userMessage().at(1).at(0).labelKey,
              QStringLiteral("ai.context_menu.delete_message"));
    EXPECT_EQ(AiMessageMenus::historyItem().at(1).at(0).labelKey,
              QStringLiteral("ai.delete_conversation"));
}

class AiMessageClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AiMessageClickGuard::resetForTesting();
        AiMessageClickGuard::setClockForTesting([this] { return now; });
    }
    void TearDown() override
    {
        AiMessageClickGuard::setClockForTesting({});
        AiMessageClickGuard::resetForTesting();
        AiMessageLinks::setOpenerForTesting({});
    }
    qint64 now = 100000;
};

TEST_F(AiMessageClockTest, ClickGuardHoldsFor200Ms)
{
    EXPECT_FALSE(AiMessageClickGuard::wasRecent());
    AiMessageClickGuard::mark();
    const struct
    {
        qint64 after;
        bool recent;
    } cases[] = {{0, true}, {199, true}, {200, false}, {5000, false}};
    const qint64 marked = now;
    for (const auto &c : cases) {
        now = marked + c.after;
        EXPECT_EQ(AiMessageClickGuard::wasRecent(), c.recent) << c.after;
    }
}

TEST_F(AiMessageClockTest, MenuOpensOncePer250Ms)
{
    AiMessageMenuGate gate;
    EXPECT_TRUE(gate.tryOpen());
    now += 10; // the tap that follows the press of the same right click
    EXPECT_FALSE(gate.tryOpen());
    now += 239;
    EXPECT_FALSE(gate.tryOpen());
    now += 1;
    EXPECT_TRUE(gate.tryOpen());
    // Each bubble keeps its own time.
    AiMessageMenuGate other;
    EXPECT_TRUE(other.tryOpen());
}

TEST_F(AiMessageClockTest, TouchTaps)
{
    const struct
    {
        const char *name;
        qint64 held;
        QPointF moveTo;
        bool cancelled;
        bool opens;
    } cases[] = {
        {"a short still tap", 279, {10, 10}, false, true},
        {"held 280 ms", 280, {10, 10}, false, false},
        {"moved 12 px is still a tap", 100, {22, 10}, false, true},
        {"moved more than 12 px", 100, {10, 22.5}, false, false},
        {"cancelled", 100, {10, 10}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AiMessageMenuGate gate;
        gate.touchDown({10, 10});
        gate.touchMove(c.moveTo);
        if (c.cancelled)
            gate.touchCancel();
        now += c.held;
        EXPECT_EQ(gate.touchUp(), c.opens);
        // The down position is used once.
        EXPECT_FALSE(gate.touchUp());
    }
}

TEST_F(AiMessageClockTest, LinksOpenOnlyWebAndMailAddresses)
{
    QList<QUrl> opened;
    AiMessageLinks::setOpenerForTesting([&](const QUrl &url) { opened.append(url); });
    const struct
    {
        const char *address;
        bool opens;
    } cases[] = {
        {"https://example.com/a?b=c", true},
        {"HTTP://example.com", true},
        {"mailto:someone@example.com", true},
        {"file:///etc/passwd", false},
        {"/home/user/report.pdf", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"javascript:alert(1)", false},
        {"vesk://ai/conversation/1", false},
        {"https://", false},
        {"mailto:", false},
        {"not a url at all", false},
        {"", false},
    };
    AiMessageLinks links;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        AiMessageClickGuard::resetForTesting();
        links.open(QString::fromUtf8(c.address));
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        // A refused link still counts as a click inside the message.
        EXPECT_TRUE(AiMessageClickGuard::wasRecent());
    }
}

TEST(AiMessageLooks, ConversationLinksAndCopies)
{
    EXPECT_EQ(AiMessageLooks::linkOf(QStringLiteral("https://app.vesk.io/"), QStringLiteral("c1"),
                                     QStringLiteral("global")),
              QStringLiteral("https://app.vesk.io/ai/conversation/c1"));
    EXPECT_EQ(AiMessageLooks::linkOf(QStringLiteral("https://app.vesk.io"), QStringLiteral("c 1"),
                                     QStringLiteral("p/2")),
              QStringLiteral("https://app.vesk.io/projects/p%2F2/ai/conversation/c%201"));

    // A TextEdit selection: block breaks dropped, line breaks kept, separators restored.
    const QString selected = QStringLiteral("Intro\u2063\u2063\u2029\u2022  a\u2063\u2029\u2022  "
                                            "b\u2063\u2063\u2029\u200b\u2029two\u2028lines");
    EXPECT_EQ(AiMessageLooks::selectionText(selected),
              QStringLiteral("Intro\n\n\u2022  a\n\u2022  b\n\ntwo\nlines"));
}

} // namespace
} // namespace vesk::test
