#include "screenshot_comparison.h"

#include <QPainter>

#include <gtest/gtest.h>

using vesk::testing::compareScreenshots;

namespace {

// A progress bar at 99 % the way the kit draws it: a track and a fill from the start edge.
QImage bar(double progress, bool fromRight, double shift = 0)
{
    QImage image(260, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF5, 0xE7, 0xEE));
    painter.drawRoundedRect(QRectF(8 + shift, 18, 244, 4), 2, 2);
    painter.setBrush(QColor(0xB8, 0x42, 0x79));
    const double width = 244 * progress;
    painter.drawRoundedRect(QRectF((fromRight ? 252 - width : 8) + shift, 18, width, 4), 2, 2);
    return image;
}

TEST(ScreenshotComparison, AntialiasingNoisePassesAndAWrongBarFails)
{
    const QImage reference = bar(0.99, true);
    EXPECT_TRUE(compareScreenshots(reference, reference).matches());
    // Sub-pixel placement moves only the shades of the edges.
    EXPECT_TRUE(compareScreenshots(bar(0.99, true, 0.4), reference).matches());
    // The fault of the right-to-left bar: almost empty instead of almost full.
    EXPECT_FALSE(compareScreenshots(bar(0.01, true), reference).matches());
    EXPECT_FALSE(compareScreenshots(bar(0.5, false), bar(0.5, true)).matches());
    EXPECT_FALSE(compareScreenshots(reference.copy(0, 0, 200, 40), reference).matches());
    // A soft badge (a 12 % tint on white) in the wrong place.
    QImage badge(240, 60, QImage::Format_ARGB32);
    badge.fill(Qt::white);
    QImage moved = badge.copy();
    QPainter(&badge).fillRect(QRect(190, 36, 30, 18), QColor(0xF5, 0xE8, 0xEE));
    QPainter(&moved).fillRect(QRect(20, 36, 30, 18), QColor(0xF5, 0xE8, 0xEE));
    EXPECT_FALSE(compareScreenshots(moved, badge).matches());
    EXPECT_FALSE(compareScreenshots(QImage(), reference).matches());
}

} // namespace
