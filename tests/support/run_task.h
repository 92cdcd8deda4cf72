#pragma once

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace vesk::test {

// The limits below end a test that hangs; they do not time the code. The sanitizer build
// records a whole stack at every allocation (the leak suppressions need frames inside the
// system's libraries, which have no frame pointers), which makes allocation-heavy work 15 to 20
// times slower than the normal build, and more under the full suite's load.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kLimitScale = 4;
#else
inline constexpr int kLimitScale = 1;
#endif

// Runs the event loop until the task finishes; throws when it takes longer than the limit.
// An exception thrown by the task comes out of here.
template <typename T>
T runTask(QCoro::Task<T> task,
          std::chrono::milliseconds limit = std::chrono::seconds(20) * kLimitScale)
{
    QEventLoop loop;
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
    auto waiter = [&]() -> QCoro::Task<> {
        try {
            T result = co_await std::move(task);
            value.emplace(std::move(result));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = waiter();
    if (!done) {
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void runTask(QCoro::Task<> task,
                    std::chrono::milliseconds limit = std::chrono::seconds(20) * kLimitScale)
{
    auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    runTask(wrapped(std::move(task)), limit);
}

// Runs the event loop until the condition holds or the limit passes; returns the condition.
template <typename Condition>
bool waitUntil(Condition condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10) * kLimitScale)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit.count())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Spins the event loop for a while.
inline void spin(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace vesk::test
