#pragma once

#include <QString>

#include <functional>

class QObject;

namespace vesk::plugins {

// What the keychain module (a library of its own, loaded at the first use of protected
// storage) does for the protected-storage plug-in: the platform's keychain jobs, so that a
// start that never reaches protected storage loads neither the keychain library nor what it
// brings. Every call finishes on the event loop of `context`'s thread and reports through its
// callback, never after `context` is gone.
enum class KeychainOutcome
{
    Ok,
    NotFound,
    Failed
};
using KeychainReadDone =
    std::function<void(KeychainOutcome, const QString &value, const QString &error)>;
using KeychainWriteDone = std::function<void(KeychainOutcome, const QString &error)>;

class KeychainJobs
{
public:
    virtual ~KeychainJobs() = default;
    virtual void read(QObject *context, const QString &service, const QString &key,
                      KeychainReadDone done) = 0;
    virtual void write(QObject *context, const QString &service, const QString &key,
                       const QString &value, KeychainWriteDone done) = 0;
    // Removing a key that is not there counts as success.
    virtual void remove(QObject *context, const QString &service, const QString &key,
                        KeychainWriteDone done) = 0;
};

// The module's one entry point, resolved by this name; the object lives as long as the process.
using KeychainJobsEntry = KeychainJobs *(*)();
inline constexpr char kKeychainJobsEntryName[] = "vesk_keychain_jobs";

} // namespace vesk::plugins
