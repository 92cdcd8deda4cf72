// The keychain module: QtKeychain's jobs behind the protected-storage plug-in's interface.
#include "plugins/keychain_jobs.h"

#include <QObject>
#include <qt6keychain/keychain.h>

namespace vesk::plugins {

namespace {

// The keychain's own error text may name the key but never the value; it is still kept short.
QString describe(const QKeychain::Job *job)
{
    // The numeric code comes first, so a failure can still be told apart when the error text is
    // empty.
    return QStringLiteral("keychain error %1: %2").arg(int(job->error())).arg(job->errorString());
}

// A job of this service and key, deleted once it has finished, that never falls back to a
// plain settings file: a secret either lives in the keychain or nowhere.
template <typename Job> Job *makeJob(QObject *context, const QString &service, const QString &key)
{
    // `context` becomes the job's parent, so destroying it also destroys a job that has not
    // finished.
    auto *job = new Job(service, context);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Keeps no state of its own: each call builds a new job and moves its callback into the lambda
// connected to it, so overlapping calls cannot mix up their results.
class QtKeychainJobs final : public KeychainJobs
{
public:
    void read(QObject *context, const QString &service, const QString &key,
              KeychainReadDone done) override
    {
        auto *job = makeJob<QKeychain::ReadPasswordJob>(context, service, key);
        // Connected before start() so that the result cannot be missed; with `context` as receiver
        // the connection ends when it is destroyed.
        QObject::connect(
            job, &QKeychain::Job::finished, context,
            [done = std::move(done)](QKeychain::Job *finished) {
                switch (finished->error()) {
                case QKeychain::NoError:
                    // The cast holds because this lambda is connected only to the ReadPasswordJob
                    // made above.
                    done(KeychainOutcome::Ok,
                         static_cast<QKeychain::ReadPasswordJob *>(finished)->textData(), {});
                    break;
                // A missing key carries no error text, which lets the caller tell "nothing stored"
                // from a keychain that failed.
                case QKeychain::EntryNotFound:
                    done(KeychainOutcome::NotFound, {}, {});
                    break;
                // Any other error, such as the user denying access, ends here with an empty value
                // and the described reason.
                default:
                    done(KeychainOutcome::Failed, {}, describe(finished));
                }
            });
        job->start();
    }

    void write(QObject *context, const QString &service, const QString &key, const QString &value,
               KeychainWriteDone done) override
    {
        auto *job = makeJob<QKeychain::WritePasswordJob>(context, service, key);
        // The job takes its text from here, so this has to come before start().
        job->setTextData(value);
        QObject::connect(job, &QKeychain::Job::finished, context,
                         [done = std::move(done)](QKeychain::Job *finished) {
                             if (finished->error() == QKeychain::NoError)
                                 done(KeychainOutcome::Ok, {});
                             else
                                 done(KeychainOutcome::Failed, describe(finished));
                         });
        job->start();
    }

    void remove(QObject *context, const QString &service, const QString &key,
                KeychainWriteDone done) override
    {
        auto *job = makeJob<QKeychain::DeletePasswordJob>(context, service, key);
        QObject::connect(job, &QKeychain::Job::finished, context,
                         [done = std::move(done)](QKeychain::Job *finished) {
                             // Removing the same key twice reports Ok both times; NotFound never
                             // comes out of a removal.
                             if (finished->error() == QKeychain::NoError ||
                                 finished->error() == QKeychain::EntryNotFound)
                                 done(KeychainOutcome::Ok, {});
                             else
                                 done(KeychainOutcome::Failed, describe(finished));
                         });
        job->start();
    }
};

} // namespace

} // namespace vesk::plugins

// C linkage keeps the symbol unmangled, so this name must stay equal to kKeychainJobsEntryName or
// the lookup by name fails.
extern "C" Q_DECL_EXPORT vesk::plugins::KeychainJobs *vesk_keychain_jobs()
{
    // Built on the first call and shared by later ones; callers must not delete it.
    static vesk::plugins::QtKeychainJobs jobs;
    return &jobs;
}
