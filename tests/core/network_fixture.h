#pragma once

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "devserver/dev_server.h"
#include "support/captured_log.h"
#include "support/demo_session.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace vesk::test {

// Tokens held in memory, with an optional delay on reading the refresh token so that
// concurrent 401s reliably meet one refresh in flight.
struct TokenBox
{
    std::optional<QString> access;
    std::optional<QString> refresh;
    int expiredCalls = 0;
    int refreshReadDelayMs = 0;

    AuthActions actions()
    {
        AuthActions actions;
        // Copies on purpose: QCoro's co_return moves from an lvalue it is given.
        actions.readAccessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(access);
        };
        actions.readRefreshToken = [this]() -> QCoro::Task<std::optional<QString>> {
            if (refreshReadDelayMs > 0) {
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(refreshReadDelayMs);
                co_await timer;
            }
            co_return std::optional<QString>(refresh);
        };
        actions.saveTokens = [this](QString newAccess,
                                    std::optional<QString> newRefresh) -> QCoro::Task<> {
            access = newAccess;
            if (newRefresh && !newRefresh->isEmpty())
                refresh = newRefresh;
            co_return;
        };
        actions.onSessionExpired = [this] { ++expiredCalls; };
        return actions;
    }
};

// The stand-in backend on a free loopback port and a client wired to it, with an approved
// gate and a monitor that runs no timer.
class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("VESK_TEST_MODE", "1");
        LogFacility::instance().setPrinting(false);
        log = std::make_shared<CapturedLog>();
        logHandle = LogFacility::instance().addSink(log);
        ASSERT_NE(server.listenLocal(0), 0);
        gate.approve();
        connectivity = std::make_unique<ConnectivityService>(QUrl(server.baseAddress()), logger);
        client = makeClient({});
    }

    void TearDown() override
    {
        LogFacility::instance().removeSink(logHandle);
        LogFacility::instance().setPrinting(true);
    }

    std::unique_ptr<ApiClient> makeClient(TransportSettings settings)
    {
        return std::make_unique<ApiClient>(apiBaseUrlFor(server.baseAddress()), gate, *connectivity,
                                           translations, logger, settings);
    }

    // A failure's text as the client's translations give it.
    QString tr(const char *key) const { return translations.translate(QString::fromLatin1(key)); }

    // Signs in with the demo account against the stand-in and returns the token pair.
    std::pair<QString, QString> signInDemo() { return test::signInDemo(*client); }

    // The facility's lines are what the tests read (through `log`).
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    TranslationService translations;
    dev::DevServer server;
    ReleaseGate gate;
    std::unique_ptr<ConnectivityService> connectivity;
    std::unique_ptr<ApiClient> client;
    std::shared_ptr<CapturedLog> log;
    int logHandle = 0;
};

// Runs a task and hands back the ApiError it threw; fails the test when it did not throw one.
template <typename T>
ApiError expectFailure(QCoro::Task<T> task,
                       std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    try {
        runTask(std::move(task), limit);
    } catch (const ApiError &error) {
        return error;
    }
    ADD_FAILURE() << "the request did not fail";
    return ApiError(ApiErrorType::unknown, {}, {});
}

// Accepts TCP connections and never says a word.
struct SilentListener
{
    QTcpServer server;
    std::vector<QTcpSocket *> held;
    SilentListener()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                held.push_back(socket);
        });
    }
    quint16 port() const { return server.serverPort(); }
};

} // namespace vesk::test
