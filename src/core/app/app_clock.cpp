/*
 * Implements the clock interface with the steady clock and Qt timers. One-shot and periodic timers
 * share one helper and differ only in the single-shot flag. The handle given back is the timer
 * itself, so its owner decides how long the callback can still run.
 */
#include "app_clock.h"

#include <QTimer>

namespace vesk {

namespace {

class SystemClock : public AppClock
{
public:
    qint64 nowMicros() const override
    {
        // The steady clock counts from an arbitrary point, so only the difference between two
        // readings has a meaning.
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::unique_ptr<QObject> startOneShot(std::chrono::milliseconds delay,
                                          std::function<void()> fire) override
    {
        return start(delay, true, std::move(fire));
    }

    std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds period,
                                           std::function<void()> tick) override
    {
        return start(period, false, std::move(tick));
    }

private:
    static std::unique_ptr<QObject> start(std::chrono::milliseconds interval, bool once,
                                          std::function<void()> callback)
    {
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(once);
        timer->setInterval(interval);
        // With the timer as its own context object, destroying the handle also drops the
        // connection and the callback.
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(callback));
        timer->start();
        return timer;
    }
};

} // namespace

std::shared_ptr<AppClock> AppClock::system()
{
    return std::make_shared<SystemClock>();
}

} // namespace vesk
