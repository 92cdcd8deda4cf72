#include "ui_kit/looks/skeleton_gradient.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The column of the brightest pixel of a row.
int brightestColumn(const QImage &image, int row)
{
    int best = 0;
    for (int x = 1; x < image.width(); ++x)
        if (qGray(image.pixel(x, row)) > qGray(image.pixel(best, row)))
            best = x;
    return best;
}

} // namespace

TEST(SkeletonGradient, TheLineRunsWithTheSweepAndTiltsByAFifthOfTheHalfHeight)
{
    const QSizeF box(100, 40);
    struct Case
    {
        const char *name;
        double phase;
        bool rightToLeft;
        QLineF line;
    };
    const Case cases[] = {
        {"start, left to right", 0, false, {-35, 16, 35, 24}},
        {"halfway, left to right", 0.5, false, {40, 16, 110, 24}},
        {"start, right to left", 0, true, {115, 16, 185, 24}},
        {"end, right to left", 1, true, {-35, 16, 35, 24}},
    };
    for (const Case &c : cases) {
        const QLineF line = SkeletonGradient::gradientLine(box, c.phase, c.rightToLeft);
        EXPECT_NEAR(line.x1(), c.line.x1(), 1e-9) << c.name;
        EXPECT_NEAR(line.y1(), c.line.y1(), 1e-9) << c.name;
        EXPECT_NEAR(line.x2(), c.line.x2(), 1e-9) << c.name;
        EXPECT_NEAR(line.y2(), c.line.y2(), 1e-9) << c.name;
    }
    // Still, the band's centre stands in the middle of the box in either direction.
    for (const bool rightToLeft : {false, true}) {
        const QLineF line = SkeletonGradient::gradientLine(
            box, SkeletonGradient::stillPhase(rightToLeft), rightToLeft);
        EXPECT_NEAR(line.center().x(), 50, 1e-9);
        EXPECT_NEAR(line.center().y(), 20, 1e-9);
    }
}

// What reduced motion leaves on screen: a still band, brightest in the middle and tilted, on
// the base colour at the ends.
TEST(SkeletonGradient, AStillPlaceholderShowsATiltedBandNotAFlatColour)
{
    SkeletonGradient gradient;
    gradient.setSize(QSizeF(100, 40));
    gradient.setBaseColor(Qt::black);
    gradient.setHighlightColor(Qt::white);
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    gradient.paint(&painter);
    painter.end();

    EXPECT_EQ(image.pixelColor(2, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(97, 20), QColor(Qt::black));
    EXPECT_GT(qGray(image.pixel(50, 20)), 240);
    // The band leans: its brightest point sits further right at the top than at the bottom.
    EXPECT_GT(brightestColumn(image, 1), brightestColumn(image, 38));
}
