#pragma once

#include "protected_store.h"

#include <QPointer>

namespace vesk::plugins {
class ProtectedStoragePlugin;
}

namespace vesk {

// Protected storage of the platform (Secret Service here, Credential Store on Windows) through
// the protected-storage plug-in.
class KeychainProtectedStore : public ProtectedStore
{
public:
    // Uses the given plug-in (for instance the one registered in the window's engine); without
    // one, the store makes and owns its own under the service name "vesk".
    explicit KeychainProtectedStore(plugins::ProtectedStoragePlugin *plugin = nullptr);
    ~KeychainProtectedStore() override;

    QCoro::Task<ProtectedRead> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QPointer<plugins::ProtectedStoragePlugin> plugin_;
    bool owned_ = false;
};

} // namespace vesk
