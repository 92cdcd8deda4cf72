/*
 * Reads, writes and removes secrets through one QtKeychain job per call. Each method sets the job
 * up, connects its finished signal and starts it last; the handler then maps the keychain's error
 * to an Outcome for the caller's callback. Nothing is cached, so every read asks the keychain
 * again.
 */
#include "plugins/protected_storage_plugin.h"

#include <qt6keychain/keychain.h>

namespace vesk::plugins {

namespace {
// The keychain's own error text may name the key but never the value; it is still kept short.
QString describe(const QKeychain::Job *job)
{
    return QStringLiteral("keychain error %1: %2").arg(int(job->error())).arg(job->errorString());
}
} // namespace

ProtectedStoragePlugin::ProtectedStoragePlugin(QObject *parent, const QString &serviceName)
    : NativePlugin(QStringLiteral("protected_storage"), parent), serviceName_(serviceName)
{}

void ProtectedStoragePlugin::read(const QString &key, ReadDone done)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName_, this);
    // The job deletes itself once finished, so its result has to be taken inside the handler.
    job->setAutoDelete(true);
    // Never fall back to a plain settings file: a secret either lives in the keychain or nowhere.
    job->setInsecureFallback(false);
    job->setKey(key);
    // With the plug-in as parent and context, destroying it drops a running job and its callback
    // is never called. The callback is moved into the handler because it outlives this method.
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job *j) {
        auto *readJob = static_cast<QKeychain::ReadPasswordJob *>(j);
        switch (j->error()) {
        case QKeychain::NoError:
            done(Outcome::Ok, readJob->textData(), {});
            break;
        // A missing key is reported apart from a failure and without error text, so a first run
        // need not look like a broken keychain.
        case QKeychain::EntryNotFound:
            done(Outcome::NotFound, {}, {});
            break;
        default:
            done(Outcome::Failed, {}, describe(j));
        }
    });
    job->start();
}

void ProtectedStoragePlugin::write(const QString &key, const QString &value, WriteDone done)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName_, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job *j) {
        if (j->error() == QKeychain::NoError)
            done(Outcome::Ok, {});
        else
            done(Outcome::Failed, describe(j));
    });
    job->start();
}

void ProtectedStoragePlugin::remove(const QString &key, WriteDone done)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName_, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job *j) {
        // An absent entry already is the wanted end state, so removing the same key twice reports
        // Ok both times.
        if (j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound)
            done(Outcome::Ok, {});
        else
            done(Outcome::Failed, describe(j));
    });
    job->start();
}

} // namespace vesk::plugins
