#pragma once

#include <QObject>
#include <QString>

namespace vesk {

// Stops one request (an upload or a download) from outside the coroutine that waits for it.
// Cancelling is final: a token cancelled once stays cancelled, and a request handed a cancelled
// token is stopped before anything is sent or received.
class CancelToken : public QObject
{
    Q_OBJECT

public:
    explicit CancelToken(QObject *parent = nullptr) : QObject(parent) {}

    bool isCancelled() const { return cancelled_; }
    QString reason() const { return reason_; }

    void cancel(const QString &reason = {})
    {
        if (cancelled_)
            return;
        cancelled_ = true;
        reason_ = reason;
        Q_EMIT cancelled();
    }

Q_SIGNALS:
    void cancelled();

private:
    bool cancelled_ = false;
    QString reason_;
};

} // namespace vesk
