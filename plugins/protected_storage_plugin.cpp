/*
 * Reads, writes and removes secrets under one service name by passing each call to a keychain
 * module that is loaded on first use and shared by the whole process. The plug-in hands itself
 * over as the context, so its destruction drops callbacks still waiting. When the module did not
 * load, the callback gets Failed with the load error instead. Results arrive through the event
 * loop in both cases, after the call has returned.
 */
#include "plugins/protected_storage_plugin.h"
#include "plugins/keychain_jobs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QTimer>

namespace vesk::plugins {

namespace {

// The keychain module beside the program, loaded once per process at the first call that
// needs it; null (with the reason) when it cannot be loaded.
struct LoadedKeychain
{
    KeychainJobs *jobs = nullptr;
    QString error;
};

const LoadedKeychain &keychain()
{
    // A failed load is remembered too, so it is not tried again until the program restarts.
    static const LoadedKeychain loaded = [] {
        QLibrary module(QDir(QCoreApplication::applicationDirPath())
                            .absoluteFilePath(QStringLiteral("vesk_keychain")));
        // resolve() loads the library if needed and gives null for a missing file as well as a
        // missing symbol. The module stays loaded after the local QLibrary is gone, which keeps
        // the entry's object valid.
        const auto entry =
            reinterpret_cast<KeychainJobsEntry>(module.resolve(kKeychainJobsEntryName));
        if (!entry)
            return LoadedKeychain{nullptr, QStringLiteral("protected storage is not available: ") +
                                               module.errorString()};
        return LoadedKeychain{entry(), {}};
    }();
    return loaded;
}

} // namespace

ProtectedStoragePlugin::ProtectedStoragePlugin(QObject *parent, const QString &serviceName)
    : NativePlugin(QStringLiteral("protected_storage"), parent), serviceName_(serviceName)
{}

void ProtectedStoragePlugin::read(const QString &key, ReadDone done)
{
    if (KeychainJobs *jobs = keychain().jobs) {
        jobs->read(this, serviceName_, key, std::move(done));
        return;
    }
    // The zero timer delays the callback until the caller has returned, as a real job would.
    QTimer::singleShot(0, this,
                       [done = std::move(done)] { done(Outcome::Failed, {}, keychain().error); });
}

void ProtectedStoragePlugin::write(const QString &key, const QString &value, WriteDone done)
{
    if (KeychainJobs *jobs = keychain().jobs) {
        jobs->write(this, serviceName_, key, value, std::move(done));
        return;
    }
    QTimer::singleShot(0, this,
                       [done = std::move(done)] { done(Outcome::Failed, keychain().error); });
}

void ProtectedStoragePlugin::remove(const QString &key, WriteDone done)
{
    if (KeychainJobs *jobs = keychain().jobs) {
        jobs->remove(this, serviceName_, key, std::move(done));
        return;
    }
    QTimer::singleShot(0, this,
                       [done = std::move(done)] { done(Outcome::Failed, keychain().error); });
}

} // namespace vesk::plugins
