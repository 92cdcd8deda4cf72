#pragma once

#include <QPointF>
#include <QString>

namespace vesk {

// The time picker's dial: a 204 px circle with an outer ring (1..12, radius 72) and an inner
// ring (00 and 13..23, radius 45) for hours, and one ring of minutes. This class maps pointer
// positions to values and values to points; the view draws.
class ClockDialGeometry
{
public:
    static constexpr double kSize = 204;
    static constexpr double kCenter = 102;
    static constexpr double kOuterRadius = 72;
    static constexpr double kInnerRadius = 45;
    static constexpr double kRingSplit = 58.5;
    static constexpr double kKnobRadius = 13;
    static constexpr double kCenterDotRadius = 3.5;
    static constexpr double kTickRadius = 1;

    // The hour (0..23) picked at a position in the dial's box: the outer ring gives 1..12, the
    // inner ring 0 and 13..23.
    static int hourAt(const QPointF &position);
    // The minute (0..59) picked at a position.
    static int minuteAt(const QPointF &position);

    // Where the hand of the current value ends, relative to the dial's box.
    static QPointF hourHandEnd(int hour);
    static QPointF minuteHandEnd(int minute);
    // The point of a value on a ring: `step` is the value's index on a face of `steps`.
    static QPointF pointOnRing(int step, int steps, double radius);

    // Labels: hours as numbers, the inner 0 as "00", minutes with two digits.
    static QString hourLabel(int hour, bool persianDigits);
    static QString minuteLabel(int minute, bool persianDigits);

    // How far a key moves the dial's value: the arrows one step, clockwise for Up and Right
    // (the face is never mirrored, so neither are they), Page Up and Page Down five minutes on
    // the minute face; 0 for any other key.
    static int keyStep(int key, bool minuteFace);
};

} // namespace vesk
