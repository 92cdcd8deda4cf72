/*
 * Holds one decision and lets coroutines wait on it. waitForResult() answers at once from a
 * settled status, otherwise it suspends until approve() or block() emits completed().
 */
#include "core/network/release_gate.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace vesk {

ReleaseGate::ReleaseGate(std::chrono::milliseconds holdLimit, QObject *parent)
    : QObject(parent), holdLimit_(holdLimit)
{}

void ReleaseGate::reset()
{
    status_ = ReleaseGateStatus::pending;
    reason_.reset();
    // completed() is not emitted here, so a request already waiting stays suspended and its hold
    // limit keeps running from its own start.
    Q_EMIT statusChanged();
}

void ReleaseGate::approve()
{
    status_ = ReleaseGateStatus::approved;
    reason_.reset();
    Q_EMIT statusChanged();
    Q_EMIT completed(true);
}

void ReleaseGate::block(const QString &reason)
{
    status_ = ReleaseGateStatus::blocked;
    // An empty reason is stored as none.
    reason_ = reason.isEmpty() ? std::nullopt : std::optional<QString>(reason);
    Q_EMIT statusChanged();
    Q_EMIT completed(false);
}

QCoro::Task<bool> ReleaseGate::waitForResult()
{
    if (status_ == ReleaseGateStatus::approved)
        co_return true;
    if (status_ == ReleaseGateStatus::blocked)
        co_return false;
    // A gate destroyed during the wait yields false, unlike a timeout, which yields true.
    QPointer<ReleaseGate> self(this);
    const std::optional<bool> result = co_await qCoro(this, &ReleaseGate::completed, holdLimit_);
    if (!self)
        co_return false;
    // A check that never finishes must not lock the user out of the backend for good.
    co_return result.value_or(true);
}

} // namespace vesk
