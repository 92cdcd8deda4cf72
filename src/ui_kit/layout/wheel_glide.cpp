#include "wheel_glide.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace vesk {

void WheelGlide::setSmoothing(double smoothing)
{
    if (smoothing == smoothing_)
        return;
    smoothing_ = smoothing;
    Q_EMIT smoothingChanged();
}

double WheelGlide::wheelStep(double angleDelta, double pixelDelta, int scrollLines, double factor)
{
    // Wheel deltas point towards the start (a wheel turned away from the user is positive).
    const double distance = pixelDelta != 0
                                ? -pixelDelta
                                : -angleDelta / 120.0 * std::max(1, scrollLines) * kPixelsPerLine;
    return distance * factor;
}

bool WheelGlide::wheel(double step, double offset, double minimum, double maximum, qint64 nowUs)
{
    if (!(maximum > minimum) || step == 0 || !std::isfinite(step))
        return false;
    // Quick steps add up: only a glide at rest starts from where the list is.
    const double from = gliding_ ? target_ : offset;
    setTarget(std::clamp(from + step, minimum, maximum));
    lastTickUs_ = nowUs;
    setGliding(true);
    return true;
}

double WheelGlide::tick(double offset, double minimum, double maximum, qint64 nowUs)
{
    if (!gliding_)
        return offset;
    const double dt =
        std::clamp(double(nowUs - lastTickUs_) / 1e6, kMinStepSeconds, kMaxStepSeconds);
    lastTickUs_ = nowUs;
    // The extents may have moved since the step (older messages loaded above).
    setTarget(std::clamp(target_, minimum, std::max(minimum, maximum)));
    const double remaining = target_ - offset;
    if (std::abs(remaining) >= kLandingDistance)
        return offset + remaining * (1 - std::exp(-smoothing_ * dt));
    setGliding(false);
    return target_;
}

void WheelGlide::stop(double offset)
{
    setTarget(offset);
    setGliding(false);
}

qint64 WheelGlide::nowUs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.nsecsElapsed() / 1000;
}

void WheelGlide::setGliding(bool gliding)
{
    if (gliding == gliding_)
        return;
    gliding_ = gliding;
    Q_EMIT glidingChanged();
}

void WheelGlide::setTarget(double target)
{
    if (target == target_)
        return;
    target_ = target;
    Q_EMIT targetChanged();
}

} // namespace vesk
