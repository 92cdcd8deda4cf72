#pragma once

#include <QObject>

namespace vesk {

// QCoro's signal awaiter hands every argument of a signal to its slot, the private tag of Qt's
// own signals (QThread::finished, QTimer::timeout) included, which Qt passes as a null pointer:
// awaiting such a signal directly binds a reference to null. A relay is connected to it through a
// signal that takes nothing, and `fired` is awaited instead.
class SignalRelay : public QObject
{
    Q_OBJECT

public:
    template <typename Sender, typename Signal> SignalRelay(const Sender *sender, Signal signal)
    {
        connect(sender, signal, this, &SignalRelay::fired);
    }

signals:
    void fired();
};

} // namespace vesk
