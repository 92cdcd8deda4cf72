/*
 * Checks the rules that place things in the UI kit as plain arithmetic, without showing a window:
 * header slots, the clock dial, context menus, the background pattern, and the texts and column
 * counts used while loading. Most tests feed sizes or points straight into a layout function and
 * compare the returned rectangles, edges or labels. The header tests pass measuring callbacks in
 * place of real items, and the menu tests go in two steps, from a placement to the frame that
 * turns it into a top-left corner. Tests share no state, so each can run alone.
 */
#include "ui_kit/layout/clock_dial_geometry.h"
#include "ui_kit/layout/context_menu_frame.h"
#include "ui_kit/layout/context_menu_placement.h"
#include "ui_kit/layout/header_slot_layout.h"
#include "ui_kit/layout/pattern_tile_grid.h"
#include "ui_kit/looks/loading_format.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Stands in for a header item: it takes its wished width but no more than it is offered, at a
// fixed height. The offered maximum is therefore visible in the resulting rectangle. The sizes are
// captured by value because the callback outlives this call.
SlotMeasure child(double width, double height = 20)
{
    return [=](const QSizeF &max) { return QSizeF(std::min(width, max.width()), height); };
}

TEST(HeaderSlotLayout, AppHeaderCentresTitleWhereItFits)
{
    const AppHeaderLayoutDelegate ltr(Qt::LeftToRight);
    auto rects = ltr.layout({400, 40}, {child(100), child(80), child(100)});
    // (400 - 80) / 2 = 160 across, and (40 - 20) / 2 = 10 down.
    EXPECT_EQ(rects.center->x(), 160); // the true centre
    EXPECT_EQ(rects.center->y(), 10);
    EXPECT_EQ(rects.start->x(), 0);
    EXPECT_EQ(rects.end->x(), 300);

    // Allowed range 208..252; the true centre 150 is outside, so the middle of the range.
    rects = ltr.layout({400, 40}, {child(200), child(100), child(40)});
    EXPECT_EQ(rects.center->x(), 230);

    // The end keeps its width; the start is squeezed first, then the centre down to nothing.
    rects = ltr.layout({300, 40}, {child(400), child(100), child(200)});
    // The end takes 200 and the two gaps of 8 take 16, which leaves 300 - 200 - 16 = 84 for the
    // start and nothing for the centre.
    EXPECT_EQ(rects.end->width(), 200);
    EXPECT_EQ(rects.start->width(), 84);
    EXPECT_EQ(rects.center->width(), 0);

    const AppHeaderLayoutDelegate rtl(Qt::RightToLeft);
    rects = rtl.layout({400, 40}, {child(100), child(80), child(50)});
    // Right to left swaps the sides: the start ends at the right edge, 400 - 100 = 300, and the
    // end begins at 0.
    EXPECT_EQ(rects.start->x(), 300);
    EXPECT_EQ(rects.end->x(), 0);
    EXPECT_EQ(rects.center->x(), 160);

    // An empty measure means an absent slot, which yields no rectangle at all rather than an empty
    // one.
    rects = ltr.layout({400, 40}, {{}, child(80), {}});
    EXPECT_FALSE(rects.start);
    EXPECT_FALSE(rects.end);
    EXPECT_EQ(rects.center->x(), 160);
}

// A middle slot "fits" exactly when the layout can place it 8 clear of both ends, so that a
// header that moves its middle elsewhere when it does not fit never lays it over them.
TEST(HeaderSlotLayout, AppHeaderCentreFitsOnlyClearOfBothEnds)
{
    // The limit is bar - start - end - 16: 400 - 100 - 100 - 16 = 184 fits and 185 does not. A bar
    // of width 0 fits nothing, not even a centre of 0, since the gaps alone need 16. A NaN width
    // counts as not fitting.
    const struct
    {
        double bar, start, centre, end;
        bool fits;
    } cases[] = {
        {400, 100, 184, 100, true},
        {400, 100, 185, 100, false},
        {340, 120, 380, 150, false},
        {900, 120, 380, 150, true},
        {0, 0, 0, 0, false},
        {400, 100, std::numeric_limits<double>::quiet_NaN(), 100, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AppHeaderLayoutDelegate::centreFits(c.bar, c.start, c.centre, c.end), c.fits)
            << c.bar << " " << c.start << " " << c.centre << " " << c.end;
        if (!c.fits || std::isnan(c.centre))
            continue;
        // The first row leaves no slack: the centre spans 108..292 between a start ending at 100
        // and an end beginning at 300, so both gaps are exactly 8.
        const auto rects =
            AppHeaderLayoutDelegate(Qt::LeftToRight)
                .layout({c.bar, 32}, {child(c.start), child(c.centre), child(c.end)});
        EXPECT_GE(rects.center->left(), rects.start->right() + 8);
        EXPECT_LE(rects.center->right(), rects.end->left() - 8);
    }
}

TEST(HeaderSlotLayout, TopBarCentresBesideTheSidebar)
{
    const TopBarLayoutDelegate ltr(Qt::LeftToRight, 240);
    auto rects = ltr.layout({1000, 40}, {child(100), child(200), child(100)});
    // Centring in the whole bar would give (1000 - 200) / 2 = 400; the 240 wide sidebar shifts the
    // centre towards the end side.
    EXPECT_EQ(rects.center->x(), 530);

    const TopBarLayoutDelegate rtl(Qt::RightToLeft, 240);
    rects = rtl.layout({1000, 40}, {child(100), child(200), child(100)});
    EXPECT_EQ(rects.start->x(), 900);
    EXPECT_EQ(rects.end->x(), 0);
    // The mirror image of the left-to-right result: 1000 - 530 - 200 = 270.
    EXPECT_EQ(rects.center->x(), 270);

    // Clamped so that it never overlaps the end side.
    rects = TopBarLayoutDelegate(Qt::LeftToRight, 600)
                .layout({1000, 40}, {child(100), child(200), child(100)});
    EXPECT_EQ(rects.center->x(), 1000 - 100 - 200 - 8);

    // The centre is offered at most W - S - E - 16 and never less than 0.
    rects = ltr.layout({300, 40}, {child(200), child(500), child(200)});
    // 300 - 200 - 200 - 16 is negative, so the offer becomes 0; in the next bar 500 - 100 - 100 -
    // 16 leaves 284.
    EXPECT_EQ(rects.center->width(), 0);
    rects = ltr.layout({500, 40}, {child(100), child(500), child(100)});
    EXPECT_EQ(rects.center->width(), 284);
}

TEST(ClockDial, PositionsMapToHoursAndMinutes)
{
    // The dial's centre is (102, 102). The cosine is subtracted because y grows downwards.
    const auto at = [](double angle, double radius) {
        // angle from 12 o'clock, clockwise
        return QPointF(102 + std::sin(angle) * radius, 102 - std::cos(angle) * radius);
    };
    struct Case
    {
        QPointF position;
        int hour;
        int minute;
    };
    // Each point is read both as an hour and as a minute. The distance from the centre picks the
    // ring for hours, outer for 1 to 12 and inner for 13 to 23 and 0, but does not affect minutes.
    // Angles round to the nearest step, so just left of 12 rounds up to a full turn and has to
    // wrap to 0.
    const Case cases[] = {
        {{102, 42}, 12, 0},                           // above the centre at 60: outer ring
        {{102, 62}, 0, 0},                            // at 40: inner ring
        {{102 + 45, 102}, 15, 15},                    // 3 o'clock inner
        {{102 + 72, 102}, 3, 15},                     // 3 o'clock outer
        {at(0.2, 72), 12, 2},                         // 0.2 / (π/30) ≈ 1.91
        {at(2 * std::numbers::pi - 0.01, 72), 12, 0}, // just left of 12: never 60 or 24
        {at(2 * std::numbers::pi - 0.01, 30), 0, 0},
        {{102, 102 + 72}, 6, 30},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ClockDialGeometry::hourAt(c.position), c.hour)
            << c.position.x() << "," << c.position.y();
        EXPECT_EQ(ClockDialGeometry::minuteAt(c.position), c.minute)
            << c.position.x() << "," << c.position.y();
    }
    // The reverse direction: hour 0 points straight up on the inner ring at radius 45, while 3 and
    // 15 share an angle and differ only in radius, 72 against 45.
    const QPointF inner = ClockDialGeometry::hourHandEnd(0);
    EXPECT_NEAR(inner.x(), 102, 1e-9);
    EXPECT_NEAR(inner.y(), 102 - 45, 1e-9);
    EXPECT_NEAR(ClockDialGeometry::hourHandEnd(3).x(), 102 + 72, 1e-9);
    EXPECT_NEAR(ClockDialGeometry::hourHandEnd(15).x(), 102 + 45, 1e-9);
    EXPECT_EQ(ClockDialGeometry::hourLabel(0, false), "00");
    // The flag switches to Persian digits; both forms are padded to two digits.
    EXPECT_EQ(ClockDialGeometry::hourLabel(13, true), QString::fromUtf8("۱۳"));
    EXPECT_EQ(ClockDialGeometry::minuteLabel(2, true), QString::fromUtf8("۰۲"));
    EXPECT_EQ(ClockDialGeometry::minuteLabel(55, false), "55");
}

TEST(ContextMenuPlacement, UnanchoredMenusFlipAndStayInside)
{
    const QSizeF window(1000, 700);
    // Without an anchor the text direction makes no difference. From 800 a 210 wide menu would end
    // at 1010, outside the window, so it is pinned by its right edge instead, 1000 - 800 = 200
    // from the window's right side. Only the edge used for pinning is set.
    for (auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto p = placeContextMenu(window, {{800, 100}}, direction);
        EXPECT_EQ(p.right, 200.0);
        EXPECT_FALSE(p.left);
        EXPECT_EQ(p.scaleOrigin, QPointF(1, -1));
        p = placeContextMenu(window, {{300, 100}}, direction);
        EXPECT_EQ(p.left, 300.0);
    }
    auto p = placeContextMenu(window, {{5, 100}}, Qt::LeftToRight);
    EXPECT_EQ(p.left, 12.0);
    p = placeContextMenu(window, {{300, 600}}, Qt::LeftToRight);
    EXPECT_EQ(p.bottom, 100.0);
    EXPECT_EQ(p.scaleOrigin, QPointF(-1, 1));
    p = placeContextMenu(window, popupMenuRequest({300, 600}), Qt::LeftToRight);
    EXPECT_EQ(p.bottom, 100.0);
    p = placeContextMenu(window, {{300, 400}}, Qt::LeftToRight);
    EXPECT_EQ(p.top, 400.0);
    // Narrower than the menu: the bounds cross and the start margin wins.
    p = placeContextMenu({200, 700}, {{50, 100}}, Qt::LeftToRight);
    // The largest left that fits would be 200 - 210 - 12 = -22, below the smallest allowed, 12.
    EXPECT_EQ(p.left, 12.0);
}

TEST(ContextMenuPlacement, AnchoredMenusAlignWithTheAnchor)
{
    const QSizeF window(1000, 700);
    ContextMenuRequest request{{0, 0}, QRectF(100, 100, 40, 30), true};
    auto p = placeContextMenu(window, request, Qt::RightToLeft);
    // Aligning with the anchor's right edge at 140 would give a right distance of 860, putting the
    // menu's left edge at -70. The limit of 778 leaves it at 12.
    EXPECT_EQ(p.right, 1000 - 210 - 12.0); // right edges aligned, held inside the window
    // The anchor's bottom at 130 plus a gap of 6.
    EXPECT_EQ(p.top, 136.0);
    p = placeContextMenu(window, request, Qt::LeftToRight);
    EXPECT_EQ(p.left, 100.0);

    // Near the top: always below, even without room.
    p = placeContextMenu({1000, 150}, {{0, 0}, QRectF(100, 100, 40, 30), true}, Qt::LeftToRight);
    EXPECT_EQ(p.top, 136.0);
    // Near the bottom: above the anchor, 6 above its top.
    p = placeContextMenu({1000, 620}, {{0, 0}, QRectF(100, 500, 40, 40), true}, Qt::LeftToRight);
    EXPECT_EQ(p.bottom, 620 - 500 + 6.0);
    EXPECT_EQ(p.scaleOrigin, QPointF(-1, 1));
    // The same anchor with the last flag false stays below, so that flag is what permits opening
    // above.
    p = placeContextMenu({1000, 620}, {{0, 0}, QRectF(100, 500, 40, 40), false}, Qt::LeftToRight);
    EXPECT_TRUE(p.top);
}

TEST(ContextMenuPlacement, TheFramePinsTheCornerItWasPlacedBy)
{
    const QSizeF window(1000, 700), menu(210, 150);
    // Opening left and up pins the bottom-right corner: the rest follows the menu's own size.
    auto frame =
        ContextMenuFrame::from(placeContextMenu(window, {{800, 600}}, Qt::LeftToRight), true);
    // The direction is handed to the frame separately: this placement was made left to right, yet
    // the frame reports right to left.
    EXPECT_TRUE(frame.opensLeft && frame.opensUp && frame.rightToLeft);
    EXPECT_EQ(frame.topLeft(window, menu), QPointF(800 - 210, 600 - 150));
    frame = ContextMenuFrame::from(placeContextMenu(window, {{300, 100}}, Qt::LeftToRight), false);
    EXPECT_EQ(frame.topLeft(window, menu), QPointF(300, 100));
    EXPECT_EQ(frame.scaleOrigin, QPointF(-1, -1));
}

TEST(LoadingFormat, ByteSizesExtensionsColumnsAndProgress)
{
    // Missing, zero and negative sizes all read "0 B". The unit is chosen from the byte count
    // before rounding, so 1048575, one byte short of a megabyte, shows as "1024.0 KB" and not "1.0
    // MB".
    const std::pair<std::optional<qint64>, QString> sizes[] = {
        {std::nullopt, "0 B"}, {0, "0 B"},       {-5, "0 B"},      {512, "512 B"},
        {1023, "1023 B"},      {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048575, "1024.0 KB"},
        {2097152, "2.0 MB"},
    };
    for (const auto &[bytes, text] : sizes)
        EXPECT_EQ(formatByteSize(bytes), text);

    EXPECT_EQ(fileExtension("Report.PDF"), "pdf");
    EXPECT_EQ(fileExtension("archive.tar.gz"), "gz");
    EXPECT_EQ(fileExtension("README"), "");
    EXPECT_EQ(fileExtension("trailing."), "");

    // The pairs sit on both sides of each step: a column is added at exactly 676, 1056 and 1416.
    const std::pair<double, int> widths[] = {{320, 1},  {675, 1},  {676, 2}, {1055, 2},
                                             {1056, 3}, {1415, 3}, {1416, 4}};
    for (const auto &[width, columns] : widths)
        EXPECT_EQ(skeletonGridColumns(width), columns) << width;

    // The percentage is cut, not rounded, so 0.999 shows 99%. From 1.0 upwards the number
    // disappears, and negative progress shows as 0%.
    EXPECT_EQ(loadingProgressText("Upload", 0.999), QString::fromUtf8("Upload · 99%"));
    EXPECT_EQ(loadingProgressText("Upload", 1.0), "Upload");
    EXPECT_EQ(loadingProgressText("Upload", 1.7), "Upload");
    EXPECT_EQ(loadingProgressText("Upload", -0.2), QString::fromUtf8("Upload · 0%"));
    EXPECT_EQ(loadingProgressText("Upload", std::nullopt), "Upload");
    // A total of 0 leaves only the loaded amount.
    EXPECT_EQ(loadingProgressBytes(1536, 0), "1.5 KB");
    EXPECT_EQ(loadingProgressBytes(1048576, 3145728), "1.0 MB / 3.0 MB");
}

TEST(PatternBackgroundLayout, TilesCoverThePanelCentredAndOverhanging)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Neighbouring tiles overlap, as the step is smaller than the tile. For 1366 x 768, four
    // columns span 3 × 294.2724 + 360.2724 ≈ 1243, too little, so five span 1537.362 and the
    // surplus of 171.362 is halved into an origin of -85.681. Two rows span 636 + 690 = 1326,
    // giving (768 - 1326) / 2 = -279. An unusable size, including an infinite one, gives an empty
    // grid instead of an endless tile count.
    const struct
    {
        const char *name;
        double width;
        double height;
        int columns;
        int rows;
        double originX;
        double originY;
    } cases[] = {
        {"a 1366 x 768 window", 1366, 768, 5, 2, -85.6810, -279},
        {"a small panel still gets two by two", 300, 200, 2, 2, -177.2724, -563},
        {"no width", 0, 500, 0, 0, 0, 0},
        {"no height", 500, 0, 0, 0, 0, 0},
        {"an unbounded height", 500, inf, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PatternTileGrid grid = PatternBackgroundLayout::grid(c.width, c.height);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_NEAR(grid.originX, c.originX, 1e-3);
        EXPECT_NEAR(grid.originY, c.originY, 1e-3);
        if (grid.isEmpty())
            continue;
        EXPECT_NEAR(grid.tileHeight, 690, 1e-9);
        EXPECT_NEAR(grid.tileWidth, 360.2724, 1e-3);
        EXPECT_NEAR(grid.stepX, 294.2724, 1e-3);
        EXPECT_NEAR(grid.stepY, 636, 1e-9);
        // The overhang is the same on opposite edges.
        const double right = grid.originX + (grid.columns - 1) * grid.stepX + grid.tileWidth;
        EXPECT_NEAR(-grid.originX, right - c.width, 1e-9);
    }
    // The scale is held to 0.2 ... 5.
    EXPECT_NEAR(PatternBackgroundLayout::grid(500, 500, 40).tileHeight, 2300, 1e-9);
    // 92 / 0.2 and 2300 / 5 both give an unscaled height of 460, so the 690 above corresponds to a
    // default scale of 1.5.
    EXPECT_NEAR(PatternBackgroundLayout::grid(500, 500, 0).tileHeight, 92, 1e-9);
}

} // namespace
