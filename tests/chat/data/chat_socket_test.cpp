#include "chat/data/chat_socket_address.h"
#include "chat/data/chat_socket_fixture.h"

#include <QJsonDocument>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

// Used both as input for the address builder and as the path the server must have seen. The id
// goes in as it stands, without encoding, which suits the plain ids used here.
QString roomPath(const QString &room)
{
    return QStringLiteral("/ws/zozizoro/rooms/") + room + QLatin1Char('/');
}

// The scheme follows the backend's: https gives wss, and http gives ws only for a loopback host.
TEST(ChatSocketAddressTest, SchemeHostPathAndToken)
{
    const QString path = roomPath(QStringLiteral("r1"));
    struct Case
    {
        const char *backend;
        // No value and an empty text both mean no token, and then the address has no query at all.
        std::optional<QString> token;
        const char *expected; // empty: refused
    };
    const Case cases[] = {
        {" https://api.example.com/ ", QStringLiteral("t0k"),
         "wss://api.example.com/ws/zozizoro/rooms/r1/?token=t0k"},
        {"https://api.example.com", QString(), "wss://api.example.com/ws/zozizoro/rooms/r1/"},
        {"https://api.example.com", std::nullopt, "wss://api.example.com/ws/zozizoro/rooms/r1/"},
        {"http://127.0.0.1:8000/", QStringLiteral("a+b&c"),
         "ws://127.0.0.1:8000/ws/zozizoro/rooms/r1/?token=a%2Bb%26c"},
        {"http://localhost:9", std::nullopt, "ws://localhost:9/ws/zozizoro/rooms/r1/"},
        {"http://[::1]:9", std::nullopt, "ws://[::1]:9/ws/zozizoro/rooms/r1/"},
        // The token would cross the network in the clear.
        {"http://api.example.com", QStringLiteral("t0k"), ""},
        {"http://10.0.0.5:8000", std::nullopt, ""},
        {"api.example.com", QStringLiteral("t0k"), ""},
        {"", QStringLiteral("t0k"), ""},
    };
    for (const Case &c : cases) {
        const auto url = ChatSocketAddress::build(QString::fromUtf8(c.backend), path, c.token);
        const QString expected = QString::fromUtf8(c.expected);
        // The text after the check is evaluated only when the check fails, that is, when there is
        // an address to print. In the other branch a refused address turns into an empty one and
        // fails the comparison.
        if (expected.isEmpty())
            EXPECT_FALSE(url.has_value()) << c.backend << " gave " << url->toString().toStdString();
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(QUrl::FullyEncoded), expected) << c.backend;
    }
}

TEST_F(ChatSocketTest, RoomSocketSendsTheTokenInQueryAndHeaderAndNoneWithoutOne)
{
    // Kept from before the tokens are cleared, because the log check at the end still needs the
    // real text and accessToken() would no longer give it.
    const QString token = accessToken();
    ChatRoomSocketService service(groupRoom(), settings());
    // The spy must exist before the connect, or the first change would go uncounted.
    QSignalSpy changes(&service, &ChatRoomSocketService::connectionChanged);
    runTask(service.connectSocket());
    ASSERT_TRUE(service.isConnected());
    EXPECT_EQ(changes.size(), 1);
    ASSERT_EQ(server->chatSockets().accepted().size(), 1);
    dev::LoggedSocket seen = server->chatSockets().accepted().first();
    EXPECT_EQ(seen.path, roomPath(groupRoom()));
    EXPECT_EQ(seen.rawQuery, QStringLiteral("token=") + token);
    EXPECT_EQ(seen.authorization, "Bearer " + token.toUtf8());
    // A second connect while connected does nothing.
    runTask(service.connectSocket());
    EXPECT_EQ(server->chatSockets().accepted().size(), 1);
    // Ends the first service here, so it neither reconnects nor adds timers to the clock that both
    // services share.
    service.dispose();

    // The settings read the token from storage each time it is asked for, so clearing it is enough
    // to make the next service anonymous.
    runTask(storage.clearTokens());
    ChatRoomSocketService anonymous(groupRoom(), settings());
    QSignalSpy anonymousChanges(&anonymous, &ChatRoomSocketService::connectionChanged);
    runTask(anonymous.connectSocket());
    seen = server->chatSockets().accepted().last();
    EXPECT_TRUE(seen.rawQuery.isEmpty());
    EXPECT_TRUE(seen.authorization.isEmpty());
    // The server closes a socket without a token: the service reconnects after 2 s.
    ASSERT_TRUE(waitUntil(
        [&] { return !anonymousChanges.isEmpty() && !anonymousChanges.last().at(0).toBool(); }));
    // The first delay after a connection is lost is two seconds.
    EXPECT_EQ(clock->oneShotDelays.last(), 2s);
    EXPECT_FALSE(everythingLogged().contains(token));
}

// The wait grows by two seconds with each failure in a row, stays at 30, and falls back to two
// after a successful connect.
TEST_F(ChatSocketTest, ReconnectsAfter2To30SecondsAndStartsAgainAfterAConnect)
{
    server->setSocketUpgrades(dev::DevServer::SocketUpgrades::refuse);
    ChatInboxSocketService service(settings());
    QSignalSpy changes(&service, &ChatInboxSocketService::connectionChanged);
    // Started but not awaited: nextReconnectDelay waits for a change newer than those it finds
    // when called, so a failure that had already arrived would be missed.
    service.connectSocket();
    QList<qint64> delays;
    // Attempt n waits 2 * (n + 1) seconds: attempt 0 waits 2 and attempt 14 waits 30. Attempts 15
    // and 16 would give 32 and 34 and show the cap.
    for (int attempt = 0; attempt < 17; ++attempt) {
        const auto delay = nextReconnectDelay(changes);
        ASSERT_TRUE(delay) << "attempt " << attempt;
        delays.append(std::chrono::duration_cast<std::chrono::seconds>(*delay).count());
        // The last delay is left to run, so one reconnect timer is still pending after the loop.
        // The advance by 30 seconds below fires it.
        if (attempt < 16)
            clock->advance(*delay);
    }
    EXPECT_EQ(delays,
              (QList<qint64>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 30, 30}));
    EXPECT_EQ(server->chatSockets().accepted().size(), 0);

    // The server has to accept upgrades before the clock moves, or the pending attempt would fail
    // like the others.
    server->setSocketUpgrades(dev::DevServer::SocketUpgrades::serve);
    clock->advance(30s);
    ASSERT_TRUE(waitUntil([&] { return service.isConnected(); }));
    EXPECT_TRUE(changes.last().at(0).toBool());
    EXPECT_EQ(server->chatSockets().dropAll(), 1);
    // Two seconds and not 30: the connect in between has reset the count of failures.
    EXPECT_EQ(nextReconnectDelay(changes), 2s);
    // Nothing but the kind of failure is written: no address, no Qt error text.
    EXPECT_FALSE(logger->allText().contains(QString::number(server->port())));
    const QString logged = everythingLogged();
    EXPECT_FALSE(logged.contains(QStringLiteral("ws://")));
    EXPECT_FALSE(logged.contains(QStringLiteral("status code")));
    EXPECT_FALSE(logged.contains(accessToken()));
}

// Every event the service emitted, as a line each.
QStringList *recordEvents(ChatRoomSocketService &service)
{
    // The list lives as long as the service and is deleted with it, so the returned pointer must
    // not be used after the service is gone.
    auto *lines = new QStringList;
    QObject::connect(&service, &QObject::destroyed, [lines] { delete lines; });
    // Holds a copy of the pointer, and each handler below holds a copy of this lambda, so none of
    // them refers to a local variable once the function has returned.
    const auto add = [lines](const QString &line) { lines->append(line); };
    QObject::connect(&service, &ChatRoomSocketService::newMessage,
                     [add](const ChatMessageModel &m) { add("new " + m.id); });
    QObject::connect(&service, &ChatRoomSocketService::editedMessage,
                     [add](const ChatMessageModel &m) { add("edited " + m.id); });
    QObject::connect(&service, &ChatRoomSocketService::deletedMessage,
                     [add](const ChatDeletedMessageEvent &e) {
                         // The flag prints as 1 or 0, as in "deleted m3 1".
                         add(QStringLiteral("deleted %1 %2").arg(e.messageId).arg(e.forAll));
                     });
    QObject::connect(
        &service, &ChatRoomSocketService::reactionUpdated, [add](const ChatReactionUpdateEvent &e) {
            add(QStringLiteral("reactions %1 %2").arg(e.messageId).arg(e.reactions.size()));
        });
    QObject::connect(&service, &ChatRoomSocketService::typing, [add](const ChatTypingEvent &e) {
        add(QStringLiteral("typing %1 %2").arg(e.userId, e.displayName));
    });
    QObject::connect(&service, &ChatRoomSocketService::pollUpdated,
                     [add](const ChatPollModel &p) { add("poll " + p.id); });
    QObject::connect(&service, &ChatRoomSocketService::pinAdded,
                     [add](const ChatPinnedMessageModel &p) { add("pin " + p.id); });
    QObject::connect(&service, &ChatRoomSocketService::pinRemoved,
                     [add](const QString &id) { add("unpin " + id); });
    // One signal serves both "member.added" and "member.updated", so the two give the same kind of
    // line.
    QObject::connect(&service, &ChatRoomSocketService::memberChanged,
                     [add](const ChatMemberModel &m) { add("member " + m.id); });
    QObject::connect(&service, &ChatRoomSocketService::memberRemoved,
                     [add](const QString &id) { add("unmember " + id); });
    QObject::connect(
        &service, &ChatRoomSocketService::readReceipt, [add](const ChatReadReceiptEvent &e) {
            // The brackets make an empty room id visible, as "[]".
            add(QStringLiteral("read %1 %2 [%3]").arg(e.userId).arg(e.lastReadSeq).arg(e.roomId));
        });
    return lines;
}

// Sends raw frames one at a time over a single connection and compares the lines recorded for
// each.
TEST_F(ChatSocketTest, RoomFramesBecomeTypedEventsAndMalformedOnesAreDropped)
{
    struct Case
    {
        const char *frame;
        const char *event; // empty: nothing emitted
        bool logsParseError;
    };
    // A frame ends in one of three ways. A usable one gives its event, with lenient readings: the
    // id 42 becomes "42", 17.0 becomes 17, a missing "for_all" is false and missing reactions
    // count as 0. A missing or null payload, an empty pin id and an unknown type are dropped
    // silently. A value of the wrong kind, such as "yes" for a flag or "17" for a number, is
    // dropped with a parse error in the log, as is anything that is not a JSON object.
    const Case cases[] = {
        {R"({"type":"message.new","message":{"id":"m1","body":"secret body"}})", "new m1", false},
        {R"({"type":"message.new"})", "", false},
        {R"({"type":"message.new","message":null})", "", false},
        {R"({"type":"message.new","message":"m1"})", "", true},
        {R"({"type":"message.edited","message":{"id":"m2"}})", "edited m2", false},
        {R"({"type":"message.deleted","message_id":42})", "deleted 42 0", false},
        {R"({"type":"message.deleted","message_id":"m3","for_all":true})", "deleted m3 1", false},
        {R"({"type":"message.deleted","message_id":"m3","for_all":"yes"})", "", true},
        {R"({"type":"reaction.updated","message_id":"m4","reactions":[{"emoji":"x"}]})",
         "reactions m4 1", false},
        {R"({"type":"reaction.updated","message_id":"m4"})", "reactions m4 0", false},
        {R"({"type":"reaction.updated","message_id":"m4","reactions":{}})", "", true},
        {R"({"type":"typing","user_id":"u1","display_name":"Sara"})", "typing u1 Sara", false},
        {R"({"type":"read.receipt","user_id":"u1","last_read_seq":17.0})", "read u1 17 []", false},
        {R"({"type":"read.receipt","user_id":"u1","last_read_seq":"17"})", "", true},
        {R"({"type":"poll.updated","poll":{"id":"p1"}})", "poll p1", false},
        {R"({"type":"poll.updated"})", "", false},
        {R"({"type":"pin.added","pin":{"id":"pin1"}})", "pin pin1", false},
        {R"({"type":"pin.removed","pin_id":"pin1"})", "unpin pin1", false},
        {R"({"type":"pin.removed","pin_id":""})", "", false},
        {R"({"type":"member.added","member":{"id":"mem1"}})", "member mem1", false},
        {R"({"type":"member.updated","member":{"id":"mem2"}})", "member mem2", false},
        {R"({"type":"member.removed","member_id":"mem2"})", "unmember mem2", false},
        {R"({"type":"member.removed"})", "", false},
        {R"({"type":"message.newer","message":{"id":"m9"}})", "", false},
        {R"({"message":{"id":"m9"}})", "", false},
        {R"([1,2])", "", true},
        {R"(not json with secret body)", "", true},
    };
    ChatRoomSocketService service(groupRoom(), settings());
    QStringList *events = recordEvents(service);
    runTask(service.connectSocket());
    ASSERT_TRUE(service.isConnected());
    for (const Case &c : cases) {
        events->clear();
        // Emptied for each frame, so a parse error left by an earlier one cannot satisfy a later
        // row.
        logger->records.clear();
        server->chatSockets().publishRawToRoom(groupRoom(), QString::fromUtf8(c.frame));
        // A marker sent right behind the frame. One socket delivers in order, so once the marker
        // has arrived the frame before it has been dealt with, and "nothing emitted" can be
        // checked without a fixed wait.
        server->chatSockets().publishToRoom(
            groupRoom(), {{"type", "typing"}, {"user_id", "end"}, {"display_name", "-"}});
        ASSERT_TRUE(waitUntil([&] { return events->contains(QStringLiteral("typing end -")); }))
            << c.frame;
        events->removeAll(QStringLiteral("typing end -"));
        // Joining the lines also catches a frame that gave two events, which would show as "a|b".
        EXPECT_EQ(events->join(QLatin1Char('|')), QString::fromUtf8(c.event)) << c.frame;
        EXPECT_EQ(logger->allText().contains(QStringLiteral("parse error")), c.logsParseError)
            << c.frame;
        EXPECT_FALSE(logger->allText().contains(QStringLiteral("secret body"))) << c.frame;
    }
    // None of the malformed frames made the service close its connection.
    EXPECT_TRUE(service.isConnected());
}

TEST_F(ChatSocketTest, CommandsGoOutOnlyWhileConnected)
{
    ChatRoomSocketService service(groupRoom(), settings());
    // Sent before there is a connection, so it must be dropped and not queued. Had it been kept,
    // "typing" would arrive first and the commands would not match below.
    service.sendTyping();
    runTask(service.connectSocket());
    service.sendReadMark(17);
    service.sendTyping();
    // The server reads the commands later than they are sent, so the test waits for both.
    ASSERT_TRUE(waitUntil([&] { return server->chatSockets().commands().size() == 2; }));
    const QList<QJsonObject> commands = server->chatSockets().commands();
    EXPECT_EQ(commands.at(0), (QJsonObject{{"type", "read.mark"}, {"seq", 17}}));
    EXPECT_EQ(commands.at(1), (QJsonObject{{"type", "typing"}}));
}

TEST_F(ChatSocketTest, NothingIsEmittedOrScheduledAfterDispose)
{
    // Disposed while open: no "disconnected", frames ignored, no reconnect.
    ChatRoomSocketService room(groupRoom(), settings());
    QStringList *events = recordEvents(room);
    QSignalSpy roomChanges(&room, &ChatRoomSocketService::connectionChanged);
    runTask(room.connectSocket());
    ChatInboxSocketService inbox(settings());
    QSignalSpy inboxChanges(&inbox, &ChatInboxSocketService::connectionChanged);
    QSignalSpy roomEvents(&inbox, &ChatInboxSocketService::roomEvent);
    runTask(inbox.connectSocket());
    ASSERT_TRUE(room.isConnected() && inbox.isConnected());
    room.dispose();
    inbox.dispose();
    EXPECT_FALSE(room.isConnected());
    server->chatSockets().roomChanged(groupRoom(), QStringLiteral("message.new"),
                                      {{"type", "typing"}, {"user_id", "u"}});
    // The condition is never true, so this just lets events run for 200 ms, time for anything
    // wrongly emitted to show up.
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(events->isEmpty());
    EXPECT_EQ(roomEvents.size(), 0);
    // The one change is the connect itself; closing through dispose() is not announced.
    EXPECT_EQ(roomChanges.size(), 1);
    EXPECT_EQ(inboxChanges.size(), 1);
    // Checked on the shared clock, so it covers both services: neither has left a reconnect
    // waiting.
    EXPECT_EQ(clock->pendingTimers(), 0);
    // Disposal is final: connecting again returns without opening a socket, and the server's count
    // stays at the first two.
    runTask(room.connectSocket());
    runTask(inbox.connectSocket());
    EXPECT_EQ(server->chatSockets().accepted().size(), 2);
}

TEST(ChatInboxSocketRoomIdTest, TheFirstIdPresentWins)
{
    struct Case
    {
        const char *frame;
        const char *roomId;
    };
    // The frame itself is searched first, for "room_id", then "roomId", then "room"; after it
    // "data", then "message". That is why "r3" at the top wins over "r4" inside "data". Null
    // counts as absent, the number 12 becomes "12", and a "data" that is not an object is passed
    // over. A bare "id" is not taken for a room, so "r9" gives an empty text.
    const Case cases[] = {
        {R"({"room_id":"r1","roomId":"r2","room":"r3"})", "r1"},
        {R"({"room_id":null,"roomId":"r2"})", "r2"},
        {R"({"room":"r3","data":{"room_id":"r4"}})", "r3"},
        {R"({"room_id":12})", "12"},
        {R"({"data":{"roomId":"r5"}})", "r5"},
        {R"({"data":{"room_id":"r4","roomId":"r5"}})", "r4"},
        {R"({"data":"r6","message":{"roomId":"r7"}})", "r7"},
        {R"({"data":{},"message":{"room_id":"r8"}})", "r8"},
        {R"({"type":"room.updated","id":"r9"})", ""},
        {R"({})", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChatInboxSocketService::roomIdOf(QJsonDocument::fromJson(c.frame).object()),
                  QString::fromUtf8(c.roomId))
            << c.frame;
}

TEST_F(ChatSocketTest, InboxFramesGiveTheirRoomAndAreLoggedByTypeAndRoomOnly)
{
    ChatInboxSocketService service(settings());
    QSignalSpy events(&service, &ChatInboxSocketService::roomEvent);
    runTask(service.connectSocket());
    // Three frames go out but two events are expected: this one must leave nothing but a parse
    // error in the log, without its text.
    server->chatSockets().publishRawToInbox(QStringLiteral("not json"));
    server->chatSockets().publishToInbox(
        {{"type", "message.new"}, {"message", QJsonObject{{"room_id", "r1"}, {"body", "secret"}}}});
    server->chatSockets().publishToInbox({{"type", "room.updated"}});
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events.at(0).at(0).toString(), QStringLiteral("r1"));
    // A frame that names no room is still announced, with an empty id, so a listener must be ready
    // for one.
    EXPECT_EQ(events.at(1).at(0).toString(), QString());
    const QString logged = logger->allText();
    EXPECT_TRUE(logged.contains(QStringLiteral("parse error")));
    EXPECT_TRUE(logged.contains(QStringLiteral("message.new")));
    EXPECT_FALSE(logged.contains(QStringLiteral("secret")));
    EXPECT_FALSE(logged.contains(QStringLiteral("not json")));
}

} // namespace
