#include "skeleton_gradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vesk {

SkeletonGradient::SkeletonGradient(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SkeletonGradient::changed()
{
    update();
    emit lookChanged();
}

void SkeletonGradient::setBaseColor(const QColor &color)
{
    if (baseColor_ == color)
        return;
    baseColor_ = color;
    changed();
}

void SkeletonGradient::setHighlightColor(const QColor &color)
{
    if (highlightColor_ == color)
        return;
    highlightColor_ = color;
    changed();
}

void SkeletonGradient::setRadius(double radius)
{
    if (qFuzzyCompare(radius_, radius))
        return;
    radius_ = radius;
    changed();
}

void SkeletonGradient::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft_ == rightToLeft)
        return;
    rightToLeft_ = rightToLeft;
    changed();
}

void SkeletonGradient::setPhase(double phase)
{
    if (qFuzzyCompare(phase_, phase))
        return;
    phase_ = phase;
    changed();
}

void SkeletonGradient::setStill(bool still)
{
    if (still_ == still)
        return;
    still_ = still;
    changed();
}

double SkeletonGradient::stillPhase(bool rightToLeft)
{
    // a = 0 in both directions.
    return rightToLeft ? 2.0 / 3.0 : 1.0 / 3.0;
}

QLineF SkeletonGradient::gradientLine(QSizeF box, double phase, bool rightToLeft)
{
    const double a = rightToLeft ? 2 - 3 * phase : 3 * phase - 1;
    const auto at = [box](double x, double y) {
        return QPointF(box.width() / 2 * (1 + x), box.height() / 2 * (1 + y));
    };
    return {at(a - 0.7, -0.2), at(a + 0.7, 0.2)};
}

void SkeletonGradient::paint(QPainter *painter)
{
    const QSizeF box = size();
    if (box.isEmpty())
        return;
    const QLineF line = gradientLine(box, still_ ? stillPhase(rightToLeft_) : phase_, rightToLeft_);
    QLinearGradient gradient(line.p1(), line.p2());
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0.2, baseColor_);
    gradient.setColorAt(0.5, highlightColor_);
    gradient.setColorAt(0.8, baseColor_);
    const double r = std::min(radius_, std::min(box.width(), box.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), box), r, r);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(shape, gradient);
}

} // namespace vesk
