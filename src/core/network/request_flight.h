#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>
#include <memory>
#include <optional>

namespace vesk {

// Tells the callers that wait on a running request that it has ended.
class RequestFlightSignal : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void landed();
};

// One running request whose outcome, result or failure alike, every caller that asked while
// it ran receives; the first caller runs it.
template <typename T> struct RequestFlight
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    RequestFlightSignal signal;

    void land(std::optional<T> result, std::exception_ptr failure)
    {
        value = std::move(result);
        error = failure;
        done = true;
        Q_EMIT signal.landed();
    }
};

// Waits for a flight another caller runs and hands back its outcome.
template <typename T> QCoro::Task<T> joinFlight(std::shared_ptr<RequestFlight<T>> flight)
{
    if (!flight->done)
        co_await qCoro(&flight->signal, &RequestFlightSignal::landed);
    if (flight->error)
        std::rethrow_exception(flight->error);
    // A copy: every waiter receives its own.
    T value = *flight->value;
    co_return value;
}

} // namespace vesk
