#include "chat/screens/chat_inbox_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// waitUntil without its 5 ms steps: a thousand rounds of several waits each would otherwise
// take most of a minute. Returns as soon as an event makes the condition true.
template <typename Condition> bool waitClosely(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    QObject guard;
    while (!condition()) {
        if (timer.elapsed() > 10'000)
            return false;
        QTimer::singleShot(5, &guard, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Objects released with deleteLater go now, as the event loop would let them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

QList<QPair<QString, qint64>> roomsAndSeqs(const QList<ChatRoomModel> &rooms)
{
    QList<QPair<QString, qint64>> list;
    for (const ChatRoomModel &room : rooms)
        list.append({room.id, room.lastSeq});
    std::sort(list.begin(), list.end());
    return list;
}

// A thousand connection drops with a message sent before each (by another member: the server
// takes it and tells the sockets, as its message route does): every notice and every message
// arrives once, the inbox ends as the server's list, and memory stays flat.
TEST_F(ChatInboxTest, SoakThroughAThousandDroppedConnections)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build runs the same rounds ten times slower and holds freed memory back in
    // its quarantine: fewer rounds there, and the memory check is the normal build's.
    constexpr int kDrops = 150;
    constexpr bool kMeasureMemory = false;
#else
    constexpr int kDrops = 1000;
    constexpr bool kMeasureMemory = true;
#endif
    constexpr int kWarmUp = 100;
    LogFacility::instance().setPrinting(false);
    ChatInboxViewModel &inbox = readyInbox();
    ChatRoomSocketService room(groupRoom(), settings());
    runTask(room.connectSocket());
    ASSERT_TRUE(room.isConnected());

    QHash<QString, int> received;
    QObject::connect(&room, &ChatRoomSocketService::newMessage,
                     [&](const ChatMessageModel &message) { received[message.id] += 1; });
    int notices = 0;
    QObject::connect(socket.get(), &ChatInboxSocketService::roomEvent, [&] { ++notices; });
    int roomReadsSeen = 0;
    const QStringList roomIds = store().roomOrder.value(own());
    const auto countAndForgetRequests = [&] {
        for (const dev::LoggedRequest &request : server->requests())
            if (request.method == QLatin1String("GET") &&
                request.path.endsWith(QStringLiteral("/zozizoro/rooms/") +
                                      request.path.section(QLatin1Char('/'), -2, -2) +
                                      QLatin1Char('/')) &&
                roomIds.contains(request.path.section(QLatin1Char('/'), -2, -2)))
                ++roomReadsSeen;
        server->resetCounters();
        server->chatSockets().resetLog();
        logger->records.clear();
    };

    qint64 baseline = 0;
    for (int drop = 0; drop < kDrops; ++drop) {
        const QString target = roomIds.at(drop % roomIds.size());
        const ChatMessageModel sent = ChatMessageModel::fromJson(store().append(
            target, {{"id", QStringLiteral("soak-%1").arg(drop)},
                     {"body", QStringLiteral("soak %1").arg(drop)},
                     {"message_type", "text"},
                     {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}}));
        server->chatSockets().messageAdded(target, sent.toJson());
        ASSERT_TRUE(waitClosely([&] {
            for (const ChatRoomModel &shown : inbox.state().rooms)
                if (shown.id == target)
                    return shown.lastSeq == sent.seq;
            return false;
        })) << "drop "
            << drop;
        if (target == groupRoom()) {
            ASSERT_TRUE(waitClosely([&] { return received.contains(sent.id); }));
        }

        ASSERT_EQ(server->chatSockets().dropAll(), 2) << "drop " << drop;
        ASSERT_TRUE(waitClosely([&] {
            return !inbox.state().isSocketConnected && !room.isConnected();
        })) << "drop "
            << drop;
        clock->advance(2s);
        ASSERT_TRUE(waitClosely([&] {
            return inbox.state().isSocketConnected && room.isConnected();
        })) << "drop "
            << drop;
        countAndForgetRequests();
        if (drop == kWarmUp)
            baseline = residentBytes();
    }
    settle();
    countAndForgetRequests();

    const QList<ChatRoomModel> onServer = runTask(rooms->getRooms(own()));
    EXPECT_EQ(roomsAndSeqs(inbox.state().rooms), roomsAndSeqs(onServer));
    EXPECT_EQ(notices, server->chatSockets().inboxFramesSent());
    EXPECT_EQ(roomReadsSeen, notices);
    for (auto it = received.cbegin(); it != received.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(received.size(),
              (kDrops + roomIds.size() - 1 - roomIds.indexOf(groupRoom())) / roomIds.size());
    const qint64 growth = residentBytes() - baseline;
    if (kMeasureMemory) {
        EXPECT_LT(growth, 4 * 1024 * 1024) << "grew by " << growth << " bytes";
    }
    LogFacility::instance().setPrinting(true);
}

} // namespace
