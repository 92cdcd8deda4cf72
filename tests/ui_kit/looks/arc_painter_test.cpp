#include "ui_kit/looks/arc_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vesk;

namespace {

QImage painted(ArcPainter &arc, QSize size)
{
    arc.setSize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    arc.paint(&painter);
    painter.end();
    return image;
}

// Whether the stroke covers the point of the circle at `degrees`, clockwise from three o'clock.
bool inkedAt(const QImage &image, double degrees, double radius)
{
    const double at = degrees * std::numbers::pi / 180;
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    const QPoint point = (centre + QPointF(std::cos(at), std::sin(at)) * radius).toPoint();
    return qAlpha(image.pixel(point)) > 128;
}

} // namespace

// The spinner's 270 degrees from three o'clock run clockwise on screen (down first), leaving the
// quarter above the start open; the progress ring's arc starts at the top; a whole turn is a
// ring; the stroke stays inside the box.
TEST(ArcPainter, ArcsRunClockwiseFromTheirStartAndStayInTheBox)
{
    struct Case
    {
        const char *name;
        double start, sweep;
        QList<double> inked, clear;
    };
    const Case cases[] = {
        {"spinner", 0, 270, {10, 90, 180, 260}, {300, 330}},
        {"progress, a quarter", -90, 90, {-80, -10}, {45, 135, 225}},
        {"whole turn", 0, 360, {0, 90, 180, 270, 315}, {}},
        {"nothing", 0, 0, {}, {0, 90, 180, 270}},
    };
    for (const Case &c : cases) {
        ArcPainter arc;
        arc.setColor(Qt::red);
        arc.setStrokeWidth(4);
        arc.setStartAngle(c.start);
        arc.setSweepAngle(c.sweep);
        const QImage image = painted(arc, QSize(40, 40));
        // The stroke's centre line runs 18 px from the centre: (40 - 4) / 2.
        for (const double at : c.inked)
            EXPECT_TRUE(inkedAt(image, at, 18)) << c.name << " at " << at;
        for (const double at : c.clear)
            EXPECT_FALSE(inkedAt(image, at, 18)) << c.name << " at " << at;
        EXPECT_FALSE(inkedAt(image, 45, 10)) << c.name << ": the inside stays clear";
    }
    EXPECT_EQ(ArcPainter::strokeSquare(QSizeF(40, 30), 4), QRectF(7, 2, 26, 26));
}
