#pragma once

#include <QObject>

namespace vesk {

// Lets the caller of a long request (an upload) stop it from outside; the request then fails
// as cancelled. A token cancelled before the request starts stops it before anything is sent.
class CancelToken : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isCancelled() const { return cancelled_; }
    void cancel()
    {
        if (cancelled_)
            return;
        cancelled_ = true;
        Q_EMIT cancelled();
    }

Q_SIGNALS:
    void cancelled();

private:
    bool cancelled_ = false;
};

} // namespace vesk
