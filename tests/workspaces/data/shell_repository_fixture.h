#pragma once

#include "workspaces/data/dio_shell_repository.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "support/demo_session.h"
#include "support/recording_logger.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

namespace vesk::test {

using Store = dev::WorkspaceStore;

inline QString own()
{
    return QString::fromLatin1(Store::kOwnWorkspaceId);
}
inline QString memberOf()
{
    return QString::fromLatin1(Store::kMemberWorkspaceId);
}
inline QString inviting()
{
    return QString::fromLatin1(Store::kInvitingWorkspaceId);
}

// What a call ended with: a value, or the text of what it threw.
struct Outcome
{
    bool threw = false;
    QString message;
};

template <typename T> Outcome outcomeOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const ApiException &error) {
        return {true, error.message()};
    } catch (const std::exception &error) {
        return {true, QString::fromUtf8(error.what())};
    }
    return {};
}

// The stand-in backend with the demo account on a free loopback port, a client signed in to
// it, the session store over memory, the local cache in a throwaway home, and the repository
// over them with a logger of the test's own.
class ShellRepositoryTest : public ::testing::Test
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
        signInDemo();
        runTask(storage.saveCachedUser(
            {{QStringLiteral("id"), QString::fromLatin1(Store::kDemoUserId)},
             {QStringLiteral("phone"), QStringLiteral("09120000000")},
             {QStringLiteral("first_name"), QStringLiteral("سارا")},
             {QStringLiteral("last_name"), QStringLiteral("احمدی")},
             {QStringLiteral("username_handle"), QStringLiteral("sara")},
             {QStringLiteral("email"), QStringLiteral("sara@example.com")}}));
        repository = std::make_unique<DioShellRepository>(*client, storage, cache, *connectivity,
                                                          translations, logger);
    }

    void TearDown() override { LogFacility::instance().setPrinting(true); }

    Store &store() { return server->workspaceStore(); }

    // Signs in with the demo account's one-time code and stores the token pair.
    void signInDemo()
    {
        test::signInDemo(*client, storage);
        server->resetCounters();
    }

    // Requests since the last reset, as "METHOD rawPath[?rawQuery]".
    QStringList sent() const
    {
        QStringList lines;
        for (const dev::LoggedRequest &request : server->requests())
            lines.append(
                request.method + QLatin1Char(' ') + request.rawPath +
                (request.rawQuery.isEmpty() ? QString() : QLatin1Char('?') + request.rawQuery));
        return lines;
    }

    QJsonObject lastBody() const
    {
        return QJsonDocument::fromJson(server->requests().last().body).object();
    }

    // The repository's lines that start with the operation's prefix.
    QStringList linesOf(const QString &prefix) const
    {
        QStringList lines;
        for (const LogRecord &record : logger->records)
            if (record.message.startsWith(QStringLiteral("DioShellRepository: ") + prefix))
                lines.append(record.message);
        return lines;
    }

    void failNext(const QString &path, int status = 500,
                  const QByteArray &body = R"({"error": "boom"})", int times = 1)
    {
        server->script(path, {status, body, 0, false, "application/json", times});
    }

    TempHome home;
    // The repository's own lines go to `logger`; the client and the services below write to
    // the process's facility, where the request log lands.
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<AppLogger> processLogger = AppLogger::create();
    TranslationService translations;
    std::unique_ptr<dev::DevServer> server;
    ReleaseGate gate;
    std::unique_ptr<ConnectivityService> connectivity;
    std::unique_ptr<ApiClient> client;
    SecureStorageService storage{std::make_shared<MemoryProtectedStore>(), processLogger};
    LocalCacheService cache{processLogger, &storage};
    std::unique_ptr<DioShellRepository> repository;
};

} // namespace vesk::test
