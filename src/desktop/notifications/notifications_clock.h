#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace vesk {

// The timers of the notifications socket: its handshake deadline, ping and reconnect. The
// running app uses QTimer; tests pass a clock they move by hand.
class NotificationsClock
{
public:
    virtual ~NotificationsClock() = default;

    // Calls `fire` once after `delay` unless the returned handle is destroyed first.
    virtual std::unique_ptr<QObject> startOneShot(std::chrono::milliseconds delay,
                                                  std::function<void()> fire) = 0;
    // Calls `tick` every `period` until the returned handle is destroyed.
    virtual std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds period,
                                                   std::function<void()> tick) = 0;

    static std::shared_ptr<NotificationsClock> system();
};

} // namespace vesk
