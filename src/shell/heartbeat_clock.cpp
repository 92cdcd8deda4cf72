/*
 * Supplies real time from the steady clock and a repeating QTimer whose sole owner is the handle
 * returned to the caller.
 */
#include "heartbeat_clock.h"

#include <QTimer>

namespace vesk {

namespace {

class SystemHeartbeatClock : public HeartbeatClock
{
public:
    qint64 nowMicros() const override
    {
        // Only differences between readings mean anything; the epoch is arbitrary.
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds period,
                                           std::function<void()> tick) override
    {
        // The timer has no parent, so dropping the handle deletes it and ends the ticks.
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(period);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(tick));
        timer->start();
        return timer;
    }
};

} // namespace

std::shared_ptr<HeartbeatClock> HeartbeatClock::system()
{
    return std::make_shared<SystemHeartbeatClock>();
}

} // namespace vesk
