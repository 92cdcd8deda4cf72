#include "arc_painter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace vesk {

ArcPainter::ArcPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ArcPainter::changed()
{
    update();
    emit lookChanged();
}

void ArcPainter::setColor(const QColor &color)
{
    if (color_ == color)
        return;
    color_ = color;
    changed();
}

void ArcPainter::setStrokeWidth(double width)
{
    if (qFuzzyCompare(strokeWidth_, width))
        return;
    strokeWidth_ = width;
    changed();
}

void ArcPainter::setStartAngle(double degrees)
{
    if (qFuzzyCompare(startAngle_, degrees))
        return;
    startAngle_ = degrees;
    changed();
}

void ArcPainter::setSweepAngle(double degrees)
{
    if (qFuzzyCompare(sweepAngle_, degrees))
        return;
    sweepAngle_ = degrees;
    changed();
}

void ArcPainter::setRoundCap(bool round)
{
    if (roundCap_ == round)
        return;
    roundCap_ = round;
    changed();
}

QRectF ArcPainter::strokeSquare(QSizeF box, double strokeWidth)
{
    const double side = std::max(0.0, std::min(box.width(), box.height()) - strokeWidth);
    return {(box.width() - side) / 2, (box.height() - side) / 2, side, side};
}

void ArcPainter::paint(QPainter *painter)
{
    const QRectF square = strokeSquare(size(), strokeWidth_);
    const double sweep = std::clamp(sweepAngle_, -360.0, 360.0);
    if (square.isEmpty() || strokeWidth_ <= 0 || !color_.isValid() || color_.alpha() == 0 ||
        std::abs(sweep) < 0.01)
        return;
    QPen pen(color_, strokeWidth_);
    pen.setCapStyle(roundCap_ ? Qt::RoundCap : Qt::FlatCap);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (std::abs(sweep) >= 360) {
        painter->drawEllipse(square);
        return;
    }
    // QPainter counts sixteenths of a degree, counter-clockwise.
    painter->drawArc(square, int(std::lround(-startAngle_ * 16)), int(std::lround(-sweep * 16)));
}

} // namespace vesk
