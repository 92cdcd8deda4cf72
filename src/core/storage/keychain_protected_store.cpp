/*
 * Turns the plug-in's callback interface into awaitable reads, writes and removals. Each operation
 * creates a promise, hands the plug-in a callback that fulfils it, and suspends until that
 * callback has run. Reads keep the three outcomes apart, while writes and removals reduce them to
 * a bool.
 */
#include "keychain_protected_store.h"

#include "plugins/protected_storage_plugin.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <memory>

namespace vesk {

using plugins::ProtectedStoragePlugin;

KeychainProtectedStore::KeychainProtectedStore(ProtectedStoragePlugin *plugin) : plugin_(plugin)
{
    if (!plugin_) {
        // Made without a parent, so the destructor has to dispose of it; a plug-in passed in stays
        // with its owner.
        plugin_ = new ProtectedStoragePlugin(nullptr);
        owned_ = true;
    }
}

KeychainProtectedStore::~KeychainProtectedStore()
{
    if (owned_ && plugin_)
        plugin_->deleteLater();
}

QCoro::Task<ProtectedRead> KeychainProtectedStore::read(QString key)
{
    // The QPointer becomes null once a borrowed plug-in is destroyed, so this is checked on every
    // call.
    if (!plugin_)
        co_return ProtectedRead{ProtectedRead::Status::Failed, {}, QStringLiteral("no storage")};
    // QPromise can only be moved; sharing it lets the callback be copied and keeps the promise
    // alive until the answer comes.
    auto promise = std::make_shared<QPromise<ProtectedRead>>();
    auto future = promise->future();
    promise->start();
    plugin_->read(key, [promise](ProtectedStoragePlugin::Outcome outcome, const QString &value,
                                 const QString &error) {
        ProtectedRead result;
        switch (outcome) {
        case ProtectedStoragePlugin::Outcome::Ok:
            result = {ProtectedRead::Status::Found, value, {}};
            break;
        case ProtectedStoragePlugin::Outcome::NotFound:
            result = {ProtectedRead::Status::NotFound, {}, {}};
            break;
        case ProtectedStoragePlugin::Outcome::Failed:
            result = {ProtectedRead::Status::Failed, {}, error};
            break;
        }
        promise->addResult(result);
        promise->finish();
    });
    const ProtectedRead result = co_await future;
    co_return result;
}

namespace {
// Takes the pointer by value, so the suspended coroutine holds its own reference to the promise.
QCoro::Task<bool> awaitWrite(std::shared_ptr<QPromise<bool>> promise)
{
    const bool ok = co_await promise->future();
    co_return ok;
}

ProtectedStoragePlugin::WriteDone resolve(std::shared_ptr<QPromise<bool>> promise)
{
    return [promise](ProtectedStoragePlugin::Outcome outcome, const QString &) {
        // NotFound gives false just as Failed does, and the error text is dropped.
        promise->addResult(outcome == ProtectedStoragePlugin::Outcome::Ok);
        promise->finish();
    };
}
} // namespace

QCoro::Task<bool> KeychainProtectedStore::write(QString key, QString value)
{
    if (!plugin_)
        co_return false;
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    plugin_->write(key, value, resolve(promise));
    const bool ok = co_await awaitWrite(promise);
    co_return ok;
}

QCoro::Task<bool> KeychainProtectedStore::remove(QString key)
{
    if (!plugin_)
        co_return false;
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    plugin_->remove(key, resolve(promise));
    const bool ok = co_await awaitWrite(promise);
    co_return ok;
}

} // namespace vesk
