#pragma once

#include "core/app/app_clock.h"

#include <QList>
#include <QObject>

#include <map>

namespace vesk::test {

// A clock the test moves: time stands still until advance(), which fires every timer
// whose turn falls within the step, in order. It remembers the delay of every one-shot timer
// it was asked for, so that back-off sequences can be read back.
class ManualClock : public AppClock
{
public:
    qint64 nowMicros() const override { return now_; }

    std::unique_ptr<QObject> startOneShot(std::chrono::milliseconds delay,
                                          std::function<void()> fire) override
    {
        oneShotDelays.append(delay);
        return add(delay, false, std::move(fire));
    }

    std::unique_ptr<QObject> startPeriodic(std::chrono::milliseconds period,
                                           std::function<void()> tick) override
    {
        return add(period, true, std::move(tick));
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
            // The callback may cancel or start timers: it runs on a copy.
            const std::function<void()> callback = next->second.callback;
            if (next->second.periodic)
                next->second.due += next->second.period;
            else
                timers_.erase(next);
            callback();
        }
        now_ = end;
    }

    int pendingTimers() const { return static_cast<int>(timers_.size()); }

    // Every one-shot delay asked for, oldest first.
    QList<std::chrono::milliseconds> oneShotDelays;

private:
    struct Timer
    {
        qint64 period;
        qint64 due;
        bool periodic;
        std::function<void()> callback;
    };

    std::unique_ptr<QObject> add(std::chrono::milliseconds interval, bool periodic,
                                 std::function<void()> callback)
    {
        const int id = nextId_++;
        const qint64 micros = interval.count() * 1000;
        timers_[id] = {micros, now_ + micros, periodic, std::move(callback)};
        auto handle = std::make_unique<QObject>();
        QObject::connect(handle.get(), &QObject::destroyed, [this, id] { timers_.erase(id); });
        return handle;
    }

    qint64 now_ = 1'000'000'000;
    int nextId_ = 0;
    std::map<int, Timer> timers_;
};

} // namespace vesk::test
