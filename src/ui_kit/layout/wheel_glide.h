#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// Turns mouse-wheel steps into a glide: steps add up in a target offset, and every frame moves
// the list a share of the remaining distance (1 - e^(-smoothing * dt)) until it is within half a
// pixel, where it lands exactly. Offsets are in the list's screen direction (contentY/contentX),
// so a reversed list needs no sign change here. One per wheel-eased list; AppScrollbar drives it
// from a frame ticker and hands in the list's current offset and extents each time.
class WheelGlide : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool gliding READ gliding NOTIFY glidingChanged)
    Q_PROPERTY(double target READ target NOTIFY targetChanged)
    Q_PROPERTY(double smoothing READ smoothing WRITE setSmoothing NOTIFY smoothingChanged)

public:
    static constexpr double kSmoothing = 16.0;
    static constexpr double kMinStepSeconds = 0.001;
    // A stalled frame counts as 50 ms, so that the list never leaps.
    static constexpr double kMaxStepSeconds = 0.05;
    static constexpr double kLandingDistance = 0.5;
    // Pixels per wheel notch and scroll line: three lines make 60, the keyboard step.
    static constexpr double kPixelsPerLine = 20.0;

    using QObject::QObject;

    bool gliding() const { return gliding_; }
    double target() const { return target_; }
    double smoothing() const { return smoothing_; }
    void setSmoothing(double smoothing);

    // The distance of one wheel event along the list's axis, positive towards the end:
    // the pixel distance a touchpad reports, else the notches (120 per notch) times the
    // platform's scroll lines. Multiplied by `factor`.
    Q_INVOKABLE static double wheelStep(double angleDelta, double pixelDelta, int scrollLines,
                                        double factor = 1.0);

    // A wheel step over a list at `offset` that can scroll between `minimum` and `maximum`.
    // Returns false (the event is someone else's) when the list cannot scroll or the step is 0.
    // `nowUs` is the event's time in microseconds on the same clock as tick().
    Q_INVOKABLE bool wheel(double step, double offset, double minimum, double maximum,
                           qint64 nowUs);
    // One frame: the offset the list moves to. Ends the glide when it lands on the target.
    Q_INVOKABLE double tick(double offset, double minimum, double maximum, qint64 nowUs);
    // The user grabbed the list (a drag, the scroll bar): the glide stops where the list is.
    Q_INVOKABLE void stop(double offset);
    // A monotonic clock in microseconds for the QML side's ticks.
    Q_INVOKABLE static qint64 nowUs();

Q_SIGNALS:
    void glidingChanged();
    void targetChanged();
    void smoothingChanged();

private:
    void setGliding(bool gliding);
    void setTarget(double target);

    bool gliding_ = false;
    double target_ = 0;
    double smoothing_ = kSmoothing;
    qint64 lastTickUs_ = 0;
};

} // namespace vesk
