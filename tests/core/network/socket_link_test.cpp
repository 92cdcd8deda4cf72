// The socket link that the room, inbox, letters and notifications sockets share, against the
// stand-in over real loopback sockets, with timers on a clock the test moves: the owner's
// back-off and its count, the handshake deadline, protocol pings that go unanswered, the
// token read at every connect, refusal codes, sign-out's close and disposal, and log lines
// that carry neither the address nor the token.

#include "core/network/socket_link.h"

#include "devserver/dev_server.h"
#include "devserver/notification_socket_hub.h"
#include "support/manual_clock.h"
#include "support/recording_logger.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

const QString kToken = QStringLiteral("secret-token-1");
const QString kRefreshed = QStringLiteral("secret-token-2");

class SocketLinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(server.listenLocal(0), 0);
        server.notificationSockets().setTokenCheck(
            [](const QString &t) { return t == kToken || t == kRefreshed; });
    }

    void TearDown() override { server.setSocketUpgrades(dev::DevServer::SocketUpgrades::serve); }

    // The stand-in's notifications socket, the token in the header only; the back-off is the
    // number of failures in seconds, so that the count can be read back from the delays.
    SocketLinkSettings settings()
    {
        SocketLinkSettings made;
        const QString address =
            QStringLiteral("ws://127.0.0.1:%1/ws/notifications/").arg(server.port());
        made.address = [address](const std::optional<QString> &) { return QUrl(address); };
        made.accessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            if (tokenUnreadable)
                throw std::runtime_error("keychain locked");
            // A copy: QCoro moves a named value out of co_return.
            co_return std::optional<QString>(token);
        };
        made.timers = SocketLinkTimers::of(clock);
        made.logger = logger;
        made.logPrefix = QStringLiteral("[Link] ");
        made.reconnectDelay = [](int failures) -> std::chrono::milliseconds {
            return std::chrono::seconds(failures);
        };
        made.refusalCodes = {4401};
        return made;
    }

    // The delay of the reconnect scheduled last; none when none is pending.
    std::optional<std::chrono::milliseconds> pendingReconnect(const SocketLink &link) const
    {
        if (!link.isReconnectScheduled() || clock->oneShotDelays.isEmpty())
            return std::nullopt;
        return clock->oneShotDelays.last();
    }

    dev::NotificationSocketHub &hub() { return server.notificationSockets(); }

    dev::DevServer server;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::optional<QString> token = kToken;
    bool tokenUnreadable = false;
};

TEST_F(SocketLinkTest, BacksOffByTheFailuresInARowAndCountsAgainAfterAConnect)
{
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::refuse);
    SocketLink link(settings());
    QSignalSpy changes(&link, &SocketLink::connectionChanged);
    QSignalSpy reconnected(&link, &SocketLink::reconnected);
    runTask(link.open());
    for (int failures = 1; failures <= 4; ++failures) {
        ASSERT_TRUE(waitUntil([&] { return link.isReconnectScheduled(); })) << failures;
        EXPECT_EQ(pendingReconnect(link), std::chrono::seconds(failures));
        EXPECT_EQ(link.failures(), failures);
        EXPECT_FALSE(changes.last().at(0).toBool());
        if (failures < 4)
            clock->advance(std::chrono::seconds(failures));
    }
    EXPECT_EQ(changes.size(), 4);

    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::serve);
    clock->advance(4s);
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    EXPECT_TRUE(changes.last().at(0).toBool());
    EXPECT_EQ(link.failures(), 0);
    EXPECT_EQ(reconnected.size(), 1);

    // A drop and a normal close each wait for the first step again.
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "dropped" : "closed");
        ASSERT_TRUE(waitUntil([&] { return hub().openSockets() == 1; }));
        if (drop)
            hub().dropAll();
        else
            hub().closeAll(1000);
        ASSERT_TRUE(waitUntil([&] { return link.isReconnectScheduled(); }));
        EXPECT_EQ(pendingReconnect(link), 1s);
        clock->advance(1s);
        ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    }
    EXPECT_EQ(reconnected.size(), 3);

    // The log names the failure by its kind: no address, port, token or Qt error text.
    const QString logged = logger->allText();
    EXPECT_TRUE(logged.contains(QStringLiteral("[Link] Connection error: ")));
    EXPECT_TRUE(logged.contains(QStringLiteral("[Link] socket closed")));
    EXPECT_TRUE(logged.contains(QStringLiteral("[Link] Connected")));
    for (const QString &secret : {QString::number(server.port()), QStringLiteral("ws://"),
                                  QStringLiteral("status code"), kToken})
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

TEST_F(SocketLinkTest, AHandshakeThatHangsIsGivenUpAfterTwentySeconds)
{
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::hold);
    SocketLink link(settings());
    QSignalSpy changes(&link, &SocketLink::connectionChanged);
    bool ended = false;
    const auto openAndNote = [&]() -> QCoro::Task<> {
        co_await link.open();
        ended = true;
    };
    auto attempt = openAndNote();
    // The deadline is on the test's clock: nothing ends by itself.
    EXPECT_FALSE(waitUntil([&] { return ended; }, 300ms));
    clock->advance(19s);
    spin(50ms);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(link.isConnecting());
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_FALSE(changes.first().at(0).toBool());
    EXPECT_EQ(pendingReconnect(link), 1s);
    EXPECT_TRUE(
        logger->allText().contains(QStringLiteral("Connection error: handshake timed out")));

    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::serve);
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
}

TEST_F(SocketLinkTest, ProtocolPingsKeepTheConnectionOpen)
{
    SocketLinkSettings made = settings();
    made.pingInterval = 25s;
    SocketLink link(made);
    QSignalSpy changes(&link, &SocketLink::connectionChanged);
    runTask(link.open());
    ASSERT_TRUE(link.isConnected());

    for (int i = 0; i < 3; ++i) {
        clock->advance(25s);
        spin(100ms);
        ASSERT_TRUE(link.isConnected()) << i;
    }
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(SocketLinkTest, TextPingsGoOnlyWhileConnected)
{
    SocketLinkSettings made = settings();
    made.pingInterval = 30s;
    made.pingText = QStringLiteral(R"({"type":"ping"})");
    made.reconnectDelay = [](int) -> std::chrono::milliseconds { return 1h; };
    SocketLink link(made);
    runTask(link.open());
    ASSERT_TRUE(link.isConnected());
    clock->advance(30s);
    ASSERT_TRUE(waitUntil([&] { return hub().received().size() == 1; }));
    EXPECT_EQ(hub().received().first(), QStringLiteral(R"({"type":"ping"})"));
    // No answer is awaited for a text ping: the link stays up without one.
    clock->advance(60s);
    ASSERT_TRUE(waitUntil([&] { return hub().received().size() == 3; }));
    EXPECT_TRUE(link.isConnected());

    hub().dropAll();
    ASSERT_TRUE(waitUntil([&] { return link.isReconnectScheduled(); }));
    clock->advance(90s);
    spin(100ms);
    EXPECT_EQ(hub().received().size(), 3);
}

// A refreshed token is used by the next connect; a token that cannot be read connects without
// one (the server decides) or, for a link that waits for it, tries again later.
TEST_F(SocketLinkTest, TheTokenIsReadAtEveryConnect)
{
    SocketLink link(settings());
    QSignalSpy refusals(&link, &SocketLink::refused);
    runTask(link.open());
    ASSERT_TRUE(link.isConnected());
    EXPECT_EQ(hub().accepted().last().authorization, "Bearer " + kToken.toUtf8());

    token = kRefreshed;
    hub().dropAll();
    ASSERT_TRUE(waitUntil([&] { return link.isReconnectScheduled(); }));
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    EXPECT_EQ(hub().accepted().last().authorization, "Bearer " + kRefreshed.toUtf8());

    // Unreadable: connected without a header, which the stand-in refuses with 4401.
    tokenUnreadable = true;
    link.close();
    const qsizetype accepted = hub().accepted().size();
    runTask(link.open());
    ASSERT_TRUE(waitUntil([&] { return refusals.size() == 1; }));
    EXPECT_EQ(hub().accepted().size(), accepted + 1);
    EXPECT_TRUE(hub().accepted().last().authorization.isEmpty());

    // Unreadable, for a link that waits: no socket, a later try that carries it.
    SocketLinkSettings waiting = settings();
    waiting.retriesUnreadableToken = true;
    SocketLink patient(waiting);
    runTask(patient.open());
    EXPECT_EQ(pendingReconnect(patient), 1s);
    spin(50ms);
    EXPECT_EQ(hub().accepted().size(), accepted + 1);
    tokenUnreadable = false;
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return patient.isConnected(); }));
    EXPECT_EQ(hub().accepted().last().authorization, "Bearer " + kRefreshed.toUtf8());
}

TEST_F(SocketLinkTest, RefusalCodesEndTheAttemptsAndOtherCodesReconnect)
{
    const struct
    {
        int code;
        bool refused;
    } cases[] = {{4401, true}, {4403, false}, {1000, false}, {1011, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        SocketLink link(settings());
        QSignalSpy refusals(&link, &SocketLink::refused);
        QSignalSpy changes(&link, &SocketLink::connectionChanged);
        runTask(link.open());
        ASSERT_TRUE(link.isConnected());
        hub().closeAll(c.code);
        ASSERT_TRUE(waitUntil([&] { return changes.size() == 2; }));
        EXPECT_FALSE(link.isConnected());
        ASSERT_EQ(refusals.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(refusals.first().at(0).toInt(), c.code);
        }
        EXPECT_EQ(link.isReconnectScheduled(), !c.refused);
        link.dispose();
    }
}

TEST_F(SocketLinkTest, ALinePerDropByTheOwnersWording)
{
    SocketLinkSettings made = settings();
    made.dropLine = [](int code, const QString &errorKind) {
        return QStringLiteral("ended %1 [%2]").arg(code).arg(errorKind);
    };
    SocketLink link(made);
    runTask(link.open());
    ASSERT_TRUE(link.isConnected());
    hub().closeAll(4401);
    ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
    EXPECT_TRUE(logger->allText().contains(QStringLiteral("[Link] ended 4401 []")));
    EXPECT_FALSE(logger->allText().contains(QStringLiteral("socket closed")));
}

TEST_F(SocketLinkTest, AnAddressTheOwnerRefusesIsNotTriedAgain)
{
    SocketLinkSettings made = settings();
    made.address = [](const std::optional<QString> &) { return std::optional<QUrl>(); };
    SocketLink link(made);
    QSignalSpy changes(&link, &SocketLink::connectionChanged);
    runTask(link.open());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_FALSE(changes.first().at(0).toBool());
    EXPECT_FALSE(link.isReconnectScheduled());
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_TRUE(logger->allText().contains(QStringLiteral("[Link] Connection refused")));
    EXPECT_TRUE(hub().accepted().isEmpty());
}

QCoro::Task<> openAndMark(SocketLink &link, bool &ended)
{
    co_await link.open();
    ended = true;
}

// A sign-out closes the session's socket without disposing the link: closed at once with no
// reconnect left; an attempt that was reading the token or shaking hands never connects (that
// token is the signed-out user's); the next session opens it again.
TEST_F(SocketLinkTest, CloseEndsEveryStageUntilTheNextOpen)
{
    SocketLink link(settings());
    QSignalSpy changes(&link, &SocketLink::connectionChanged);
    runTask(link.open());
    ASSERT_TRUE(waitUntil([&] { return hub().openSockets() == 1; }));
    link.close();
    EXPECT_FALSE(link.isConnected());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes.last().at(0).toBool());
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_TRUE(waitUntil([&] { return hub().openSockets() == 0; }));

    // Closed while waiting to reconnect.
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::refuse);
    runTask(link.open());
    ASSERT_TRUE(link.isReconnectScheduled());
    link.close();
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_EQ(link.failures(), 0);
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::serve);

    // Closed while the token is read.
    SocketLinkSettings slow = settings();
    slow.accessToken = []() -> QCoro::Task<std::optional<QString>> {
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(200);
        co_await wait;
        co_return std::optional<QString>(kToken);
    };
    SocketLink reading(slow);
    const qsizetype accepted = hub().accepted().size();
    bool ended = false;
    auto attempt = openAndMark(reading, ended);
    spin(50ms);
    reading.close();
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    spin(100ms);
    EXPECT_FALSE(reading.isConnected());
    EXPECT_EQ(hub().accepted().size(), accepted);

    // Closed while the handshake hangs; the late answer is not taken up.
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::hold);
    ended = false;
    auto shaking = openAndMark(link, ended);
    spin(100ms);
    link.close();
    EXPECT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(clock->pendingTimers(), 0);
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::serve);
    spin(200ms);
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(hub().openSockets(), 0);

    runTask(link.open());
    EXPECT_TRUE(link.isConnected());
}

TEST_F(SocketLinkTest, NothingIsEmittedOrScheduledAfterDispose)
{
    // Disposed while open: no "disconnected", no frames, no reconnect, and open() does nothing.
    SocketLink link(settings());
    QSignalSpy changes(&link, &SocketLink::connectionChanged);
    QSignalSpy texts(&link, &SocketLink::textReceived);
    runTask(link.open());
    ASSERT_TRUE(waitUntil([&] { return texts.size() == 1; })); // the stand-in's snapshot
    link.dispose();
    EXPECT_FALSE(link.isConnected());
    hub().publishRaw(QStringLiteral("late"));
    spin(200ms);
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(clock->pendingTimers(), 0);
    runTask(link.open());
    EXPECT_EQ(hub().accepted().size(), 1);
    EXPECT_EQ(hub().openSockets(), 0);

    // Disposed while its handshake hangs: the attempt ends at once, silently, and the socket
    // the server answers late is closed.
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::hold);
    SocketLink waiting(settings());
    QSignalSpy waitingChanges(&waiting, &SocketLink::connectionChanged);
    bool ended = false;
    auto attempt = openAndMark(waiting, ended);
    spin(100ms);
    waiting.dispose();
    EXPECT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(waitingChanges.size(), 0);
    EXPECT_EQ(clock->pendingTimers(), 0);
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::serve);
    spin(200ms);
    EXPECT_EQ(hub().openSockets(), 0);
}

} // namespace
