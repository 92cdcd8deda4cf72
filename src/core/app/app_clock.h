#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace vesk {

// The time and the timers of everything that waits: socket back-off, handshake deadlines and
// pings, refresh spacing, the workspace heartbeat, menu delays. The running app uses the
// monotonic clock and QTimer; tests pass a clock they move by hand (tests/support/
// manual_clock.h), so that sequences and deadlines are checked without waiting.
class AppClock
{
public:
    virtual ~AppClock() = default;

    // Monotonic microseconds.
    virtual qint64 nowMicros() const = 0;
    // Calls `fire` once after `delay` unless the returned handle is destroyed first. The
    // callback may destroy the handle (deleteLater) itself.
    virtual std::unique_ptr<QObject> startOneShot(std::chrono::milliseconds delay,
                                                  std::function<void()> fire) = 0;
    // Calls `tick` every `period` until the returned handle is destroyed.
    virtual std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds period,
                                                   std::function<void()> tick) = 0;

    static std::shared_ptr<AppClock> system();
};

} // namespace vesk
