/*
 * Opens authorised sockets against loopback peers and checks how each attempt ends: ready with the
 * token in the handshake, closed by the peer, or failed with an error. The peers are the fixture's
 * server, a listener that never answers the upgrade, a server that sends one oversize message and
 * a port with nothing behind it. A test that waits for a frame or a close code connects its
 * handlers to the channel's socket first, and only then runs ready(). Tests that use a
 * recognisable token also search the fixture's log for it.
 */
#include "core/network_fixture.h"

#include "core/network/authorized_socket.h"

#include <QWebSocket>
#include <QWebSocketServer>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

QUrl socketAddress(const dev::DevServer &server, const QString &query = {})
{
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws/notifications/").arg(server.port()));
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

TEST_F(NetworkTest, AuthorisedSocketCarriesTheTokenInItsHeader)
{
    const auto [access, refresh] = signInDemo();
    auto channel = connectAuthorizedSocket(socketAddress(server), access);
    QString firstFrame;
    // Connected before ready() is run: the snapshot may arrive while runTask still turns the event
    // loop, and a later handler would miss it.
    QObject::connect(channel->socket(), &QWebSocket::textMessageReceived,
                     [&](const QString &text) { firstFrame = text; });
    runTask(channel->ready());
    EXPECT_EQ(channel->state(), AuthorizedSocketChannel::State::Ready);
    ASSERT_TRUE(waitUntil([&] { return !firstFrame.isEmpty(); }));
    EXPECT_TRUE(firstFrame.contains(QStringLiteral("notification.snapshot")));
    EXPECT_EQ(channel->socket()->request().rawHeader("Authorization"), "Bearer " + access.toUtf8());
    EXPECT_FALSE(log->contains(access));
}

TEST_F(NetworkTest, AuthorisedSocketWithoutTokenSendsNoHeader)
{
    // No token comes in two forms, an empty optional and an optional holding a null string.
    // Neither may produce a "Bearer " header with nothing after it.
    for (const std::optional<QString> &token :
         {std::optional<QString>{}, std::optional<QString>{QString()}}) {
        auto channel = connectAuthorizedSocket(socketAddress(server), token);
        EXPECT_FALSE(channel->socket()->request().hasRawHeader("Authorization"));
        // Zero stands for "not closed yet"; WebSocket close codes start at 1000.
        int closeCode = 0;
        QObject::connect(channel->socket(), &QWebSocket::disconnected,
                         [&, raw = channel->socket()] { closeCode = raw->closeCode(); });
        // This returns without throwing although the token is missing, because the upgrade itself
        // succeeds; the refusal shows only in the close code.
        runTask(channel->ready());
        // The stand-in refuses an unauthorised socket after the upgrade.
        ASSERT_TRUE(waitUntil([&] { return closeCode != 0; }));
        EXPECT_EQ(closeCode, 4401);
    }
}

TEST_F(NetworkTest, AuthorisedSocketFailsWhenTheUpgradeNeverComes)
{
    // The constant is checked by value, while the attempt below passes its own 400 ms, so the test
    // need not last 20 s.
    EXPECT_EQ(AuthorizedSocketChannel::kConnectTimeout, 20s);
    SilentListener silent;
    const QString secret = QStringLiteral("very-secret-token");
    // The secret is in the address as well as in the token argument, so an error text that quotes
    // the URL is caught too.
    QUrl address(QStringLiteral("ws://127.0.0.1:%1/ws/notifications/?token=%2")
                     .arg(silent.port())
                     .arg(secret));
    auto channel = connectAuthorizedSocket(address, secret, 400ms);
    try {
        runTask(channel->ready(), 5s);
        ADD_FAILURE() << "the socket became ready";
    } catch (const std::runtime_error &error) {
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains(secret));
    }
    EXPECT_EQ(channel->state(), AuthorizedSocketChannel::State::Failed);
    EXPECT_FALSE(channel->failureText().contains(secret));
    EXPECT_FALSE(log->contains(secret));
}

// A server's message larger than any event is refused as it arrives, never held whole: Qt's
// own limit is 2 GiB.
TEST_F(NetworkTest, AuthorisedSocketRefusesAMessageLargerThanAnyEvent)
{
    QWebSocketServer big(QStringLiteral("big"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(big.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&big, &QWebSocketServer::newConnection, &big, [&big] {
        QWebSocket *peer = big.nextPendingConnection();
        // Each 'x' is one byte in UTF-8, so the message is exactly one byte over the limit.
        peer->sendTextMessage(
            QString(qsizetype(AuthorizedSocketChannel::kMaxIncomingMessageBytes) + 1, u'x'));
    });
    auto channel = connectAuthorizedSocket(
        QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(big.serverPort())), QStringLiteral("t"));
    int received = 0;
    int closeCode = 0;
    QObject::connect(channel->socket(), &QWebSocket::textMessageReceived,
                     [&](const QString &) { ++received; });
    QObject::connect(channel->socket(), &QWebSocket::disconnected,
                     [&, raw = channel->socket()] { closeCode = raw->closeCode(); });
    runTask(channel->ready());
    ASSERT_TRUE(waitUntil([&] { return closeCode != 0; }, 10s));
    EXPECT_EQ(closeCode, QWebSocketProtocol::CloseCodeTooMuchData);
    EXPECT_EQ(received, 0);
}

TEST_F(NetworkTest, AuthorisedSocketToAClosedPortFails)
{
    // Listening on port 0 makes the system pick a free port; once the listener is closed, nothing
    // answers at that number.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    auto channel = connectAuthorizedSocket(
        QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/notifications/").arg(port)), QStringLiteral("t"));
    EXPECT_THROW(runTask(channel->ready(), 5s), std::runtime_error);
    EXPECT_EQ(channel->state(), AuthorizedSocketChannel::State::Failed);
}

// A channel that goes while its readiness is awaited ends the wait at once, whether it had
// settled (its answer still on its way to the waiter) or not: a wait left suspended would hold
// its caller's frame for ever.
TEST_F(NetworkTest, AuthorisedSocketDestroyedWhileAwaitedEndsTheWait)
{
    for (const bool abandonedFirst : {false, true}) {
        SCOPED_TRACE(abandonedFirst ? "abandoned, then destroyed" : "destroyed while connecting");
        SilentListener silent;
        auto channel = connectAuthorizedSocket(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/notifications/").arg(silent.port())),
            QStringLiteral("t"));
        // A QCoro task starts when it is called, so it is already suspended inside the wait when
        // the channel is destroyed below.
        QCoro::Task<> waiting = channel->ready();
        ASSERT_FALSE(waiting.isReady());
        if (abandonedFirst)
            channel->abandon(QStringLiteral("closed"));
        channel.reset();
        // No event loop runs between the reset and this check, so the destruction itself has to
        // end the wait.
        EXPECT_TRUE(waiting.isReady());
        // The wait ends with an exception, so its caller cannot take a destroyed channel for a
        // ready one.
        EXPECT_THROW(runTask(std::move(waiting), 1s), std::runtime_error);
    }
}

} // namespace
