// The AI pages' rules: the conversation page's columns by width, the routes of conversations, the
// history rows' dates and icons, the navigator's previews, rows and reading position.

#include "ai/screens/pages/ai_page_rules.h"
#include "core/navigation/route_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk::test {
namespace {

TEST(AiPageRules, ConversationPageColumnsByWidth)
{
    const struct
    {
        double width;
        bool compact;
        double gap, startX, endX, contentWidth, promptWidth;
    } cases[] = {
        {599, true, 12, 12, 599 - 12 - 32, 599 - 104, 599 - 24},
        {600, false, 8, 8, 600 - 8 - 32, 600 - 96, 600 - 16},
        {935, false, 8, 8, 935 - 40, 935 - 96, 935 - 16},
        {936, false, 8, 8, 896, 840, 920},
        {1200, false, 8, 140, 1028, 840, 920},
        // A very narrow window keeps a 200-wide column.
        {250, true, 12, 12, 206, 200, 226},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const AiChatPageLayout l = AiChatPageLayout::forWidth(c.width);
        EXPECT_EQ(l.compact, c.compact);
        EXPECT_DOUBLE_EQ(l.gap, c.gap);
        EXPECT_DOUBLE_EQ(l.startX, c.startX);
        EXPECT_DOUBLE_EQ(l.endX, c.endX);
        EXPECT_DOUBLE_EQ(l.contentWidth, c.contentWidth);
        EXPECT_DOUBLE_EQ(l.promptWidth, c.promptWidth);
        EXPECT_DOUBLE_EQ(l.bubbleWidth, std::clamp(c.contentWidth - 16, 100.0, 840.0));
    }
}

TEST(AiPageRules, RoutesOfConversations)
{
    const struct
    {
        const char *project;
        const char *route;
        const char *start;
    } cases[] = {
        {"", "/ai/conversation/c1", "/ai"},
        {"global", "/ai/conversation/c1", "/ai"},
        {"p7", "/projects/p7/ai/conversation/c1", "/projects/p7/ai"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.project);
        const QString project = QString::fromUtf8(c.project);
        EXPECT_EQ(AiPageRules::conversationRoute(project, "c1"), QString::fromUtf8(c.route));
        EXPECT_EQ(AiPageRules::startRoute(project), QString::fromUtf8(c.start));
    }
}

// An id from outside stays one segment of the route, and the router reads it back as it came:
// a slash, "?", "#" or "%" in it names no other page and cuts nothing off.
TEST(AiPageRules, HostileIdsStayOneSegmentOfTheRoute)
{
    const QString conversation = QStringLiteral("../x?y=1#z%2F/w \u0634");
    const QString project = QStringLiteral("p/../7?");
    for (const QString &scope : {QString(), project}) {
        SCOPED_TRACE(scope.toStdString());
        const QString route = AiPageRules::conversationRoute(scope, conversation);
        EXPECT_FALSE(route.contains(u'?'));
        EXPECT_FALSE(route.contains(u'#'));
        const std::optional<RouteMatch> match = RouteTable::match(route);
        ASSERT_TRUE(match) << route.toStdString();
        EXPECT_EQ(match->params.value(QStringLiteral("conversationId")).toString(), conversation);
        if (!scope.isEmpty()) {
            EXPECT_EQ(match->params.value(QStringLiteral("projectId")).toString(), project);
        }
    }
}

TEST(AiPageRules, HistoryRowDates)
{
    const QDate today(2026, 12, 18);
    const QDateTime none;
    const QDateTime twoDaysAgo(QDate(2026, 12, 16), QTime(10, 0));
    const struct
    {
        const char *name;
        const char *language;
        const char *label;
        QDateTime created;
        const char *expected;
    } cases[] = {
        {"days ago in English", "en", "۳ روز پیش", none, "3 days ago"},
        {"days ago in Arabic", "ar", "۳ روز پیش", none, "منذ ۳ أيام"},
        {"two days in Arabic", "ar", "۲ روز پیش", none, "منذ يومين"},
        {"days ago in Persian: unchanged", "fa", "۳ روز پیش", none, "۳ روز پیش"},
        {"a week ago in Arabic", "ar", "1 week ago", none, "منذ أسبوع"},
        {"a week ago in Persian", "fa", "منذ أسبوع", none, "یک هفته پیش"},
        {"a label's month in English", "en", "۱۲ اردیبهشت", none, "12 Ordibehesht"},
        {"dey is not taken out of another month", "en", "۵ دی", none, "5 Dey"},
        {"no label, no date", "en", "", none, ""},
        {"a label of another kind stays in Persian", "fa", "۱۲ مهر", none, "۱۲ مهر"},
        {"the date wins over an unknown label", "en", "whatever", twoDaysAgo, "2 days ago"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AiPageRules::formatHistoryRowDate(QString::fromUtf8(c.language),
                                                    AppCalendarSystem::shamsi,
                                                    QString::fromUtf8(c.label), c.created, today),
                  QString::fromUtf8(c.expected));
    }
}

TEST(AiPageRules, HistoryProjectIcons)
{
    const struct
    {
        const char *name;
        const char *color;
        const char *asset;
    } cases[] = {
        {"", "#3D4351", "assets/icons/common/folder_file_outline.svg"},
        {"", "#b84279", "assets/icons/common/folder_file_bold.svg"},
        {"stars", "#3D4351", "assets/icons/modules/stars_2_bold.svg"},
        {"calendar", "", "assets/icons/common/calendar_bold.svg"},
        {"unknown", "#b84279", "assets/icons/common/folder_file_outline.svg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AiPageRules::historyProjectIconAsset(c.name, c.color), QString(c.asset))
            << c.name;
}

TEST(AiPageRules, PreviewSnippets)
{
    const struct
    {
        const char *text;
        const char *snippet;
    } cases[] = {
        {"Plan the sprint for the mobile team next week", "Plan the sprint..."},
        {"Plan the sprint", "Plan the sprint"},
        {"```cpp\nint x = 1;\n```", "..."},
        {"## **Title** - with > marks", "Title with marks"},
        {"   \n ", "..."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AiPageRules::previewSnippet(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.snippet))
            << c.text;
}

TEST(AiNavigator, RowsOfAConversation)
{
    const AiNavigatorRows twelve = AiNavigatorRows::of(12);
    EXPECT_TRUE(twelve.more);
    EXPECT_EQ(twelve.count, 12);
    EXPECT_EQ(twelve.endRow, 11);
    // Row 1 is the third message.
    EXPECT_EQ(twelve.fullIndex(1), 2);
    EXPECT_EQ(twelve.fullIndex(10), 11);
    EXPECT_DOUBLE_EQ(twelve.rowY(0, 240), 6);
    EXPECT_DOUBLE_EQ(twelve.rowY(11, 240), 234);
    EXPECT_NEAR(twelve.rowY(1, 240) - twelve.rowY(0, 240), 228.0 / 11, 1e-9);
    EXPECT_EQ(twelve.nearestRow(-50, 240), 0);
    EXPECT_EQ(twelve.nearestRow(500, 240), 11);

    const AiNavigatorRows three = AiNavigatorRows::of(3);
    EXPECT_FALSE(three.more);
    EXPECT_EQ(three.endRow, 3);
    EXPECT_EQ(three.fullIndex(0), 0);
    // Halfway between two marks goes to the first.
    EXPECT_EQ(three.nearestRow(three.rowY(1, 100) / 2 + three.rowY(0, 100) / 2, 100), 0);
}

TEST(AiNavigator, ReadingPosition)
{
    const double nan = std::nan("");
    const AiNavigatorRows ten = AiNavigatorRows::of(10);
    // The reading line (82) halfway between the tops of messages 4 and 5.
    const AiNavigatorPosition halfway{
        true, 500, 2000, {-268, -168, -68, 32, 132, 232, 332, 432, 532, 632}, {}};
    EXPECT_EQ(AiPageRules::activeRow(ten, halfway), 3);
    EXPECT_NEAR(AiPageRules::thumbY(ten, halfway, 240), 6 + 3 * 22.8 + 11.4, 1e-9);

    // Within 8 of the end: the end row, and the thumb on it.
    const AiNavigatorPosition atEnd{true, 1995, 2000, halfway.tops, {}};
    EXPECT_EQ(AiPageRules::activeRow(ten, atEnd), 10);
    EXPECT_DOUBLE_EQ(AiPageRules::thumbY(ten, atEnd, 240), 234);

    // Rows not laid out are skipped; one that is and lies below the line ends the walk.
    const AiNavigatorPosition gaps{true, 500, 2000, {nan, 10, nan, 300, 20}, {}};
    EXPECT_EQ(AiPageRules::activeRow(ten, gaps), 1);

    // Without a laid-out viewport the fraction of the scroll decides.
    const AiNavigatorPosition blind{true, 1000, 2000, {}, {}};
    EXPECT_EQ(AiPageRules::activeRow(ten, blind), 5);
    const AiNavigatorPosition unattached{false, 0, 0, {}, {}};
    EXPECT_EQ(AiPageRules::activeRow(ten, unattached), 0);

    // Twelve messages: above the first shown one is the older row.
    const AiNavigatorRows twelve = AiNavigatorRows::of(12);
    const AiNavigatorPosition top{true, 10, 3000, {400, 500}, {}};
    EXPECT_DOUBLE_EQ(AiPageRules::firstShownOffset(twelve, top), 328);
    EXPECT_EQ(AiPageRules::activeRow(twelve, top), 0);
}

} // namespace
} // namespace vesk::test
