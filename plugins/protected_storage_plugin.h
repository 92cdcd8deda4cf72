#pragma once

#include "plugins/keychain_jobs.h"
#include "plugins/native_plugin.h"

#include <functional>

namespace vesk::plugins {

// Protected storage bound to the user's account: the Windows Credential Store there, the
// Secret Service on Linux, both through QtKeychain in the keychain module, which the first call
// loads. Values are texts under text keys, all under one service name. Every call finishes on
// the event loop and reports through its callback; without the module every call fails.
class VESK_PLUGINS_EXPORT ProtectedStoragePlugin : public NativePlugin
{
    Q_OBJECT

public:
    using Outcome = KeychainOutcome;
    using ReadDone = KeychainReadDone;
    using WriteDone = KeychainWriteDone;

    explicit ProtectedStoragePlugin(QObject *parent,
                                    const QString &serviceName = QStringLiteral("vesk"));

    QString serviceName() const { return serviceName_; }

    void read(const QString &key, ReadDone done);
    void write(const QString &key, const QString &value, WriteDone done);
    // Removing a key that is not there counts as success.
    void remove(const QString &key, WriteDone done);

private:
    QString serviceName_;
};

} // namespace vesk::plugins
