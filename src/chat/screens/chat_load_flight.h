#pragma once

#include <QObject>

namespace vesk {

// One running inbox load that later callers for the same workspace wait on instead of
// starting another.
class ChatLoadFlight : public QObject
{
    Q_OBJECT

public:
    bool isDone() const { return done_; }
    void land()
    {
        done_ = true;
        Q_EMIT landed();
    }

Q_SIGNALS:
    void landed();

private:
    bool done_ = false;
};

} // namespace vesk
