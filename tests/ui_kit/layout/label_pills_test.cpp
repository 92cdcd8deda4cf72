/*
 * Checks LabelPillLayout step by step: merging text boxes into one box per line, growing a box
 * into a pill, and the whole path from text, font and character ranges to pills. The first two
 * steps get hand-made boxes and line metrics, so their results can be worked out exactly. The last
 * two tests lay out real text, and take the expected horizontal positions from QFontMetricsF with
 * the same font instead of fixed numbers.
 */
#include "core/app/app_fonts.h"
#include "ui_kit/layout/label_pill_layout.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <vector>

using namespace vesk;

namespace {

using Line = LabelPillLayout::LineMetrics;

QFont latinFont(double pixelSize)
{
    // Qt substitutes another family when the requested one is not registered, so the bundled fonts
    // are loaded before the QFont is built.
    AppFonts::loadBundled();
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(int(pixelSize));
    return font;
}

} // namespace

TEST(LabelPills, BoxesMergeByLineOnly)
{
    struct Case
    {
        const char *what;
        QList<QRectF> boxes;
        QList<QRectF> merged;
    };
    // Boxes join when they share more than 40 % of their height: 0..18 and 1..18 share 17 and
    // become one box from x 10 to 60, while 0..10 and 6..16 share only 4 of 10. Whole lists are
    // compared, so the order of the result counts too.
    const std::vector<Case> cases{
        {"two runs of one line (mixed direction) join",
         {QRectF(40, 0, 20, 18), QRectF(10, 1, 10, 17)},
         {QRectF(10, 0, 50, 18)}},
        {"boxes of two lines stay apart",
         {QRectF(10, 0, 20, 18), QRectF(0, 18, 30, 18)},
         {QRectF(10, 0, 20, 18), QRectF(0, 18, 30, 18)}},
        {"an overlap of 40 % or less is another line",
         {QRectF(0, 0, 10, 10), QRectF(20, 6, 10, 10)},
         {QRectF(0, 0, 10, 10), QRectF(20, 6, 10, 10)}},
        {"slivers are dropped", {QRectF(0, 0, 0.1, 18), QRectF(5, 0, 10, 0.05)}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LabelPillLayout::mergeBoxes(c.boxes), c.merged) << c.what;
}

TEST(LabelPills, PillIsCentredOnItsLineAndKeptInsideTheWidth)
{
    // Baselines at 14 and 32, with 12 above and 4 below, give the bands 2..18 and 20..36.
    const QList<Line> lines{{14, 12, 4}, {32, 12, 4}};
    // f = 13: half height (6 + 11.7) / 2 = 8.85, raised 0.35 × 11.7 = 4.095 above the baseline.
    const QRectF first = LabelPillLayout::pillFor(QRectF(20, 2, 30, 16), lines, 13, 200);
    EXPECT_NEAR(first.left(), 15.5, 1e-9);
    EXPECT_NEAR(first.right(), 54.5, 1e-9);
    EXPECT_NEAR(first.center().y(), 14 - 4.095, 1e-9);
    EXPECT_NEAR(first.height(), 17.7, 1e-9);
    // The second line's band holds a box of the second line.
    EXPECT_NEAR(LabelPillLayout::pillFor(QRectF(0, 20, 10, 16), lines, 13, 200).center().y(),
                32 - 4.095, 1e-9);
    // A box on no line centres a quarter above its bottom.
    EXPECT_NEAR(LabelPillLayout::pillFor(QRectF(0, 100, 10, 16), {}, 13, 200).center().y(),
                116 - 4 - 4.095, 1e-9);

    struct Case
    {
        const char *what;
        QRectF box;
        double width;
        double left, right;
    };
    // Each pill first grows by 4.5 on both sides: 150..198 becomes 145.5..202.5 and moves left by
    // 2.5, 2..22 becomes -2.5..26.5 and moves right by 2.5. Both keep their size; only the 109
    // wide pill is cut, to the text's 100.
    const std::vector<Case> cases{
        {"past the end: moved back to end at the edge", QRectF(150, 2, 48, 16), 200, 143, 200},
        {"past the start: moved right to start at 0", QRectF(2, 2, 20, 16), 200, 0, 29},
        {"wider than the text: both edges", QRectF(0, 2, 100, 16), 100, 0, 100},
    };
    for (const Case &c : cases) {
        const QRectF pill = LabelPillLayout::pillFor(c.box, lines, 13, c.width);
        EXPECT_NEAR(pill.left(), c.left, 1e-9) << c.what;
        EXPECT_NEAR(pill.right(), c.right, 1e-9) << c.what;
    }
}

TEST(LabelPills, RangesOfALaidOutText)
{
    const QFont font = latinFont(13);
    const QString text = QStringLiteral("alpha beta gamma delta");
    // The spare 40 keeps the whole text on one line.
    const double wide = QFontMetricsF(font).horizontalAdvance(text) + 40;
    const auto pills = [&](double width, QList<LabelPillLayout::Range> ranges) {
        return LabelPillLayout::pills(text, font, width, Qt::AlignLeft, Qt::LeftToRight, ranges);
    };

    // One word on one line: one pill 17.7 high, 4.5 beyond the word on each side.
    const QList<QRectF> beta = pills(wide, {{6, 10}});
    ASSERT_EQ(beta.size(), 1);
    const QFontMetricsF metrics(font);
    EXPECT_NEAR(beta.first().left(), metrics.horizontalAdvance(QStringLiteral("alpha ")) - 4.5, 1);
    EXPECT_NEAR(beta.first().height(), 17.7, 1e-9);

    // Wrapped after "beta ": a range across the break gives one pill per line.
    const double narrow = metrics.horizontalAdvance(QStringLiteral("alpha beta ")) + 2;
    // Characters 6 to 16, end excluded, are "beta gamma".
    const QList<QRectF> across = pills(narrow, {{6, 16}});
    ASSERT_EQ(across.size(), 2);
    EXPECT_GT(across.at(1).center().y() - across.at(0).center().y(), 10);
    // The second line's part starts the line: its pill is held at the start edge.
    EXPECT_EQ(across.at(1).left(), 0);

    // Empty, reversed and out-of-text ranges draw nothing; so does no width.
    EXPECT_TRUE(pills(wide, {{3, 3}, {5, 2}, {-1, 4}, {20, 23}}).isEmpty());
    EXPECT_TRUE(pills(0, {{0, 5}}).isEmpty());
    EXPECT_TRUE(pills(wide, {}).isEmpty());
}

TEST(LabelPills, ARangeAtTheEndOfAFullLineEndsAtTheEdge)
{
    const QFont font = latinFont(13);
    const QString text = QStringLiteral("alpha beta");
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    // The width is exactly the text's advance, so the last word ends at the edge and its pill
    // would reach 4.5 past it without being moved back.
    const QList<QRectF> pills =
        LabelPillLayout::pills(text, font, width, Qt::AlignLeft, Qt::LeftToRight, {{6, 10}});
    ASSERT_EQ(pills.size(), 1);
    EXPECT_NEAR(pills.first().right(), width, 1e-9);
}
