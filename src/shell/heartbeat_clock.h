#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace vesk {

// The time and the periodic timer of the workspace heartbeat. The running app uses the
// monotonic clock and a QTimer; tests pass a clock they move by hand, so that the heartbeat's
// spacing and rhythm are checked without waiting.
class HeartbeatClock
{
public:
    virtual ~HeartbeatClock() = default;

    // Monotonic microseconds.
    virtual qint64 nowMicros() const = 0;
    // Calls `tick` every `period` until the returned handle is destroyed.
    virtual std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds period,
                                                   std::function<void()> tick) = 0;

    static std::shared_ptr<HeartbeatClock> system();
};

} // namespace vesk
