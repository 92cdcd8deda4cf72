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

// The gate that holds API traffic until the start-up release check has
// decided. Only the release check moves it out of pending.
class ReleaseGate : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kHoldLimit{25};

    explicit ReleaseGate(QObject *parent = nullptr);

    ReleaseGateStatus status() const { return status_; }
    std::optional<QString> reason() const { return reason_; }

    void approve();
    void block(const QString &reason = {});

    // True when approved, false when blocked; while pending, waits for the decision at most
    // the limit and then lets traffic through.
    QCoro::Task<bool> waitForResult(std::chrono::milliseconds limit = kHoldLimit);

Q_SIGNALS:
    void completed(bool approved);

private:
    ReleaseGateStatus status_ = ReleaseGateStatus::pending;
    std::optional<QString> reason_;
};

} // namespace vesk
