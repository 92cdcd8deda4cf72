#pragma once

#include <QByteArray>
#include <QObject>

#include <exception>
#include <optional>

namespace vesk {

// One running fetch of bytes that later callers for the same key wait on instead of sending
// their own request; `finished` fires once, after `result` (or `failure`) is set.
class ByteFetchFlight : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool done = false;
    std::optional<QByteArray> result;
    std::exception_ptr failure;

Q_SIGNALS:
    void finished();
};

} // namespace vesk
