// The notifications socket against the stand-in over real loopback sockets: the snapshot and
// new notifications, desktop notifications once per identifier, the 4401 end, reconnects 5 s
// after a close or a drop, users switching, and an address that never reaches the log. Timers
// run on a clock the test moves. What every socket link does (the handshake's deadline, an
// address refused, disposal) is tested with the link itself.

#include "desktop/notifications/notifications_socket_service.h"

#include "desktop/notifications/fake_notification_daemon.h"
#include "desktop/notifications/freedesktop_toast_facility.h"
#include "desktop/notifications/notification_opener.h"
#include "desktop/notifications/notification_service.h"
#include "devserver/dev_server.h"
#include "support/manual_clock.h"
#include "support/recording_logger.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;
using vesk::test::ManualClock;
using vesk::test::RecordingLogger;
using vesk::test::runTask;
using vesk::test::waitUntil;

namespace {

// The one value SetUp's token check accepts. settings() hands it to the service, and the first
// test searches the log for it, so the accepted request and the log are judged against the same
// string.
const QString kToken = QStringLiteral("secret-token-42");

// Builds one notification as the socket sends it. The texts derive from the id, so item("d") has
// the title "Title d" and the object_id "room-d", which later turn up in payloads and routes.
QJsonObject item(const QString &id, const QJsonObject &extra = {})
{
    QJsonObject made{{QStringLiteral("id"), id},
                     {QStringLiteral("source"), QStringLiteral("chat")},
                     {QStringLiteral("title"), QStringLiteral("Title ") + id},
                     {QStringLiteral("body"), QStringLiteral("Body ") + id},
                     {QStringLiteral("url"), QString()},
                     {QStringLiteral("object_id"), QStringLiteral("room-") + id}};
    // Inserting an existing key replaces its value, so extra can override a default as well as add
    // to it: {"body", "<b>bold</b>"} swaps the body and keeps the title, while read_at is simply
    // added.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        made.insert(it.key(), it.value());
    return made;
}

// The unread count is given apart from the ids and need not match them: snapshot({"a", "b", "c"},
// 2) lists three items of which two count as unread.
QJsonObject snapshot(const QStringList &ids, int unread)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(item(id));
    return {{QStringLiteral("type"), QStringLiteral("notification.snapshot")},
            {QStringLiteral("notifications"), list},
            {QStringLiteral("unread_count"), unread}};
}

// Keeps the order of the list, so a comparison with its result checks the position of each item
// and not just its presence.
QStringList idsOf(const NotificationsSnapshot &state)
{
    QStringList ids;
    for (const AppNotificationItem &kept : state.items)
        ids << kept.id;
    return ids;
}

// What settings() records of one call to showNotification; the title and body are dropped there.
struct Shown
{
    QString id;
    QString payload;
};

class NotificationsSocketTest : public testing::Test
{
protected:
    // Each test gets its own server on a port the system picks, so tests do not share sockets or
    // snapshots. A failed assertion here keeps the test body from running at all.
    void SetUp() override
    {
        server = std::make_unique<dev::DevServer>();
        ASSERT_NE(server->listenLocal(0), 0);
        // The test's token stands for a signed-in session.
        server->notificationSockets().setTokenCheck([](const QString &t) { return t == kToken; });
    }

    NotificationsSocketSettings settings(const QString &backend = {})
    {
        NotificationsSocketSettings made;
        const QString address = backend.isEmpty() ? server->baseAddress() : backend;
        // The address is captured by value because the local it comes from is gone by the time the
        // service asks.
        made.backendAddress = [address] { return address; };
        // A copy: QCoro moves a named value out of co_return.
        made.accessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(token);
        };
        // Answers false, yet the tests still find entries in shown: the list records what the
        // service hands over, before any setting gate. The gate itself belongs to
        // NotificationService, which the last test puts behind this callback.
        made.notificationsEnabled = [] { return false; };
        made.showNotification = [this](const QString &id, const QString &, const QString &,
                                       const QString &payload) {
            shown.append({id, payload});
        };
        // Shared with the fixture, so advancing the test's clock is what fires the service's ping
        // and reconnect timers.
        made.clock = clock;
        made.logger = logger;
        return made;
    }

    // Connects and waits until the stand-in's snapshot has arrived.
    void connectAs(NotificationsSocketService &service, const QString &user)
    {
        // The spy has to exist before the connection starts, or an acceptance signalled while
        // connectUser runs would be missed and the wait below would time out.
        QSignalSpy accepted(&server->notificationSockets(),
                            &dev::NotificationSocketHub::socketAccepted);
        runTask(service.connectUser(user));
        ASSERT_TRUE(service.isConnected()) << logger->allText().toStdString();
        // The two ends of a connection learn of it separately, so the server's side is waited for
        // too. A test that needs the contents of the snapshot still waits on service.state()
        // itself.
        ASSERT_TRUE(waitUntil([&] { return accepted.size() > 0; }));
    }

    std::unique_ptr<dev::DevServer> server;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::optional<QString> token = kToken;
    QList<Shown> shown;
};

// Follows one connection from the snapshot through new, repeated and already read notifications to
// the first ping. The snapshot is set before connecting so that the first socket receives it.
TEST_F(NotificationsSocketTest, snapshotThenNewNotificationsShowOncePerIdentifier)
{
    server->notificationSockets().setSnapshot(snapshot({"a", "b", "c"}, 2));
    NotificationsSocketService service(settings());
    connectAs(service, QStringLiteral("user-1"));
    ASSERT_TRUE(waitUntil([&] { return service.state().items.size() == 3; }));
    EXPECT_EQ(service.state().unreadCount, 2);

    // The token went in the query and the header.
    const auto accepted = server->notificationSockets().accepted();
    ASSERT_FALSE(accepted.isEmpty());
    EXPECT_EQ(accepted.last().rawQuery, QStringLiteral("token=") + kToken);
    EXPECT_EQ(accepted.last().authorization, "Bearer " + kToken.toUtf8());

    // The counts tell the messages apart: the accepted ones carry 3 and the two repeats carry 9,
    // so a repeat that touched the state would leave 9 in place of 3 or a second "d" in the list.
    server->notificationSockets().publishNew(item("d"), 3);
    server->notificationSockets().publishNew(item("d"), 9); // seen again: nothing at all
    server->notificationSockets().publishNew(item("a"), 9); // in the snapshot: nothing
    server->notificationSockets().publishNew(
        item("e", {{QStringLiteral("read_at"), QStringLiteral("2024-05-01T10:00:00Z")}}), 3);
    // Five is the three of the snapshot plus "d" and "e". "e" was sent last on the same socket, so
    // once it is listed the two repeats before it have been handled as well.
    ASSERT_TRUE(waitUntil([&] { return service.state().items.size() == 5; }));
    QCoreApplication::processEvents();
    // New items go to the front, the latest first, and the snapshot keeps its own order behind
    // them.
    EXPECT_EQ(idsOf(service.state()), (QStringList{"e", "d", "a", "b", "c"}));
    EXPECT_EQ(service.state().unreadCount, 3);
    // Only "d" was handed on: the snapshot's items are listed silently, the repeats are dropped,
    // and "e" arrived with a read_at, so it is listed but not shown.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id, QStringLiteral("d"));
    // QJsonObject keeps its keys sorted, which fixes the order in this text. The socket's
    // object_id becomes objectId, and an item without a payload gets an empty object.
    EXPECT_EQ(shown[0].payload, QStringLiteral("{\"id\":\"d\",\"objectId\":\"room-d\",\"payload\":"
                                               "{},\"source\":\"chat\",\"url\":\"\"}"));

    // Pings every 30 s while connected.
    clock->advance(30s);
    // The timer runs on the test's clock, but the ping still crosses a real socket, so its arrival
    // has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return !server->notificationSockets().received().isEmpty(); }));
    EXPECT_EQ(server->notificationSockets().received().first(),
              QStringLiteral("{\"type\":\"ping\"}"));

    // Nothing it logged carries the address or the token.
    EXPECT_FALSE(logger->allText().contains(kToken));
    EXPECT_FALSE(logger->allText().contains(QStringLiteral("ws://")));
}

TEST_F(NotificationsSocketTest, closeCodesDecideWhetherItComesBack)
{
    NotificationsSocketService service(settings());
    connectAs(service, QStringLiteral("user-1"));

    // A normal close and a dropped network: a new attempt 5 s later.
    for (const bool drop : {false, true}) {
        // A new spy for each round counts the connections of that round alone, starting from zero.
        QSignalSpy accepted(&server->notificationSockets(),
                            &dev::NotificationSocketHub::socketAccepted);
        if (drop)
            server->notificationSockets().dropAll();
        else
            server->notificationSockets().closeAll(1000);
        // The close must have reached the service before the clock moves; advancing earlier would
        // pass time in which no reconnect timer was running.
        ASSERT_TRUE(waitUntil([&] { return service.isReconnectScheduled(); }));
        EXPECT_EQ(clock->oneShotDelays.last(), 5s);
        // 4900 ms and then 100 ms make exactly the 5 s: no attempt just before the limit, one on
        // reaching it.
        clock->advance(4900ms);
        EXPECT_EQ(accepted.size(), 0);
        clock->advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1 && service.isConnected(); }));
    }

    // 4401 ends the attempts; only a new user connects again.
    server->notificationSockets().closeAll(4401);
    ASSERT_TRUE(waitUntil([&] { return !service.isConnected(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(service.isReconnectScheduled());
    // Twelve times the reconnect delay, so an attempt that had been scheduled in spite of the 4401
    // would have come due.
    clock->advance(60s);
    EXPECT_EQ(server->notificationSockets().openSockets(), 0);
    connectAs(service, QStringLiteral("user-2"));
}

// Every upgrade is refused, and connectUser still completes, with a retry already scheduled
// instead of an error thrown.
TEST_F(NotificationsSocketTest, refusedOrUnreachableBackendsBackOffWithoutGrowth)
{
    server->setSocketUpgrades(dev::DevServer::SocketUpgrades::refuse);
    NotificationsSocketService service(settings());
    runTask(service.connectUser(QStringLiteral("user-1")));
    EXPECT_TRUE(service.isReconnectScheduled());
    for (int i = 0; i < 3; ++i) {
        clock->advance(5s);
        ASSERT_TRUE(waitUntil([&] { return service.isReconnectScheduled(); }));
    }
    // The first failure and the three in the loop each schedule one retry, which makes four delays
    // of exactly 5 s. A growing delay would lower this count; timers of other lengths do not enter
    // it.
    EXPECT_EQ(clock->oneShotDelays.count(5s), 4);
}

// Both the list and the remembered ids belong to one user. The switch from A to B has to drop
// both, or B would see A's items or miss a notification whose id A had already received.
TEST_F(NotificationsSocketTest, switchingUsersClearsTheListAndIgnoresTheOldSocket)
{
    server->notificationSockets().setSnapshot(snapshot({"a"}, 1));
    NotificationsSocketService service(settings());
    connectAs(service, QStringLiteral("user-a"));
    ASSERT_TRUE(waitUntil([&] { return service.state().items.size() == 1; }));

    server->notificationSockets().setSnapshot(snapshot({}, 0));
    QSignalSpy changes(&service, &NotificationsSocketService::stateChanged);
    connectAs(service, QStringLiteral("user-b"));
    // Cleared before B's socket opened; the snapshot of B leaves it empty.
    ASSERT_GE(changes.size(), 1);
    EXPECT_TRUE(service.state().items.isEmpty());
    EXPECT_EQ(service.state().unreadCount, 0);
    // "a" is no longer known: for B it is new.
    server->notificationSockets().publishNew(item("a"), 1);
    // "a" reached the first user in a snapshot, which shows nothing, so shown was empty until now.
    // The single entry proves that the id was forgotten with that user.
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));

    // Signed out: closed, emptied, and nothing comes back.
    runTask(service.connectUser(std::nullopt));
    EXPECT_TRUE(service.state().items.isEmpty());
    clock->advance(10s);
    ASSERT_TRUE(waitUntil([&] { return server->notificationSockets().openSockets() == 0; }));
    EXPECT_FALSE(service.isReconnectScheduled());
}

// https becomes wss and keeps its port, and a trailing slash is not doubled. Plain http becomes ws
// for the loopback hosts here but is refused for api.example.com. The token is percent-encoded, so
// "a b+c" travels as a%20b%2Bc.
TEST(NotificationsSocketAddress, followsTheBackendScheme)
{
    const struct
    {
        const char *backend;
        const char *token;
        const char *address; // empty: refused
    } cases[] = {
        {"https://api.example.com", "t", "wss://api.example.com/ws/notifications/?token=t"},
        {"https://api.example.com:8443/", "", "wss://api.example.com:8443/ws/notifications/"},
        {"http://127.0.0.1:8000", "a b+c", "ws://127.0.0.1:8000/ws/notifications/?token=a%20b%2Bc"},
        {"http://localhost:8000", "t", "ws://localhost:8000/ws/notifications/?token=t"},
        {"http://api.example.com", "t", ""},
    };
    for (const auto &c : cases) {
        // An empty string in the table stands for no token at all, and the address then carries no
        // query.
        const std::optional<QString> token =
            *c.token ? std::optional<QString>(QString::fromLatin1(c.token)) : std::nullopt;
        const std::optional<QUrl> address =
            NotificationsSocketService::socketAddress(QString::fromLatin1(c.backend), token);
        // Fully encoded, because the default form of toString may show escapes decoded and hide
        // how the token was written. A refused address compares as the empty string.
        EXPECT_EQ(address ? address->toString(QUrl::FullyEncoded) : QString(),
                  QString::fromLatin1(c.address))
            << c.backend;
    }
}

// Messages applied directly: the rules of the list and the count.
TEST(NotificationsSocketMessages, keepTheListAndCountByTheRules)
{
    QList<QString> toasts;
    // Only the toast callback is set: no backend, clock or logger, since the messages go straight
    // into handleSocketMessage and no socket is opened.
    NotificationsSocketSettings settings;
    settings.showNotification = [&](const QString &id, const QString &, const QString &,
                                    const QString &) { toasts << id; };
    NotificationsSocketService service(settings);
    const auto apply = [&](const char *json) {
        service.handleSocketMessage(QJsonDocument::fromJson(json).object());
    };
    // A fractional count is cut, 2.9 to 2, and a snapshot without a list still sets the count.
    apply(R"({"type":"notification.snapshot","unread_count":2.9})");
    EXPECT_EQ(service.state().unreadCount, 2);
    for (int i = 0; i < 60; ++i)
        apply(QStringLiteral(R"({"type":"notification.new","notification":{"id":"n%1"}})")
                  .arg(i)
                  .toUtf8()
                  .constData());
    // Of n0 to n59 the list keeps the newest 50, so n0 to n9 have dropped off its end. The cap
    // concerns the list alone: all 60 were shown.
    EXPECT_EQ(service.state().items.size(), 50);
    EXPECT_EQ(service.state().items.first().id, QStringLiteral("n59"));
    EXPECT_EQ(toasts.size(), 60);

    const NotificationsSnapshot before = service.state();
    // Each of these must leave the state exactly as it was. A snapshot with one entry that is not
    // an object is refused whole, including its usable "x", and a notification without an id does
    // not get its count of 7 applied. 3000000000 does not fit a 32-bit int.
    for (const char *ignored : {
             R"({"type":"notification.counts","unread_count":"5"})",
             R"({"type":"notification.new","notification":{"title":"no id"},"unread_count":7})",
             R"({"type":"notification.new","notification":"text"})",
             R"({"type":"notification.snapshot","notifications":[{"id":"x"},3]})",
             R"({"type":"notification.snapshot","notifications":{"id":"x"}})",
             R"({"type":"something.else","unread_count":8})",
             // Beyond any count: a cast would be undefined.
             R"({"type":"notification.counts","unread_count":1e300})",
             R"({"type":"notification.counts","unread_count":-1e300})",
             R"({"type":"notification.counts","unread_count":3000000000})",
         })
        apply(ignored);
    EXPECT_EQ(service.state(), before);
    // Zero is a valid count and not a missing one; a counts message changes the number and leaves
    // the items alone.
    apply(R"({"type":"notification.counts","unread_count":0})");
    EXPECT_EQ(service.state().unreadCount, 0);
    EXPECT_EQ(service.state().items, before.items);
}

// A snapshot of any length keeps the first 50 in the list and remembers at most 1000 ids, as
// new notifications do: an id it remembered is not shown again, one past what it read is, and
// the ids of earlier snapshots give way to later ones instead of piling up.
TEST(NotificationsSocketMessages, aSnapshotOfAnySizeIsCappedLikeNewNotifications)
{
    QStringList toasts;
    NotificationsSocketSettings settings;
    settings.showNotification = [&](const QString &id, const QString &, const QString &,
                                    const QString &) { toasts << id; };
    const auto ids = [](const QString &prefix, int count) {
        QStringList made;
        for (int i = 0; i < count; ++i)
            made << prefix + QString::number(i);
        return made;
    };
    const auto arrived = [](const QString &id) {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("notification.new")},
                           {QStringLiteral("notification"), item(id)}};
    };
    struct Case
    {
        int size;
        int kept;
    };
    // The sizes sit on and around both limits, 50 for the list and 1000 for the remembered ids.
    for (const Case c :
         {Case{0, 0}, Case{1, 1}, Case{50, 50}, Case{51, 50}, Case{1000, 50}, Case{1500, 50}}) {
        SCOPED_TRACE(c.size);
        toasts.clear();
        // A new service for each size, so ids remembered in one case cannot silence a toast in the
        // next. The toast list is shared through settings and is cleared by hand.
        NotificationsSocketService service(settings);
        service.handleSocketMessage(snapshot(ids("s", c.size), 0));
        ASSERT_EQ(service.state().items.size(), c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(service.state().items.first().id, "s0");
        }
        // The ids are numbered from 0, so the last remembered one is remembered - 1. With 1500
        // sent, s999 stays silent and s1000 is shown; with 51, s50 is past the list's cap but
        // still remembered; with 0, s0 is simply new.
        const int remembered = std::min(c.size, 1000);
        if (remembered > 0)
            service.handleSocketMessage(arrived("s" + QString::number(remembered - 1)));
        service.handleSocketMessage(arrived("s" + QString::number(remembered)));
        EXPECT_EQ(toasts, QStringList({"s" + QString::number(remembered)}));
    }

    toasts.clear();
    NotificationsSocketService service(settings);
    // The second thousand fills the memory completely, so b999 is known while a0 has been pushed
    // out and counts as new.
    service.handleSocketMessage(snapshot(ids("a", 1000), 0));
    service.handleSocketMessage(snapshot(ids("b", 1000), 0));
    service.handleSocketMessage(arrived("b999"));
    service.handleSocketMessage(arrived("a0"));
    EXPECT_EQ(toasts, QStringList({"a0"}));
}

// The whole way: a notification on the stand-in's socket becomes one desktop notification on
// the session bus's notification service, and its click opens the chat room it is about.
TEST_F(NotificationsSocketTest, aNotificationFromTheSocketIsShownOnceAndItsClickOpensItsRoom)
{
    vesk::test::FakeNotificationDaemon daemon;
    ASSERT_TRUE(daemon.start());
    bool enabled = true;
    // The real service and the real session bus facility, with the fake daemon at the far end of
    // the bus. It reads enabled at call time, so the test can switch the setting off midway.
    NotificationService notifications(std::make_shared<FreedesktopToastFacility>(), logger,
                                      [&] { return enabled; });
    QStringList routes;
    NotificationOpener opener({{}, {}, {}, {}, [&](const QString &l) { routes << l; }});
    notifications.setTapHandler([&](const QString &payload) { opener.open(payload); });

    NotificationsSocketSettings made = settings();
    made.notificationsEnabled = [&] { return enabled; };
    // Connecting also readies the notifications, which is why isInitialized() holds below without
    // this test ever initialising them itself.
    made.ensureNotificationsReady = [&] { return notifications.ensureInitialized(); };
    made.showNotification = [&](const QString &id, const QString &title, const QString &body,
                                const QString &payload) {
        notifications.showNotification(id, title, body, payload);
    };
    NotificationsSocketService service(made);
    connectAs(service, QStringLiteral("user-1"));
    EXPECT_TRUE(notifications.isInitialized());

    server->notificationSockets().publishNew(item("n1", {{"body", "<b>bold</b>"}}), 1);
    server->notificationSockets().publishNew(item("n1"), 1);
    ASSERT_TRUE(waitUntil([&] { return daemon.calls.size() == 1; }));
    EXPECT_EQ(daemon.calls[0].summary, QStringLiteral("Title n1"));
    // The daemon receives the body escaped, so markup in a notification's text is displayed as
    // text and not interpreted.
    EXPECT_EQ(daemon.calls[0].body, QStringLiteral("&lt;b&gt;bold&lt;/b&gt;"));

    // With the setting off nothing is shown.
    enabled = false;
    server->notificationSockets().publishNew(item("n2"), 2);
    // With the setting off the item still joins the list; only the desktop notification is left
    // out. The count of one call below covers both this item and the repeated n1.
    ASSERT_TRUE(waitUntil([&] { return service.state().items.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(daemon.calls.size(), 1);

    // The click comes back over the bus to the tap handler, which passes the payload to the
    // opener. The source "chat" and the object id "room-n1" give the route.
    daemon.click(1);
    ASSERT_TRUE(waitUntil([&] { return !routes.isEmpty(); }));
    EXPECT_EQ(routes, QStringList{"/chat?room=room-n1"});
}

} // namespace
