/*
 * Keeps text values in an in-memory hash and answers without suspending; the failing switch is
 * checked first, so a failing store neither reads nor changes the hash.
 */
#include "protected_store.h"

namespace vesk {

QCoro::Task<ProtectedRead> MemoryProtectedStore::read(QString key)
{
    if (failing_)
        co_return ProtectedRead{ProtectedRead::Status::Failed, {}, QStringLiteral("store failing")};
    const auto it = values_.constFind(key);
    // An empty stored string still counts as Found; only an absent key is NotFound.
    if (it == values_.constEnd())
        co_return ProtectedRead{ProtectedRead::Status::NotFound, {}, {}};
    co_return ProtectedRead{ProtectedRead::Status::Found, *it, {}};
}

QCoro::Task<bool> MemoryProtectedStore::write(QString key, QString value)
{
    if (failing_)
        co_return false;
    values_.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemoryProtectedStore::remove(QString key)
{
    if (failing_)
        co_return false;
    values_.remove(key);
    co_return true;
}

} // namespace vesk
