/*
 * Runs a task repository against a backend in the test process, so that tests can look at both the
 * real requests and the local caches. SetUp starts the server, signs the client in and only then
 * builds the repository; a test then calls the repository through runTask or outcomeOf and
 * compares the result with the server's request log, its task store or the cache. Scripted replies
 * take the place of the server's own answer for a path. Some members refer to ones declared above
 * them, so the order of declaration matters in construction and, reversed, in destruction.
 */
#pragma once

#include "tasks/data/dio_task_repository.h"
#include "tasks/data/task_cache_service.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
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

#include <functional>
#include <memory>

namespace vesk::test {

inline QString own()
{
    return QString::fromLatin1(dev::WorkspaceStore::kOwnWorkspaceId);
}
inline QString designTask()
{
    return QString::fromLatin1(dev::TaskStore::kDesignTaskId);
}

// What a call ended with: nothing, or the text of what it threw and the HTTP status of an
// ApiError passed on as it is.
struct Outcome
{
    bool threw = false;
    QString message{};
    int passedOnStatus = 0;
};

// Waits for the call and drops its value, so an Outcome with threw false says only that the call
// finished. Handlers are tried in order, so the catch for std::exception has to stay last. Only an
// ApiError fills in the status: one with status 404 gives passedOnStatus 404, while an
// ApiException leaves it at 0.
template <typename T> Outcome outcomeOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const ApiException &error) {
        return {true, error.message()};
    } catch (const ApiError &error) {
        return {true, error.message(), error.status()};
    } catch (const std::exception &error) {
        return {true, QString::fromUtf8(error.what())};
    }
    return {};
}

// The stand-in backend with the demo account on a free loopback port, a client signed in to
// it, the caches in a throwaway home, and the task repository over them.
class TaskRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("VESK_TEST_MODE", "1");
        // The log facility is shared by the whole process, so TearDown turns printing back on.
        LogFacility::instance().setPrinting(false);
        server = std::make_unique<dev::DevServer>();
        ASSERT_NE(server->listenLocal(0), 0);
        client = storedTokenClient(server->baseAddress(), gate, connectivity, translations,
                                   processLogger, storage);
        signInDemo(*client, storage);
        // Clears whatever signing in has logged, so that a test's first request is requests()[0].
        server->resetCounters();
        repository = std::make_unique<DioTaskRepository>(*client, taskCache, translations, logger);
    }

    void TearDown() override { LogFacility::instance().setPrinting(true); }

    dev::TaskStore &store() { return server->taskStore(); }

    // The request, the path and the query as they arrived, still encoded.
    QString line(const dev::LoggedRequest &request) const
    {
        return request.method + QLatin1Char(' ') + request.rawPath +
               (request.rawQuery.isEmpty() ? QString() : QLatin1Char('?') + request.rawQuery);
    }
    QStringList sent() const
    {
        QStringList lines;
        for (const dev::LoggedRequest &request : server->requests())
            lines.append(line(request));
        return lines;
    }

    // Sets one answer for the path; a test that needs two failures in a row calls it twice.
    void reply(const QString &path, int status, const QByteArray &body)
    {
        server->script(path, {status, body, 0, false, "application/json", 1});
    }

    QString translated(const char *key) const
    {
        return translations.translate(QString::fromLatin1(key));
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
    TaskCacheService taskCache{cache, processLogger};
    std::unique_ptr<DioTaskRepository> repository;
};

} // namespace vesk::test
