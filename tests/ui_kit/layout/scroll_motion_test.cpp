#include "ui_kit/layout/edge_blur_layout.h"
#include "ui_kit/layout/scroll_edges.h"
#include "ui_kit/layout/wheel_glide.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

constexpr qint64 kFrameUs = 16'000;

// Ticks a glide frame by frame until it lands; returns the offsets it passed through.
QList<double> glide(WheelGlide &glide, double offset, double minimum, double maximum, qint64 &now)
{
    QList<double> offsets;
    for (int frame = 0; frame < 1000 && glide.gliding(); ++frame) {
        now += kFrameUs;
        offset = glide.tick(offset, minimum, maximum, now);
        offsets.append(offset);
    }
    return offsets;
}

TEST(WheelGlide, OneStepGlidesSmoothlyAndLandsExactlyOnTheTarget)
{
    WheelGlide wheel;
    qint64 now = 1'000'000;
    ASSERT_TRUE(wheel.wheel(100, 200, 0, 1000, now));
    const QList<double> offsets = glide(wheel, 200, 0, 1000, now);
    ASSERT_FALSE(wheel.gliding());
    ASSERT_GT(offsets.size(), 5);
    // A 16 ms frame covers 1 - e^(-16 * 0.016), about 23 %, of what is left.
    EXPECT_NEAR(offsets.first(), 200 + 100 * (1 - std::exp(-16 * 0.016)), 1e-9);
    for (qsizetype i = 1; i < offsets.size(); ++i)
        EXPECT_GT(offsets[i], offsets[i - 1]);
    EXPECT_EQ(offsets.last(), 300);
    EXPECT_LT(300 - offsets.at(offsets.size() - 2), 0.5);
}

TEST(WheelGlide, QuickStepsAddUpAndAStepAtRestStartsFromTheList)
{
    WheelGlide wheel;
    qint64 now = 0;
    double offset = 50;
    wheel.wheel(100, offset, 0, 1000, now);
    offset = wheel.tick(offset, 0, 1000, now += kFrameUs);
    wheel.wheel(100, offset, 0, 1000, now);
    wheel.wheel(100, offset, 0, 1000, now);
    EXPECT_EQ(wheel.target(), 350);
    EXPECT_EQ(glide(wheel, offset, 0, 1000, now).last(), 350);

    // Clamped to the extent, and a later step starts from wherever the list now is.
    wheel.wheel(900, 350, 0, 1000, now);
    EXPECT_EQ(wheel.target(), 1000);
    glide(wheel, 350, 0, 1000, now);
    wheel.wheel(-100, 640, 0, 1000, now);
    EXPECT_EQ(wheel.target(), 540);
}

TEST(WheelGlide, NothingToScrollOrNoDistanceLeavesTheEventToOthers)
{
    WheelGlide wheel;
    EXPECT_FALSE(wheel.wheel(100, 0, 0, 0, 0)); // content shorter than the view
    EXPECT_FALSE(wheel.wheel(100, 0, 10, 5, 0));
    EXPECT_FALSE(wheel.wheel(0, 0, 0, 500, 0));
    EXPECT_FALSE(wheel.gliding());
}

TEST(WheelGlide, AStepPastTheEndLandsOnTheFirstTick)
{
    WheelGlide wheel;
    qint64 now = 0;
    ASSERT_TRUE(wheel.wheel(100, 500, 0, 500, now));
    EXPECT_EQ(wheel.target(), 500);
    EXPECT_EQ(wheel.tick(500, 0, 500, now += kFrameUs), 500);
    EXPECT_FALSE(wheel.gliding());
}

TEST(WheelGlide, FramesAreClampedAndShrinkingExtentsPullTheTargetIn)
{
    WheelGlide wheel;
    qint64 now = 0;
    wheel.wheel(400, 0, 0, 1000, now);
    // A stalled frame of two seconds counts as 50 ms: about 55 % of the way.
    EXPECT_NEAR(wheel.tick(0, 0, 1000, now += 2'000'000), 400 * (1 - std::exp(-16 * 0.05)), 1e-9);
    // A repeated time stamp counts as 1 ms.
    EXPECT_NEAR(wheel.tick(0, 0, 1000, now), 400 * (1 - std::exp(-16 * 0.001)), 1e-9);
    // The list got shorter under the glide: the target follows the new end.
    const QList<double> offsets = glide(wheel, 100, 0, 250, now);
    EXPECT_EQ(wheel.target(), 250);
    EXPECT_EQ(offsets.last(), 250);
}

TEST(WheelGlide, ADragStopsTheGlideWhereTheListIs)
{
    WheelGlide wheel;
    wheel.wheel(300, 0, 0, 1000, 0);
    wheel.stop(120);
    EXPECT_FALSE(wheel.gliding());
    EXPECT_EQ(wheel.target(), 120);
    EXPECT_EQ(wheel.tick(120, 0, 1000, kFrameUs), 120);
}

TEST(WheelGlide, WheelStepsPreferTheTouchpadsPixelsAndPointTowardsTheEnd)
{
    EXPECT_EQ(WheelGlide::wheelStep(-120, 0, 3), 60); // one notch towards the user
    EXPECT_EQ(WheelGlide::wheelStep(240, 0, 3), -120);
    EXPECT_EQ(WheelGlide::wheelStep(-120, -7, 3), 7);      // a touchpad's exact distance
    EXPECT_EQ(WheelGlide::wheelStep(-120, 0, 0, 2.0), 40); // at least one line per notch
}

TEST(ScrollEdges, FlagsAllowTwoPixelsOfSlackAtEitherEnd)
{
    struct Row
    {
        double offset;
        double minimum;
        double maximum;
        bool up;
        bool down;
    };
    const Row rows[] = {
        {0, 0, 0, false, false}, // shorter than the view
        {0, 0, 2, false, false}, // an extent of 2 is not worth an arrow
        {0, 0, 500, false, true},    {2, 0, 500, false, true},   {2.5, 0, 500, true, true},
        {497.5, 0, 500, true, true}, {498, 0, 500, true, false}, {500, 0, 500, true, false},
        {-40, -50, 450, true, true}, // a list whose origin moved
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.offset);
        const ScrollEdgeFlags flags = ScrollEdges::flags(row.offset, row.minimum, row.maximum);
        EXPECT_EQ(flags.canScrollUp, row.up);
        EXPECT_EQ(flags.canScrollDown, row.down);
    }
}

TEST(ScrollEdges, StepsStopAtTheEnds)
{
    EXPECT_EQ(ScrollEdges::stepTarget(30, -60, 0, 400), 0);
    EXPECT_EQ(ScrollEdges::stepTarget(380, 60, 0, 400), 400);
    EXPECT_EQ(ScrollEdges::stepTarget(100, 60, 0, 400), 160);
    EXPECT_EQ(ScrollEdges::stepTarget(0, 60, 0, -10), 0); // nothing to scroll
}

TEST(EdgeBlurLayout, DefaultStopsBlurTheOuterHalfAndFadeTheInnerHalf)
{
    const EdgeBlurEdge top = EdgeBlurLayout::edge(EdgeBlurSide::Top, 24);
    EXPECT_EQ(top.sigma, 6);
    const QList<EdgeBlurBand> bands = EdgeBlurLayout::bands(top, 300, 400);
    ASSERT_EQ(bands.size(), 4);
    EXPECT_EQ(bands[0], (EdgeBlurBand{QRectF(0, 0, 300, 12), 1}));
    EXPECT_EQ(bands[1].rect, QRectF(0, 12, 300, 4));
    EXPECT_NEAR(bands[1].opacity, 5.0 / 6, 1e-9);
    EXPECT_NEAR(bands[2].opacity, 0.5, 1e-9);
    EXPECT_NEAR(bands[3].opacity, 1.0 / 6, 1e-9);
    EXPECT_EQ(bands[3].rect, QRectF(0, 20, 300, 4));

    // The other edges measure their strip from their own side, outermost band first.
    const auto bottom =
        EdgeBlurLayout::bands(EdgeBlurLayout::edge(EdgeBlurSide::Bottom, 24), 300, 400);
    EXPECT_EQ(bottom[0].rect, QRectF(0, 388, 300, 12));
    EXPECT_EQ(bottom[3].rect, QRectF(0, 376, 300, 4));
    const auto right =
        EdgeBlurLayout::bands(EdgeBlurLayout::edge(EdgeBlurSide::Right, 24), 300, 400);
    EXPECT_EQ(right[0].rect, QRectF(288, 0, 12, 400));
    const auto left = EdgeBlurLayout::bands(EdgeBlurLayout::edge(EdgeBlurSide::Left, 24), 300, 400);
    EXPECT_EQ(left[1].rect, QRectF(12, 0, 4, 400));

    // A strip never reaches past the view; nothing is drawn in an empty view.
    EXPECT_EQ(EdgeBlurLayout::bands(top, 300, 12)[0].rect, QRectF(0, 0, 300, 6));
    EXPECT_TRUE(EdgeBlurLayout::bands(top, 0, 400).isEmpty());
}

// Where shaders run an edge is one strip; its fade runs from 0 at the view's outer edge to 1
// at the strip's inner edge, whichever side it is on.
TEST(EdgeBlurLayout, StripsMeasureTheirFadeFromTheirOwnSide)
{
    struct Case
    {
        EdgeBlurSide::Side side;
        QRectF rect;
        QPointF outer; // texture coordinates of a point on the outer edge
        QPointF inner; // and on the inner one
    };
    const Case cases[] = {
        {EdgeBlurSide::Top, QRectF(0, 0, 300, 24), {0.3, 0}, {0.3, 1}},
        {EdgeBlurSide::Bottom, QRectF(0, 376, 300, 24), {0.3, 1}, {0.3, 0}},
        {EdgeBlurSide::Left, QRectF(0, 0, 24, 400), {0, 0.7}, {1, 0.7}},
        {EdgeBlurSide::Right, QRectF(276, 0, 24, 400), {1, 0.7}, {0, 0.7}},
    };
    for (const Case &c : cases) {
        const auto strip = EdgeBlurLayout::strip(EdgeBlurLayout::edge(c.side, 24), 300, 400);
        ASSERT_TRUE(strip.has_value()) << c.side;
        EXPECT_EQ(strip->rect, c.rect) << c.side;
        const auto offset = [&](QPointF uv) {
            return strip->across.x() * uv.x() + strip->across.y() * uv.y() + strip->across.z();
        };
        EXPECT_FLOAT_EQ(offset(c.outer), 0) << c.side;
        EXPECT_FLOAT_EQ(offset(c.inner), 1) << c.side;
    }

    // Drawn at 1/sigma and rounded up; the default stops reach the shader as they are.
    const auto top =
        EdgeBlurLayout::strip(EdgeBlurLayout::edge(EdgeBlurSide::Top, 64, 5), 901, 800);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->textureSize, QSize(181, 13));
    EXPECT_EQ(top->stopCount, 2);
    EXPECT_EQ(top->offsets, QVector4D(0.5f, 1, 0, 0));
    EXPECT_EQ(top->alphas, QVector4D(1, 0, 0, 0));
    // Never deeper than the view; nothing in an empty one.
    EXPECT_EQ(EdgeBlurLayout::strip(EdgeBlurLayout::edge(EdgeBlurSide::Top, 64), 300, 40)->rect,
              QRectF(0, 0, 300, 40));
    EXPECT_FALSE(EdgeBlurLayout::strip(EdgeBlurLayout::edge(EdgeBlurSide::Top, 64), 0, 40));
}

// A fade longer than the shader takes is drawn in bands even where shaders run; without
// shaders every edge is.
TEST(EdgeBlurLayout, LongFadesAndUnshadedViewsDrawInBands)
{
    EdgeBlurEdge plain = EdgeBlurLayout::edge(EdgeBlurSide::Top, 24);
    EdgeBlurEdge stepped = EdgeBlurLayout::edge(EdgeBlurSide::Bottom, 24);
    stepped.stops = {{0, true}, {0.2, false}, {0.4, true}, {0.6, false}, {1, true}};
    const QVariantList edges{QVariant::fromValue(plain), QVariant::fromValue(stepped)};

    const QVariantList strips = EdgeBlurLayout::stripsOf(edges, 300, 400);
    ASSERT_EQ(strips.size(), 1);
    EXPECT_EQ(strips[0].value<EdgeBlurStrip>().rect, QRectF(0, 0, 300, 24));
    const QVariantList shadedBands = EdgeBlurLayout::bandedEdgesOf(edges, true);
    ASSERT_EQ(shadedBands.size(), 1);
    EXPECT_EQ(shadedBands[0].value<EdgeBlurEdge>(), stepped);
    EXPECT_EQ(EdgeBlurLayout::bandedEdgesOf(edges, false), edges);
}

TEST(EdgeBlurLayout, FadingScrollViewsBlurOnlyTheEdgesWithMoreToSee)
{
    EXPECT_TRUE(EdgeBlurLayout::fadingScrollEdges(false, false, 0, 20).isEmpty());
    const auto both = EdgeBlurLayout::fadingScrollEdges(true, true, 0, 20);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].edge, EdgeBlurSide::Top);
    EXPECT_EQ(both[0].size, 20);
    EXPECT_EQ(both[1].edge, EdgeBlurSide::Bottom);
    EXPECT_EQ(both[1].size, 24);
    EXPECT_EQ(both[1].stops, EdgeBlurLayout::defaultStops());
    // Under a header the top strip covers the header too.
    const auto header = EdgeBlurLayout::fadingScrollEdges(true, false, 48, 24);
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header[0].size, 72);
}

} // namespace
