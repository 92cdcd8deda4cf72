#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace vesk {

enum class ReleaseGateStatus
{
    approved,
    blocked,
    pending
};

// The gate that holds API traffic until the start-up release check has decided. Only the
// release check (and the user's own in-app update) moves it.
class ReleaseGate : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kHoldLimit{25};

    // holdLimit: how long a request waits while the gate is pending (tests shorten it).
    explicit ReleaseGate(std::chrono::milliseconds holdLimit = kHoldLimit,
                         QObject *parent = nullptr);

    ReleaseGateStatus status() const { return status_; }
    std::optional<QString> reason() const { return reason_; }
    std::chrono::milliseconds holdLimit() const { return holdLimit_; }

    // Back to pending. Requests already waiting keep waiting for the next decision.
    void reset();
    void approve();
    void block(const QString &reason = {});

    // True when approved, false when blocked; while pending, waits for the decision at most
    // the hold limit and then lets traffic through.
    QCoro::Task<bool> waitForResult();

Q_SIGNALS:
    void completed(bool approved);
    void statusChanged();

private:
    std::chrono::milliseconds holdLimit_;
    ReleaseGateStatus status_ = ReleaseGateStatus::pending;
    std::optional<QString> reason_;
};

} // namespace vesk
