#pragma once

#include "core/storage/off_thread.h"

#include <QSemaphore>

#include <memory>
#include <utility>

namespace vesk::test {

// Holds every thread of the file pool (core/storage/off_thread.h) until released, so that work
// handed to it waits: a test sees what the GUI thread shows while the work is still out, and
// what happens when its owner goes before it is done.
class HeldPool
{
public:
    HeldPool()
    {
        for (int i = 0; i < threads_; ++i)
            fileWorkPool().start([started = started_, gate = gate_] {
                started->release();
                gate->acquire();
            });
        started_->acquire(threads_);
    }
    ~HeldPool() { release(); }
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

    void release() { gate_->release(threads_ - std::exchange(released_, threads_)); }

private:
    const int threads_ = fileWorkPool().maxThreadCount();
    int released_ = 0;
    std::shared_ptr<QSemaphore> started_ = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
};

} // namespace vesk::test
