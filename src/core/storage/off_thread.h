#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace vesk {

// The pool that reads, copies and decodes user files and large cache files, apart from Qt's
// global pool (which Qt Quick's image loading shares), so that a slow disk never holds a
// picture back and never the GUI thread.
QThreadPool &fileWorkPool();

// Whether the application is quitting. Long file work (a copy of a whole video) checks it
// between pieces and gives up, since the exit waits for the pool to finish what it holds.
bool fileWorkStopping();

// Hands the freed heap that the C library keeps (after a page or a media player has gone)
// back to the system, on the file pool: the trim takes the allocator's locks, not the GUI
// thread. Nothing where the C library offers no trim.
void trimFreedHeapOffThread();

// Starts `work` on the file pool; the future holds its answer (or the exception it threw) and
// may be awaited by several coroutines, each resuming on its own thread. The work must own
// what it touches: it may still run after the awaiting objects are gone.
template <typename Work> auto startOffThread(Work work) -> QFuture<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    fileWorkPool().start([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// Runs `work` on the file pool and resumes the awaiting coroutine on its own thread with the
// answer (an exception thrown by the work is rethrown there). The work must own what it
// touches: it may still run after the awaiting object is gone.
template <typename Work> auto runOffThread(Work work) -> QCoro::Task<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    QFuture<Result> future = startOffThread(std::move(work));
    if constexpr (std::is_void_v<Result>) {
        co_await future;
    } else {
        Result result = co_await future;
        co_return result;
    }
}

} // namespace vesk
