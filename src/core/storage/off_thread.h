#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

namespace vesk {

// Runs `work` on a thread of its own and resumes the caller on its own thread with the result,
// so that a read or a wait on the disk never holds up the caller's event loop. `work` must only
// use what it owns or captured by value; the caller checks that what it resumes for is still
// there. Callers keep the work and the task in named variables: GCC destroys temporaries made
// inside a co_await expression twice.
template <typename Work> auto offThread(Work work) -> QCoro::Task<std::invoke_result_t<Work &>>
{
    using Result = std::invoke_result_t<Work &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    std::thread([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    }).detach();
    Result result = co_await future;
    co_return result;
}

} // namespace vesk
