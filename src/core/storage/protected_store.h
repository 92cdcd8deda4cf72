#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

namespace vesk {

// What a read from protected storage found. A failure is kept apart from "not there" so that
// callers can log it, although most of them treat both as "nothing".
struct ProtectedRead
{
    enum class Status
    {
        Found,
        NotFound,
        Failed
    };
    Status status = Status::NotFound;
    QString value;
    QString error;

    bool found() const { return status == Status::Found; }
};

// Secrets bound to the user's account, as text values under text keys. The session store talks
// only to this interface, so that tests of other modules can hand it an in-memory store.
class ProtectedStore
{
public:
    virtual ~ProtectedStore() = default;

    virtual QCoro::Task<ProtectedRead> read(QString key) = 0;
    // True when the value was stored.
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // True when the key is gone afterwards (also when it was never there).
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

// A store that lives as long as the object: for tests and for processes that must not touch
// the platform's storage.
class MemoryProtectedStore : public ProtectedStore
{
public:
    QCoro::Task<ProtectedRead> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // Makes every following call fail, to exercise the failure paths of callers.
    void setFailing(bool failing) { failing_ = failing; }
    const QHash<QString, QString> &values() const { return values_; }

private:
    QHash<QString, QString> values_;
    bool failing_ = false;
};

} // namespace vesk
