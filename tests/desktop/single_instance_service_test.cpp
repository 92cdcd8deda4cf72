/*
 * Runs a real single-instance service on a loopback port and talks to it through raw TCP sockets,
 * or starts a second service against its port and looks at how that start ends. The fixture starts
 * the first service in a temporary home, where its secret file lives, and counts focus calls;
 * tests read that secret to seal commands or replace it to play another user. The command handler,
 * the log facility and the test-mode variable outlive a single service object, so tests that
 * change them put them back.
 */
#include "core/logging/app_logger.h"
#include "desktop/instance_proof.h"
#include "desktop/single_instance_service.h"
#include "support/captured_log.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// Sends raw bytes over one connection; returns the reply line (without "\n"), or nullopt
// when nothing came back within the wait.
std::optional<QByteArray> exchange(quint16 port, const QByteArray &bytes,
                                   std::chrono::milliseconds wait = 1500ms)
{
    // The socket is local, so each call is one connection that closes on return.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The condition only reads the socket's state, so the helper has to process events for it to
    // change. `wait` limits the reply alone; connecting uses the helper's own default limit.
    if (!test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return std::nullopt;
    socket.write(bytes);
    QByteArray received;
    // A reply may arrive in pieces, so each poll appends what is there until a newline shows up.
    // The result is ignored because the check below looks at the buffer itself.
    test::waitUntil(
        [&] {
            received += socket.readAll();
            return received.contains('\n');
        },
        wait);
    // A time-out, a close without a reply and a reply lacking its newline all end here and look
    // the same to the caller.
    if (!received.contains('\n'))
        return std::nullopt;
    // Replies to later lines on the same connection are dropped: "OK\nOK\n" gives "OK".
    return received.left(received.indexOf('\n'));
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log facility is one object for the whole process, so this setting lasts until
        // TearDown restores it.
        LogFacility::instance().setPrinting(false);
        // The handler is static: one left by another test would change the replies seen here.
        SingleInstanceService::commandHandler() = nullptr;
        // True means that this start may go on. A failed assertion in SetUp also keeps the test
        // body from running.
        ASSERT_TRUE(test::runTask(service.ensureSingleInstance([this] { ++focused; })));
        // Checked separately because a start can return true without holding the port, as the
        // tests with a foreign or silent port holder show.
        ASSERT_TRUE(service.isServing());
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the handler is gone before the service is.
        SingleInstanceService::commandHandler() = nullptr;
        LogFacility::instance().setPrinting(true);
    }
    // Reads the secret from the current home at the time of the call. Sealing adds a nonce, so two
    // calls with the same command give different lines, each usable once.
    QByteArray withToken(QJsonObject command)
    {
        return line(InstanceProof::seal(std::move(command), SingleInstanceService::readSecret()));
    }
    static QByteArray line(const QJsonObject &command)
    {
        // Compact JSON holds no raw line breaks, since those inside strings are escaped, so the
        // appended newline is the only one and the command stays one request.
        return QJsonDocument(command).toJson(QJsonDocument::Compact) + "\n";
    }

    // Must stay above `service`: members are built in order and destroyed in reverse, so the
    // temporary home is in place before the service exists and outlasts it.
    test::TempHome home;
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    // Port 0 lets the system pick a free port; tests ask `service.port()` for the real one.
    SingleInstanceService service{logger, 0};
    // Raised by the callback passed in SetUp. It tells a FOCUS that worked from other lines that
    // also get "OK": "focus\n" is answered "OK" but leaves this at 0.
    int focused = 0;
};

struct LineCase
{
    // Becomes part of the test name, so it must be unique in the table and contain just letters,
    // digits and underscores.
    const char *name;
    // Sent exactly as written, including its line ending; it may hold several lines or invalid
    // UTF-8.
    QByteArray line;
    std::optional<QByteArray> reply; // nullopt: no reply at all
    // Set where only the start of the error text is fixed. It has no effect when no reply is
    // expected.
    bool replyIsPrefix;
    int focusCalls;
};

// Deriving from the fixture gives each row a fresh service and a focus count of zero.
class LineProtocolTest : public SingleInstanceTest, public ::testing::WithParamInterface<LineCase>
{};

TEST_P(LineProtocolTest, AnswersEachLineAsTheProtocolSays)
{
    const LineCase &c = GetParam();
    // A row without a reply has to sit out the whole wait, so it gets the shorter one; the longer
    // wait ends as soon as a reply arrives.
    const auto reply = exchange(service.port(), c.line, c.reply ? 1500ms : 400ms);
    if (!c.reply) {
        EXPECT_FALSE(reply.has_value()) << reply.value_or("").toStdString();
    } else {
        // Has to be fatal, because the lines below dereference the reply.
        ASSERT_TRUE(reply.has_value());
        if (c.replyIsPrefix)
            EXPECT_TRUE(reply->startsWith(*c.reply)) << reply->toStdString();
        else
            EXPECT_EQ(*reply, *c.reply);
    }
    EXPECT_EQ(focused, c.focusCalls);
}

// Some rows mark borders between rules. A lone "\r" ends a line just as "\n" does. Only a line
// starting with "{" is parsed as JSON, so "[1,2]" gets the plain "OK" of an unknown word while
// "{1}" is an error. FOCUS passes without a token, yet is refused with a wrong one. Blank lines
// get no reply, so in "\n  \nFOCUS\n" the first reply belongs to FOCUS.
INSTANTIATE_TEST_SUITE_P(
    Table, LineProtocolTest,
    ::testing::Values(LineCase{"focus", "FOCUS\n", "OK", false, 1},
                      LineCase{"focus_with_blanks_and_crlf", "  FOCUS \r\n", "OK", false, 1},
                      LineCase{"focus_cr_only", "FOCUS\r", "OK", false, 1},
                      LineCase{"lower_case_focus", "focus\n", "OK", false, 0},
                      LineCase{"json_focus",
                               R"({"action":"FOCUS"})"
                               "\n",
                               "OK", false, 1},
                      LineCase{"array_is_not_json_by_first_char", "[1,2]\n", "OK", false, 0},
                      LineCase{"broken_json", "{1}\n", "ERROR: ", true, 0},
                      LineCase{"non_string_action",
                               R"({"action":5})"
                               "\n",
                               "ERROR: ", true, 0},
                      LineCase{"hello", "hello\n", "OK", false, 0},
                      LineCase{"empty_line_gets_nothing", "\n", std::nullopt, false, 0},
                      LineCase{"blank_then_focus", "\n  \nFOCUS\n", "OK", false, 1},
                      LineCase{"invalid_utf8_closes", "\xff\xfe\n", std::nullopt, false, 0},
                      // Another user's start presents its own secret: it must learn that
                      // this instance is not its own, and the window stays where it is.
                      LineCase{"focus_with_a_foreign_secret",
                               R"({"action":"FOCUS","token":"not-this-users"})"
                               "\n",
                               "ERROR: unauthorised", false, 0},
                      LineCase{"command_without_secret",
                               R"({"action":"GET_METADATA"})"
                               "\n",
                               "ERROR: unauthorised", false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SingleInstanceTest, CommandsWithTheSecretReachTheHandler)
{
    // Without a handler every authorised command is simply acknowledged.
    EXPECT_EQ(exchange(service.port(), withToken({{"action", "ON_HIDE"}})), QByteArray("OK"));

    // Covers the three ways a handler can end: a string is sent as the reply line, nullopt becomes
    // "OK", and an exception becomes "ERROR: " plus its text. The command is taken by value so
    // that the coroutine frame owns it.
    SingleInstanceService::commandHandler() =
        [](QJsonObject command) -> QCoro::Task<std::optional<QString>> {
        if (command.value("action") == "GET_METADATA")
            co_return QStringLiteral(R"({"languageCode":"fa"})");
        if (command.value("action") == "FAIL")
            throw std::runtime_error("handler broke");
        co_return std::nullopt;
    };
    EXPECT_EQ(exchange(service.port(), withToken({{"action", "GET_METADATA"}})),
              QByteArray(R"({"languageCode":"fa"})"));
    EXPECT_EQ(exchange(service.port(), withToken({{"action", "ON_HIDE"}})), QByteArray("OK"));
    EXPECT_EQ(exchange(service.port(), withToken({{"action", "FAIL"}})),
              QByteArray("ERROR: handler broke"));
    // FOCUS needs no secret even with a handler set.
    EXPECT_EQ(exchange(service.port(), R"({"action":"FOCUS"})"
                                       "\n"),
              QByteArray("OK"));
    // The handler would have led to "OK" for FOCUS as well, so only the count shows that the
    // command went to the focus callback.
    EXPECT_EQ(focused, 1);
    // The handler knows this action, so the refusal shows that the token is checked before the
    // handler's answer is used.
    EXPECT_EQ(exchange(service.port(), R"({"action":"GET_METADATA","token":"guess"})"
                                       "\n"),
              QByteArray("ERROR: unauthorised"));
}

TEST_F(SingleInstanceTest, SecretFileIsReadableOnlyByTheUser)
{
    QFile file(SingleInstanceService::secretFilePath());
    ASSERT_TRUE(file.exists());
    // The mask keeps only the read and write bits of group and others, and none may be set. Owner
    // and execute bits are not looked at.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(SingleInstanceService::readSecret().size(), 64);
}

TEST_F(SingleInstanceTest, SecondStartHandsOverFocusAndEnds)
{
    // Shares the home of the first service and so reads the same secret, which makes it a second
    // start by the same user.
    SingleInstanceService second(logger, service.port());
    // False tells the caller to end. The callback here is empty, so the count below can only come
    // from the first service.
    const bool goOn = test::runTask(second.ensureSingleInstance([] {}));
    EXPECT_FALSE(goOn);
    EXPECT_EQ(focused, 1);
    EXPECT_FALSE(second.isServing());
}

// Whatever holds the port reads the lines sent to it: a seal shows nothing of the secret, is
// taken once, only for the command it was made for and only while it is fresh, and a start
// ends only for an instance that proves the secret in turn.
TEST_F(SingleInstanceTest, APortSquatterLearnsNoSecretAndCannotEndAStart)
{
    auto log = std::make_shared<test::CapturedLog>();
    const int handle = LogFacility::instance().addSink(log);
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    QByteArray heard;
    QObject::connect(&squatter, &QTcpServer::newConnection, [&] {
        QTcpSocket *peer = squatter.nextPendingConnection();
        // `peer` is captured by value because the local pointer is gone when data arrives; `heard`
        // is shared by all connections.
        QObject::connect(peer, &QTcpSocket::readyRead, [&heard, peer] {
            heard += peer->readAll();
            if (heard.contains('\n'))
                peer->write("OK\n");
        });
    });
    SingleInstanceService second(logger, squatter.serverPort());
    // The reply has the right word but no proof of the secret, so the start goes on.
    EXPECT_TRUE(test::runTask(second.ensureSingleInstance([] {}))) << "a bare OK ends nothing";
    EXPECT_TRUE(log->contains("does not answer FOCUS"));
    LogFacility::instance().removeSink(handle);
    // Makes sure that something was heard; otherwise the check for the secret below would pass on
    // an empty buffer.
    ASSERT_TRUE(heard.contains("FOCUS"));
    const QString secret = SingleInstanceService::readSecret();
    EXPECT_FALSE(heard.contains(secret.toLatin1()));

    // What it heard, replayed to this user's instance: once, and for nothing else.
    const QJsonObject focus = QJsonDocument::fromJson(heard.trimmed()).object();
    // Keeps the nonce, time and token of the heard command and changes only the action, which the
    // token no longer matches.
    QJsonObject other = focus;
    other.insert("action", "GET_METADATA");
    // Sent before the unchanged command on purpose: a refused forgery must not use up the nonce,
    // or the next exchange would fail.
    EXPECT_EQ(exchange(service.port(), line(other)), QByteArray("ERROR: unauthorised"));
    // The first delivery of the genuine seal is accepted, and the answer is checked against this
    // very command and the secret.
    const auto first = exchange(service.port(), line(focus));
    ASSERT_TRUE(first);
    EXPECT_TRUE(InstanceProof::isFocusReply(QString::fromLatin1(*first), focus, secret));
    // The same bytes again are refused because the seal has been used.
    EXPECT_EQ(exchange(service.port(), line(focus)), QByteArray("ERROR: unauthorised"));
}

// A worker asks the main port to prove the secret before it sends a prompt: only this user's
// instance can, and only for the PING it answers.
TEST_F(SingleInstanceTest, ASealedPingIsAnsweredWithTheInstancesProof)
{
    const QString secret = SingleInstanceService::readSecret();
    const QJsonObject ping = InstanceProof::seal({{"action", "PING"}}, secret);
    const auto answer = exchange(service.port(), line(ping));
    ASSERT_TRUE(answer);
    const QString reply = QString::fromLatin1(*answer);
    EXPECT_TRUE(InstanceProof::isPingReply(reply, ping, secret)) << answer->constData();
    // A second seal of the same action differs from the first, so a recorded answer does not fit a
    // later PING.
    EXPECT_FALSE(InstanceProof::isPingReply(
        reply, InstanceProof::seal({{"action", "PING"}}, secret), secret));
    // The kind of reply counts too: a PING proof does not pass as a FOCUS proof, even for the same
    // command and secret.
    EXPECT_FALSE(InstanceProof::isFocusReply(reply, ping, secret));
    EXPECT_EQ(
        exchange(service.port(), line(InstanceProof::seal({{"action", "PING"}}, "another user's"))),
        QByteArray("ERROR: unauthorised"));
    // A PING must not bring the window forward, whether it is accepted or refused.
    EXPECT_EQ(focused, 0);
}

TEST(InstanceProof, ASealIsTakenOnceWhileFreshAndOnlyUnderItsSecret)
{
    const QString secret(64, QLatin1Char('s'));
    // Taken once, while the verifier gets no time argument and judges later. Hence the margins in
    // the cases: a command sent at `now - window + 2000` stays valid for about two seconds, and
    // one sent at `now + window + 1000` stays too far ahead for about one.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 window = std::chrono::milliseconds(InstanceProof::kFreshness).count();
    // A command sealed at `sent` (re-sealed by hand so the time is the test's).
    const auto sealedAt = [&](qint64 sent) {
        // Starts from a real seal to get its nonce, then replaces the time and computes the token
        // anew.
        QJsonObject command = InstanceProof::seal({{"action", "SHOW"}}, secret);
        command.insert("sent", QJsonValue(sent));
        // The token covers the other fields but not itself, so it must be removed before the body
        // is hashed. QJsonObject keeps its keys sorted, which makes the compact text the same on
        // both sides. The case just inside the window is accepted only if this matches what `seal`
        // does.
        command.remove("token");
        const QByteArray body = QJsonDocument(command).toJson(QJsonDocument::Compact);
        command.insert("token",
                       QString::fromLatin1(QMessageAuthenticationCode::hash(
                                               body, secret.toUtf8(), QCryptographicHash::Sha256)
                                               .toHex()));
        return command;
    };
    const struct
    {
        const char *name;
        // A function rather than a finished object, so that each command is sealed when its case
        // runs and not when the table is built.
        std::function<QJsonObject()> command;
        bool accepted;
    } cases[] = {
        {"fresh",
         [&] {
             return InstanceProof::seal({{"action", "SHOW"}}, secret);
         },
         true},
        {"just inside the window", [&] { return sealedAt(now - window + 2000); }, true},
        {"stale", [&] { return sealedAt(now - window - 1000); }, false},
        {"from the future", [&] { return sealedAt(now + window + 1000); }, false},
        {"under another secret",
         [&] {
             return InstanceProof::seal({{"action", "SHOW"}}, QString(64, QLatin1Char('o')));
         },
         false},
        {"a field changed after sealing",
         [&] {
             QJsonObject command = InstanceProof::seal({{"action", "SHOW"}}, secret);
             // The token was computed over "SHOW", so it does not cover the new action.
             command.insert("action", "TERMINATE");
             return command;
         },
         false},
        {"the secret itself as the token",
         [&] {
             QJsonObject command = InstanceProof::seal({{"action", "SHOW"}}, secret);
             command.insert("token", secret);
             return command;
         },
         false},
        {"no nonce",
         [&] {
             QJsonObject command = InstanceProof::seal({{"action", "SHOW"}}, secret);
             command.remove("nonce");
             return command;
         },
         false},
        {"nothing sealed with an empty secret",
         [&] {
             return InstanceProof::seal({{"action", "SHOW"}}, QString());
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new verifier for each case, since it remembers the seals it has taken.
        InstanceProof::Verifier verifier;
        // Built once so that both calls below see the same nonce; a second build would be a
        // different seal and could be accepted again.
        const QJsonObject command = c.command();
        EXPECT_EQ(verifier.accepts(command, secret), c.accepted);
        EXPECT_FALSE(verifier.accepts(command, secret)) << "never twice";
    }
}

// A second user of the machine finds the port held by the first user's instance: with no
// secret of its own, or with one left from an earlier run, it must not end.
class AnotherUserTest : public SingleInstanceTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(AnotherUserTest, StartOfAnotherUserRunsOnItsOwn)
{
    auto log = std::make_shared<test::CapturedLog>();
    const int handle = LogFacility::instance().addSink(log);
    // Created after SetUp, so the first service already runs with its own secret while path
    // lookups from here on lead into this empty home.
    test::TempHome otherUser;
    if (GetParam()) {
        // Opening a file does not create its directory, and the new home has none yet.
        QDir().mkpath(otherUser.filePath(".vesk"));
        // Scoped to this block, so the file is flushed and closed before the second service reads
        // it.
        QFile stale(SingleInstanceService::secretFilePath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // As long as a real secret but with another value, so the length alone cannot give it
        // away.
        stale.write(QByteArray(64, 'a'));
    }
    SingleInstanceService second(logger, service.port());
    // The start goes on although the port is taken, so it runs without serving.
    EXPECT_TRUE(test::runTask(second.ensureSingleInstance([] {})));
    EXPECT_FALSE(second.isServing());
    EXPECT_EQ(focused, 0);
    // The log text separates this outcome from a port holder that fails to answer FOCUS properly,
    // which also lets the start go on.
    EXPECT_TRUE(log->contains("is held by an instance of another user"));
    LogFacility::instance().removeSink(handle);
}

// The parameter is whether a stale secret exists; both values are run.
INSTANTIATE_TEST_SUITE_P(Secret, AnotherUserTest, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "stale_secret" : "no_secret");
});

TEST_F(SingleInstanceTest, StartRacingTheFirstWaitsForItsSecret)
{
    // The first instance has bound the port but not yet written its secret.
    const QByteArray secret = SingleInstanceService::readSecret().toLatin1();
    // The running service must not need the file again: it still has to recognise the second start
    // by the secret it holds.
    ASSERT_TRUE(QFile::remove(SingleInstanceService::secretFilePath()));
    // Fires only while events are processed, that is, during `runTask` below. The second start
    // therefore begins without a file and finds one about 100 ms later.
    QTimer::singleShot(100ms, [secret] {
        QFile file(SingleInstanceService::secretFilePath());
        if (file.open(QIODevice::WriteOnly))
            file.write(secret);
    });
    SingleInstanceService second(logger, service.port());
    // A missing file alone could also mean another user's instance, where the start returns true.
    // False shows that it waited for the secret and then handed over.
    EXPECT_FALSE(test::runTask(second.ensureSingleInstance([] {})));
    EXPECT_EQ(focused, 1);
}

// Anyone on the machine can reach the port. Each attack below must leave FOCUS answered
// and keep what the service holds bounded.
TEST_F(SingleInstanceTest, FloodOfBlankLinesIsReadInOnePassAndFocusStillAnswers)
{
    // 8 MiB of empty lines that get no reply, so the first line to come back answers the FOCUS at
    // the end.
    const QByteArray flood(8 * 1024 * 1024, '\n');
    EXPECT_EQ(exchange(service.port(), flood + "FOCUS\n", 10s), QByteArray("OK"));
    EXPECT_EQ(focused, 1);
    // A peak value, so it also catches a short spike that is over by now. The bound depends on the
    // line cap and not on the amount sent.
    EXPECT_LE(service.server().peakBufferedBytes(), 2 * LineReader::kMaxLineBytes);
}

TEST_F(SingleInstanceTest, EndlessLineIsCutOffAtTheCap)
{
    QTcpSocket attacker;
    attacker.connectToHost(QHostAddress::LocalHost, service.port());
    ASSERT_TRUE(attacker.waitForConnected(2000));
    const QByteArray piece(1024 * 1024, 'x');
    // Sends up to 16 MiB without a newline and stops early once the service has closed the
    // connection.
    for (int i = 0; i < 16 && attacker.state() == QAbstractSocket::ConnectedState; ++i) {
        attacker.write(piece);
        // Lets each piece drain before the next, which gives the service time to read and to cut
        // the line off.
        test::waitUntil([&] { return attacker.bytesToWrite() == 0; }, 2s);
    }
    EXPECT_TRUE(
        test::waitUntil([&] { return attacker.state() == QAbstractSocket::UnconnectedState; }, 5s))
        << "a line over the cap closes the connection";
    EXPECT_LE(service.server().peakBufferedBytes(), 2 * LineReader::kMaxLineBytes);

    // Uses a new connection: cutting one off must not affect others.
    EXPECT_EQ(exchange(service.port(), "FOCUS\n"), QByteArray("OK"));
    // A command just under the cap still gets through.
    const QByteArray padding(LineReader::kMaxLineBytes - 200, 'p');
    EXPECT_EQ(
        exchange(service.port(), withToken({{"action", "ON_HIDE"}, {"pad", QString(padding)}})),
        QByteArray("OK"));
}

TEST_F(SingleInstanceTest, HeldConnectionsAreCappedAndFocusStillAnswers)
{
    // Held through pointers because a QTcpSocket can be neither copied nor moved.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 200; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, service.port());
        // Written before the connection is up; Qt buffers it and sends it once connected.
        held.back()->write("x"); // a request that never ends
    }
    // Accepts sockets that are connected as well as those already dropped, since the service does
    // not keep all 200.
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(held.begin(), held.end(), [](const auto &socket) {
            return socket->state() != QAbstractSocket::ConnectingState &&
                   socket->bytesToWrite() == 0;
        });
    }));
    // A client can see itself connected before the service has handled it, so the service gets
    // time to catch up before its count is read.
    test::spin(100ms);
    EXPECT_EQ(service.server().connectionCount(), LoopbackLineServer::kMaxConnections);

    // The held sockets are still open here, so being at the cap must not shut out a new request.
    EXPECT_EQ(exchange(service.port(), "FOCUS\n"), QByteArray("OK"));
    EXPECT_EQ(focused, 1);
    // The peak shows that the cap was not exceeded even for a moment while connections came in.
    EXPECT_LE(service.server().peakConnectionCount(), LoopbackLineServer::kMaxConnections);
}

TEST_F(SingleInstanceTest, ConnectionWithoutARequestIsClosedAfterTheTimeOut)
{
    // Set before connecting, so that the new connection runs under the short limit.
    service.server().setRequestTimeout(300ms);
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, service.port());
    ASSERT_TRUE(idle.waitForConnected(2000));
    idle.write("\n\n  \n"); // blank lines are no request
    EXPECT_TRUE(
        test::waitUntil([&] { return idle.state() == QAbstractSocket::UnconnectedState; }, 3s));
    // The client seeing the close is not enough; the service must also have dropped its own record
    // of the connection.
    EXPECT_TRUE(test::waitUntil([&] { return service.server().connectionCount() == 0; }));
}

TEST_F(SingleInstanceTest, SendJsonCommandReturnsTheFirstReplyLine)
{
    SingleInstanceService::commandHandler() =
        [](QJsonObject) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("  X ");
    };
    // No token is added here, and the service refuses this action without one, so
    // `sendJsonCommand` has to seal the command itself.
    const auto reply = test::runTask(SingleInstanceService::sendJsonCommand(
        {{"action", "GET_METADATA"}}, 600ms, *logger, service.port()));
    // The handler's "  X " arrives without its outer blanks.
    EXPECT_EQ(reply, QStringLiteral("X"));
}

TEST(SingleInstance, PortHeldBySomethingThatNeverAnswersRunsAsIndependentPrimary)
{
    // Uses no fixture, so it sets up the quiet log and the temporary home itself.
    LogFacility::instance().setPrinting(false);
    test::TempHome home;
    QTcpServer silent; // accepts connections and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    SingleInstanceService service(AppLogger::create(), silent.serverPort());
    QElapsedTimer timer;
    timer.start();
    const bool goOn = test::runTask(service.ensureSingleInstance([] {}));
    EXPECT_TRUE(goOn);
    EXPECT_FALSE(service.isServing());
    // Bounds how long a silent port holder can delay a start.
    EXPECT_LT(timer.elapsed(), 2000);
    const auto history = LogFacility::instance().history();
    // Expects the warning to be the last entry, so anything logged after it would break this
    // check.
    EXPECT_EQ(history.back().level, LogLevel::Warning);
    LogFacility::instance().setPrinting(true);
}

TEST(SingleInstance, SendJsonCommandGivesNothingWhenNobodyAnswers)
{
    LogFacility::instance().setPrinting(false);
    test::TempHome home;
    // Nothing listens: null after a logged warning.
    QTcpServer probe;
    // Listening on port 0 and closing again yields a port number that was free a moment ago, so
    // connecting to it should be refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 freePort = probe.serverPort();
    probe.close();
    const auto logger = AppLogger::create();
    // The result is an optional; empty counts as false.
    EXPECT_FALSE(test::runTask(
        SingleInstanceService::sendJsonCommand({{"action", "PING"}}, 300ms, *logger, freePort)));
    EXPECT_TRUE(LogFacility::instance().history().back().message.startsWith(
        "SingleInstanceService.sendJsonCommand failed: "));

    // Connected but never answered: null after about the time-out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(test::runTask(SingleInstanceService::sendJsonCommand(
        {{"action", "PING"}}, 300ms, *logger, silent.serverPort())));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LT(timer.elapsed(), 1500);
    LogFacility::instance().setPrinting(true);
}

TEST(SingleInstance, TestModeOpensNoPort)
{
    // Applies to the whole process, so it is set before the service starts and removed at the end;
    // left in place, it would keep later tests from opening their ports.
    qputenv("VESK_TEST_MODE", "1");
    SingleInstanceService service(0);
    // The start may go on, but as the next check shows, it does so without serving.
    EXPECT_TRUE(test::runTask(service.ensureSingleInstance([] {})));
    EXPECT_FALSE(service.isServing());
    qunsetenv("VESK_TEST_MODE");
}

} // namespace
