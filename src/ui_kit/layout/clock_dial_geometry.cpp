/*
 * Converts between positions on a clock dial and hours or minutes, and gives the labels and key
 * steps. Angles are measured clockwise from 12; hourAt() and minuteAt() round them to the nearest
 * mark, and the hand functions go the other way through pointOnRing(). It keeps no state.
 */
#include "clock_dial_geometry.h"

#include "core/locale/persian_digits.h"

#include <Qt>

#include <cmath>
#include <numbers>

namespace vesk {

namespace {

// Angle from 12 o'clock, clockwise, in 0 .. 2π.
double angleAt(const QPointF &position, double *distance)
{
    const double dx = position.x() - ClockDialGeometry::kCenter;
    const double dy = position.y() - ClockDialGeometry::kCenter;
    if (distance)
        *distance = std::sqrt(dx * dx + dy * dy);
    // atan2 starts at 3 o'clock and, as y grows downwards, runs clockwise; the quarter turn moves
    // zero to the top.
    double angle = std::atan2(dy, dx) + std::numbers::pi / 2;
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    return angle;
}

int positiveMod(long value, int base)
{
    // The % operator keeps the sign of the dividend: -1 % 12 is -1, which becomes 11.
    const long r = value % base;
    return int(r < 0 ? r + base : r);
}

} // namespace

int ClockDialGeometry::hourAt(const QPointF &position)
{
    double distance = 0;
    const double angle = angleAt(position, &distance);
    // std::lround rounds halves away from zero.
    const int k = positiveMod(std::lround(angle / (std::numbers::pi / 6)), 12);
    // At 90 degrees k is 3: hour 3 on the outer ring, 15 on the inner. At the top they are 12 and
    // 0.
    if (distance >= kRingSplit)
        return k == 0 ? 12 : k;
    return k == 0 ? 0 : k + 12;
}

int ClockDialGeometry::minuteAt(const QPointF &position)
{
    const double angle = angleAt(position, nullptr);
    // At 358 degrees this rounds to 60, which wraps to 0.
    return positiveMod(std::lround(angle / (std::numbers::pi / 30)), 60);
}

QPointF ClockDialGeometry::pointOnRing(int step, int steps, double radius)
{
    const double angle = step * (2 * std::numbers::pi / steps) - std::numbers::pi / 2;
    return {kCenter + std::cos(angle) * radius, kCenter + std::sin(angle) * radius};
}

QPointF ClockDialGeometry::hourHandEnd(int hour)
{
    // Mirrors hourAt(): 12 and 0 share an angle, so only the radius tells them apart.
    const bool inner = hour == 0 || hour >= 13;
    return pointOnRing(positiveMod(hour, 12), 12, inner ? kInnerRadius : kOuterRadius);
}

QPointF ClockDialGeometry::minuteHandEnd(int minute)
{
    return pointOnRing(positiveMod(minute, 60), 60, kOuterRadius);
}

QString ClockDialGeometry::hourLabel(int hour, bool persianDigits)
{
    const QString text = hour == 0 ? QStringLiteral("00") : QString::number(hour);
    return persianDigits ? toPersianDigits(text) : text;
}

QString ClockDialGeometry::minuteLabel(int minute, bool persianDigits)
{
    const QString text = QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
    return persianDigits ? toPersianDigits(text) : text;
}

int ClockDialGeometry::keyStep(int key, bool minuteFace)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Down:
    case Qt::Key_Left:
        return -1;
    case Qt::Key_PageUp:
        // Five minutes is the distance between two hour marks on the dial.
        return minuteFace ? 5 : 0;
    case Qt::Key_PageDown:
        return minuteFace ? -5 : 0;
    default:
        return 0;
    }
}

} // namespace vesk
