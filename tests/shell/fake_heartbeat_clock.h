#pragma once

#include "shell/heartbeat_clock.h"

#include <QObject>

#include <map>

namespace vesk::test {

// A heartbeat clock the test moves: time stands still until advance(), which fires every
// periodic timer whose turn falls within the step, in order.
class FakeHeartbeatClock : public HeartbeatClock
{
public:
    qint64 nowMicros() const override { return now_; }

    std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds period,
                                           std::function<void()> tick) override
    {
        const int id = nextId_++;
        const qint64 micros = period.count() * 1000;
        timers_[id] = {micros, now_ + micros, std::move(tick)};
        auto handle = std::make_unique<QObject>();
        QObject::connect(handle.get(), &QObject::destroyed, [this, id] { timers_.erase(id); });
        return handle;
    }

    void advance(std::chrono::milliseconds step)
    {
        const qint64 end = now_ + step.count() * 1000;
        for (;;) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.due <= end &&
                    (next == timers_.end() || it->second.due < next->second.due))
                    next = it;
            if (next == timers_.end())
                break;
            now_ = next->second.due;
            next->second.due += next->second.period;
            // The tick may cancel or restart timers: it runs on a copy.
            const std::function<void()> tick = next->second.tick;
            tick();
        }
        now_ = end;
    }

    int runningTimers() const { return static_cast<int>(timers_.size()); }

private:
    struct Timer
    {
        qint64 period;
        qint64 due;
        std::function<void()> tick;
    };
    qint64 now_ = 1'000'000'000;
    int nextId_ = 0;
    std::map<int, Timer> timers_;
};

} // namespace vesk::test
