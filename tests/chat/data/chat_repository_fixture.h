#pragma once

#include "chat/data/chat_cache_service.h"
#include "chat/data/chat_local_files.h"
#include "chat/data/dio_chat_messages_repository.h"
#include "chat/data/dio_chat_rooms_repository.h"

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

#include <QDir>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

namespace vesk::test {

inline QString own()
{
    return QString::fromLatin1(dev::WorkspaceStore::kOwnWorkspaceId);
}
inline QString groupRoom()
{
    return QString::fromLatin1(dev::ChatStore::kGroupRoomId);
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
// it with the demo user's workspace as the last active one, the caches in a throwaway home,
// and both chat repositories over them with a logger of the test's own.
class ChatRepositoryTest : public ::testing::Test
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
        runTask(storage.setLastActiveWorkspaceId(own()));
        rooms = std::make_unique<DioChatRoomsRepository>(*client, storage, chatCache, *connectivity,
                                                         translations, logger);
        messages = std::make_unique<DioChatMessagesRepository>(*client, storage, chatCache,
                                                               localFiles, translations, logger);
        // A table that sets up again per row starts each row without cached chat data.
        chatCache.clear();
        cache.discardPending();
        QDir(*cache.cacheDirectory()).removeRecursively();
    }

    void TearDown() override { LogFacility::instance().setPrinting(true); }

    dev::ChatStore &store() { return server->chatStore(); }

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

    void failNext(const QString &path, int status, const QByteArray &body = R"({"error": "boom"})")
    {
        server->script(path, {status, body, 0, false, "application/json", 1});
    }

    TempHome home;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<AppLogger> processLogger = AppLogger::create();
    TranslationService translations;
    std::unique_ptr<dev::DevServer> server;
    ReleaseGate gate;
    std::unique_ptr<ConnectivityService> connectivity;
    std::unique_ptr<ApiClient> client;
    SecureStorageService storage{std::make_shared<MemoryProtectedStore>(), processLogger};
    LocalCacheService cache{processLogger, &storage};
    ChatCacheService chatCache{cache, processLogger};
    std::shared_ptr<ChatLocalFiles> localFiles = std::make_shared<ChatLocalFiles>(
        home.filePath(QStringLiteral("Downloads")), QDir::tempPath());
    std::unique_ptr<DioChatRoomsRepository> rooms;
    std::unique_ptr<DioChatMessagesRepository> messages;
};

} // namespace vesk::test
