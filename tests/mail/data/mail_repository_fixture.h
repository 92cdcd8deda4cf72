#pragma once

#include "mail/data/http_mail_repository.h"
#include "mail/data/mail_exception.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "support/demo_session.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vesk::test {

inline QString own()
{
    return QString::fromLatin1(dev::WorkspaceStore::kOwnWorkspaceId);
}
inline QString member()
{
    return QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
}
inline QString demoUser()
{
    return QString::fromLatin1(dev::WorkspaceStore::kDemoUserId);
}

// Runs a call to its end in the background: its result, or that it ended, lands in the given
// place. (A coroutine lambda's captures would die with the lambda before the call ends.)
template <typename T> QCoro::Task<> keepResult(QCoro::Task<T> task, std::optional<T> *result)
{
    T value = co_await std::move(task);
    *result = std::move(value);
}
inline QCoro::Task<> markDone(QCoro::Task<> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

// What a mail call ended with: nothing, or the MailException's message and status.
struct MailOutcome
{
    bool threw = false;
    QString message{};
    std::optional<int> status{};
};

template <typename T> MailOutcome mailOutcomeOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const MailException &error) {
        return {true, error.message(), error.statusCode()};
    } catch (const std::exception &error) {
        return {true, QStringLiteral("unexpected: ") + QString::fromUtf8(error.what())};
    }
    return {};
}

// The stand-in backend with the demo account on a free loopback port, a client signed in to
// it, the local cache in a throwaway home, and the mail repository over them with the demo
// user as the known user (tests can make it unknown).
class MailRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("VESK_TEST_MODE", "1");
        LogFacility::instance().setPrinting(false);
        server = std::make_unique<dev::DevServer>();
        ASSERT_NE(server->listenLocal(0), 0);
        client = storedTokenClient(server->baseAddress(), gate, connectivity, translations,
                                   processLogger, storage);
        signInDemo(*client, storage);
        server->resetCounters();
        repository = std::make_unique<HttpMailRepository>(*client, cache, translations,
                                                          [this] { return userId; });
    }

    void TearDown() override { LogFacility::instance().setPrinting(true); }

    dev::LetterStore &store() { return server->letterStore(); }

    QString storeName(const QString &workspace) const
    {
        return QStringLiteral("letters_") + demoUser() + QLatin1Char('_') + workspace;
    }
    QStringList storedKeys(const QString &workspace) { return repository->storedKeys(workspace); }
    int letterListCalls() const
    {
        return server->callCount(QStringLiteral("businesses/") + own() +
                                 QStringLiteral("/letters/"));
    }
    // Stops the stand-in: later requests find nothing listening.
    void takeServerDown() { server.reset(); }
    void reply(const QString &pathBelowLetters, int status, const QByteArray &body, int times = 1)
    {
        server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/") +
                           pathBelowLetters,
                       {status, body, 0, false, "application/json", times});
    }
    QString translated(const char *key) const
    {
        return translations.translate(QString::fromLatin1(key));
    }

    TempHome home;
    std::shared_ptr<AppLogger> processLogger = AppLogger::create();
    TranslationService translations;
    std::unique_ptr<dev::DevServer> server;
    ReleaseGate gate;
    std::unique_ptr<ConnectivityService> connectivity;
    std::unique_ptr<ApiClient> client;
    SecureStorageService storage{std::make_shared<MemoryProtectedStore>(), processLogger};
    LocalCacheService cache{processLogger, &storage};
    std::optional<QString> userId = demoUser();
    std::unique_ptr<HttpMailRepository> repository;
};

} // namespace vesk::test
