// The letters sockets against the stand-in with a clock the test moves: one refresh for a
// burst of notices, channels that ignore each other's notices, refusals reported once, the
// back-off while the backend is away, a refresh after a reconnect, the token only in the
// header, and notices that follow changes of the store. What every socket link does (the
// handshake's deadline, disposal during it) is tested with the link itself.

#include "mail_repository_fixture.h"

#include "core/network/socket_link.h"
#include "mail/data/letters_socket_service.h"
#include "support/manual_clock.h"
#include "support/recording_logger.h"

using namespace vesk;
using namespace vesk::test;

namespace {

using namespace std::chrono_literals;

// Every test connects real sockets to a local server, and two kinds of time are in play. Timers of
// the service fire only when a test advances the manual clock, while frames and closes travel
// through the real event loop, which waitUntil and spin let run. A test therefore first waits
// until the effect of a frame can be seen, often as a new timer, and only then moves the clock.
// All services of a test report into the same refresh counter and error list.
class LettersSocketTest : public MailRepositoryTest
{
protected:
    ChatSocketSettings settings(bool withToken = true)
    {
        ChatSocketSettings made;
        const QString address = server->baseAddress();
        // The address is copied into the callback, so a later call does not reach back to the
        // server object.
        made.backendAddress = [address] { return address; };
        // The token is read from storage on each call, not now. Without the callback the socket
        // connects with no Authorization header.
        if (withToken)
            made.accessToken = [this] { return storage.getAccessToken(); };
        made.clock = clock;
        made.logger = logger;
        return made;
    }

    // Without a letter id the service listens to the inbox, with one to that letter's thread. Its
    // callbacks use the fixture, so it must not outlive the test; the tests hold it in a local
    // variable.
    std::unique_ptr<LettersSocketService> service(std::optional<QString> letterId = {},
                                                  bool withToken = true)
    {
        return std::make_unique<LettersSocketService>(
            settings(withToken), std::move(letterId), [this] { ++refreshes; },
            [this](int code) { authErrors.append(code); });
    }

    // Returns the result instead of asserting, since a fatal gtest assertion can only stand in a
    // function returning void.
    bool connected(LettersSocketService &socket)
    {
        return waitUntil([&] { return socket.isConnected(); });
    }

    // The one-shot waits asked for but the handshakes' deadlines: reconnects and refreshes.
    QList<std::chrono::milliseconds> waits() const
    {
        // Filters a copy by value, so a back-off or refresh delay equal to the handshake deadline
        // would vanish from the result too.
        QList<std::chrono::milliseconds> kept = clock->oneShotDelays;
        kept.removeAll(std::chrono::milliseconds(SocketLink::kHandshakeTimeout));
        return kept;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    int refreshes = 0;
    QList<int> authErrors;
};

TEST_F(LettersSocketTest, ABurstOfNoticesGivesOneRefreshAfterTheLast)
{
    auto inbox = service();
    runTask(inbox->connect());
    ASSERT_TRUE(connected(*inbox));
    auto &hub = server->letterSockets();
    // Waiting for the new delay proves the notice has arrived before the clock moves. Each notice
    // starts the 300 ms wait again, so ten steps of 100 ms never complete it.
    for (int i = 0; i < 10; ++i) {
        hub.publishToInbox(QStringLiteral(R"({"type":"inbox.update"})"));
        ASSERT_TRUE(waitUntil([&] { return waits().size() == i + 1; }));
        clock->advance(100ms);
    }
    EXPECT_EQ(refreshes, 0);
    // The loop already moved the clock 100 ms past the last notice: 100 + 199 = 299 ms is still
    // too early, and one more makes 300.
    clock->advance(199ms);
    EXPECT_EQ(refreshes, 0);
    clock->advance(1ms);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LettersSocketTest, EachChannelHearsOnlyItsOwnNotices)
{
    const QString letter = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    auto inbox = service();
    auto thread = service(letter);
    runTask(inbox->connect());
    runTask(thread->connect());
    ASSERT_TRUE(connected(*inbox));
    ASSERT_TRUE(connected(*thread));
    auto &hub = server->letterSockets();
    // Four notices to ignore: each channel gets the other's type, then come text that is no JSON
    // and JSON that is no object.
    hub.publishToInbox(QStringLiteral(R"({"type":"thread.update"})"));
    hub.publishToThread(letter, QStringLiteral(R"({"type":"inbox.update"})"));
    hub.publishToInbox(QStringLiteral("not json"));
    hub.publishToInbox(QStringLiteral(R"(["inbox.update"])"));
    // Ignored notices leave nothing to wait for, so the loop simply runs for a while. The second
    // on the clock then exceeds the 300 ms wait and would set off any refresh wrongly scheduled.
    spin(100ms);
    clock->advance(1s);
    EXPECT_EQ(refreshes, 0);
    hub.publishToThread(letter, QStringLiteral(R"({"type":"thread.update","extra":1})"));
    // The two connected sockets hold one ping timer each, so a third timer is the refresh waiting
    // to fire.
    ASSERT_TRUE(waitUntil([&] { return clock->pendingTimers() > 2; }));
    clock->advance(300ms);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LettersSocketTest, RefusalsAreReportedOnceWithoutReconnecting)
{
    for (int code : {4403, 4401}) {
        SCOPED_TRACE(code);
        // The fixture lives through both rounds, so the first round's code would satisfy the wait
        // below at once.
        authErrors.clear();
        auto inbox = service();
        runTask(inbox->connect());
        ASSERT_TRUE(connected(*inbox));
        const int timers = clock->pendingTimers();
        server->letterSockets().closeAll(code);
        ASSERT_TRUE(waitUntil([&] { return !authErrors.isEmpty(); }));
        EXPECT_EQ(authErrors, QList<int>{code});
        EXPECT_FALSE(inbox->isConnected());
        // The ping timer went with the socket, and no reconnect was scheduled.
        EXPECT_EQ(clock->pendingTimers(), timers - 1);
        // Twice the longest back-off of 30 s, so a reconnect scheduled by mistake would have
        // started by now.
        clock->advance(60s);
        spin(50ms);
        EXPECT_EQ(server->letterSockets().openInboxSockets(), 0);
    }
}

TEST_F(LettersSocketTest, BacksOffWhileTheBackendIsAwayAndRefreshesAfterReconnecting)
{
    auto inbox = service();
    runTask(inbox->connect());
    ASSERT_TRUE(connected(*inbox));
    // Must come before the drop, or the first reconnect could succeed. Clearing the delays then
    // makes the list hold only what follows the drop.
    server->setSocketUpgrades(dev::DevServer::SocketUpgrades::refuse);
    clock->oneShotDelays.clear();
    server->letterSockets().dropAll();
    QList<std::chrono::milliseconds> expected;
    // The delay doubles from 1 s and stops at 30 s. Each attempt has to fail over the real
    // connection before the next delay appears, so the clock moves only after it is seen.
    for (const auto delay : {1s, 2s, 4s, 8s, 16s, 30s, 30s}) {
        expected.append(delay);
        ASSERT_TRUE(waitUntil([&] { return waits().size() == expected.size(); }))
            << expected.size();
        EXPECT_EQ(waits(), expected);
        clock->advance(delay);
    }
    server->setSocketUpgrades(dev::DevServer::SocketUpgrades::serve);
    ASSERT_TRUE(waitUntil([&] { return waits().size() == expected.size() + 1; }));
    clock->advance(30s);
    ASSERT_TRUE(connected(*inbox));
    // A successful connection sets the count back to zero, which is why the second drop below
    // starts at 1 s again and not at 30 s.
    EXPECT_EQ(inbox->attempts(), 0);
    // The reconnect fetches what was missed: one refresh.
    clock->advance(300ms);
    EXPECT_EQ(refreshes, 1);

    // Without this, first() would return a delay from the earlier outage.
    clock->oneShotDelays.clear();
    server->letterSockets().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !waits().isEmpty(); }));
    EXPECT_EQ(waits().first(), 1s);
}

// A keychain that cannot answer yet: no socket without the token (it would only be refused as
// an expired session), a reconnect instead, which then carries it.
TEST_F(LettersSocketTest, AnUnreadableTokenWaitsForTheNextTry)
{
    ChatSocketSettings made = settings();
    // Declared before the service because the callback holds a reference to it. The first call
    // throws, and the later ones read the real token.
    int failures = 1;
    made.accessToken = [this, &failures]() -> QCoro::Task<std::optional<QString>> {
        if (failures-- > 0)
            throw std::runtime_error("keychain locked");
        const std::optional<QString> token = co_await storage.getAccessToken();
        co_return token;
    };
    clock->oneShotDelays.clear();
    LettersSocketService inbox(
        made, std::nullopt, [this] { ++refreshes; }, [this](int code) { authErrors.append(code); });
    runTask(inbox.connect());
    // Compares the unfiltered list: a handshake deadline would show up here, so its absence means
    // that no socket was started.
    EXPECT_EQ(clock->oneShotDelays, QList<std::chrono::milliseconds>{1s});
    spin(50ms);
    EXPECT_EQ(server->letterSockets().openInboxSockets(), 0);
    clock->advance(1s);
    ASSERT_TRUE(connected(inbox));
    EXPECT_TRUE(authErrors.isEmpty());
}

TEST_F(LettersSocketTest, TheTokenTravelsOnlyInTheHeader)
{
    // The space makes the path need encoding. The server sees it decoded, while socketPath() gives
    // %20, and %2F for a slash, so an id cannot split into two path segments.
    const QString letter = QStringLiteral("a b");
    auto thread = service(letter);
    runTask(thread->connect());
    ASSERT_TRUE(connected(*thread));
    const QString token = runTask(storage.getAccessToken()).value_or(QString());
    // An empty token would make the log check below meaningless, as any text contains the empty
    // string.
    ASSERT_FALSE(token.isEmpty());
    auto accepted = server->letterSockets().accepted();
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(accepted[0].rawQuery, "");
    EXPECT_EQ(accepted[0].authorization, "Bearer " + token.toUtf8());
    EXPECT_EQ(accepted[0].path, "/ws/letters/thread/a b/");
    EXPECT_EQ(LettersSocketService::socketPath(QStringLiteral("a b/c")),
              "/ws/letters/thread/a%20b%2Fc/");
    EXPECT_FALSE(logger->allText().contains(token));
    // The port is looked for as the part of the server's address that is easy to recognize in a
    // log.
    EXPECT_FALSE(logger->allText().contains(QString::number(server->port())));

    // Without a token the connection still reaches the server, which records it with an empty
    // header, and the service reports 4401.
    auto anonymous = service({}, false);
    runTask(anonymous->connect());
    ASSERT_TRUE(waitUntil([&] { return !authErrors.isEmpty(); }));
    EXPECT_EQ(authErrors, QList<int>{4401});
    EXPECT_TRUE(server->letterSockets().accepted().last().authorization.isEmpty());
}

TEST_F(LettersSocketTest, ChangesOfTheStoreAreAnnounced)
{
    const QString letter = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    auto inbox = service();
    auto thread = service(letter);
    runTask(inbox->connect());
    runTask(thread->connect());
    ASSERT_TRUE(connected(*inbox));
    ASSERT_TRUE(connected(*thread));
    // Counted once both sockets are up, so that only timers added by the reply make a difference.
    const int timers = clock->pendingTimers();
    LetterSendRequest reply;
    reply.mode = LetterComposeModeModel::reply;
    reply.parentId = letter;
    reply.body = QStringLiteral("<p>ok</p>");
    runTask(repository->send(own(), reply));
    // One reply concerns both channels, so each service starts its own refresh timer. Both must
    // exist before the clock moves, or one would miss the 300 ms. The shared counter then reads 2.
    ASSERT_TRUE(waitUntil([&] { return clock->pendingTimers() == timers + 2; }));
    clock->advance(300ms);
    EXPECT_EQ(refreshes, 2);
}

TEST(LettersSocketDelays, ReconnectDelayIsHeldToItsBounds)
{
    // The delay is 2 to the power of attempts, in seconds, held at 30: five attempts would give 32
    // and give 30 instead.
    const std::chrono::seconds expected[] = {1s, 2s, 4s, 8s, 16s, 30s, 30s, 30s};
    for (int attempts = 0; attempts < 8; ++attempts)
        EXPECT_EQ(LettersSocketService::reconnectDelay(attempts), expected[attempts]);
    // A negative count is treated like zero attempts.
    EXPECT_EQ(LettersSocketService::reconnectDelay(-3), 1s);
    EXPECT_EQ(LettersSocketService::refusalMessageKey(4401), "mail.session_expired");
    EXPECT_EQ(LettersSocketService::refusalMessageKey(4403), "mail.access_denied");
}

} // namespace
