/*
 * Runs an in-process dev server and puts a signed-in client in front of it, so tests exercise the
 * AI repositories over real HTTP requests. SetUp starts the server, builds the client from its
 * address, signs in and then constructs both repositories with the same client, storage, cache and
 * maps. Tests run the repositories' tasks through runTask and check the outcome in the requests
 * the server logged, the cache contents and the recorded log text.
 */
#pragma once

#include "ai/data/ai_cache_service.h"
#include "ai/data/ai_repository_maps.h"
#include "ai/data/dio_ai_chat_repository.h"
#include "ai/data/dio_ai_conversation_repository.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/ai_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/demo_session.h"
#include "support/recording_logger.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace vesk::test {

inline QString ownWorkspace()
{
    return QString::fromLatin1(dev::WorkspaceStore::kOwnWorkspaceId);
}

// The stand-in backend with the demo account on a free loopback port, a client signed in to
// it with the demo workspace as the last active one, the caches in a throwaway home, and both
// AI repositories over fresh process maps with a logger of the test's own.
class AiRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("VESK_TEST_MODE", "1");
        LogFacility::instance().setPrinting(false);
        server = std::make_unique<dev::DevServer>();
        // Port 0 lets the system pick a free port. On failure the assertion leaves SetUp early and
        // the test body is skipped, so the null client and repositories are never used.
        ASSERT_NE(server->listenLocal(0), 0);
        client = storedTokenClient(server->baseAddress(), gate, connectivity, translations,
                                   processLogger, storage);
        test::signInDemo(*client, storage);
        // Calls that name no workspace resolve to this one, which is why tests passing {} expect
        // it as business_id.
        runTask(storage.setLastActiveWorkspaceId(ownWorkspace()));
        // Comes after the sign-in, so that sent() starts with the test's own requests.
        server->resetCounters();
        conversations = std::make_unique<DioAiConversationRepository>(*client, storage, aiCache,
                                                                      maps, translations, logger);
        chats = std::make_unique<DioAiChatRepository>(*client, storage, aiCache, maps, translations,
                                                      logger);
        // clear() drops what is held in memory but leaves the files readable, so the directory has
        // to go as well.
        aiCache.clear();
        QDir(*cache.cacheDirectory()).removeRecursively();
    }

    void TearDown() override { LogFacility::instance().setPrinting(true); }

    dev::AiStore &store() { return server->aiStore(); }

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

    // The scripted reply serves one request, then the store answers again. With status 200 and a
    // body it also stands for a successful answer of the test's choosing.
    void failNext(const QString &path, int status, const QByteArray &body = R"({"detail": "boom"})",
                  const QByteArray &contentType = "application/json")
    {
        server->script(path, {status, body, 0, false, contentType, 1});
    }

    // Members are destroyed in reverse order, so the home outlives the services, and the
    // repositories go before the client, storage, cache and maps they were given.
    TempHome home;
    // Handed to the repositories alone, while client, storage and cache use processLogger.
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<AppLogger> processLogger = AppLogger::create();
    TranslationService translations;
    std::unique_ptr<dev::DevServer> server;
    ReleaseGate gate;
    std::unique_ptr<ConnectivityService> connectivity;
    std::unique_ptr<ApiClient> client;
    SecureStorageService storage{std::make_shared<MemoryProtectedStore>(), processLogger};
    LocalCacheService cache{processLogger, &storage};
    AiCacheService aiCache{cache};
    AiRepositoryMaps maps;
    std::unique_ptr<DioAiConversationRepository> conversations;
    std::unique_ptr<DioAiChatRepository> chats;
};

} // namespace vesk::test
