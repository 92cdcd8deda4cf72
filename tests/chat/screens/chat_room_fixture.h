/*
 * Puts a real ChatRoomViewModel on top of the scripted server, the inbox and a test clock, so that
 * a test can drive one room and inspect its state, its cache and the requests it sent. makeRoom()
 * readies the inbox, builds the services and then the model from them; openReady() adds the
 * opening, the wait for the socket and a cleared request log. Files the room sends end up in a
 * recorder instead of the media module. The path helpers produce the same keys for scripting
 * replies, counting calls and reading the log.
 */
#pragma once

#include "chat/screens/chat_inbox_fixture.h"
#include "chat/screens/room/chat_room_services.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "chat/screens/room/chat_sent_files.h"

#include <QJsonArray>

namespace vesk::test {

// What the sends handed to the media module.
class RecordingSentFiles : public ChatSentFiles
{
public:
    QCoro::Task<> keepFile(QString attachmentId, QStringList aliases, QString path) override
    {
        // QCoro tasks start running at the call, so the entry is recorded even before the caller
        // awaits the task.
        kept.append({attachmentId, aliases, path});
        co_return;
    }
    void markDownloaded(const QString &attachmentId, qint64 size, const QString &path) override
    {
        downloaded.append({attachmentId, size, path});
    }

    struct Kept
    {
        QString id;
        QStringList aliases;
        QString path;
    };
    struct Downloaded
    {
        QString id;
        qint64 size;
        QString path;
    };
    QList<Kept> kept;
    QList<Downloaded> downloaded;
};

// The room view model over the stand-in with a ready inbox, room sockets on the test's clock,
// the demo user's profile and numbered temporary ids ("u1", "u2", …).
class ChatRoomTest : public ChatInboxTest
{
protected:
    void TearDown() override
    {
        // A test may never have made a room. Disposal comes first, then settle() lets pending work
        // run out while the model still exists, and only then is it destroyed.
        if (room)
            room->dispose();
        settle();
        room.reset();
        ChatInboxTest::TearDown();
    }

    ChatRoomViewModel &makeRoom()
    {
        readyInbox();
        // Set before the model exists, so the lambda looks at the member at call time and does
        // nothing while it is null.
        services->openRoom = [this](const QString &id) {
            if (room)
                room->openRoom(id);
        };
        // The values are matched to the service fields by position, so a new field there must be
        // added here at the same place. The counter is raised before use, which makes the first id
        // "u1".
        roomServices = std::make_unique<ChatRoomServices>(ChatRoomServices{
            *messages, chatCache, cache, translations, shell, *inbox,
            [this](const QString &id) {
                return std::make_unique<ChatRoomSocketService>(id, settings());
            },
            logger, clock, sentFiles, [this] { return QStringLiteral("u%1").arg(++uuids); }});
        room = std::make_unique<ChatRoomViewModel>(*roomServices);
        room->setRoomVisible(true);
        return *room;
    }

    // Opened, loaded and its socket connected; the request log starts empty.
    ChatRoomViewModel &openReady(const QString &roomId)
    {
        // A test that called makeRoom() itself keeps its model, and its reference to it stays
        // valid.
        if (!room)
            makeRoom();
        runTask(room->openRoom(roomId));
        // An ASSERT cannot be used here because the function returns a value; a failed wait is
        // reported and the test goes on.
        EXPECT_TRUE(waitUntil([&] { return room->state().isSocketConnected; }));
        // Late requests of the opening must finish before the counters are cleared, or they would
        // count as the test's own.
        settle();
        server->resetCounters();
        return *room;
    }

    static QString zPath(const QString &tail)
    {
        return QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/") + tail;
    }
    static QString messagesPath(const QString &roomId)
    {
        return zPath(QStringLiteral("rooms/") + roomId + QStringLiteral("/messages"));
    }

    // Requests sent to the paths below Z, as "METHOD tail[?query]".
    QStringList sentBelowZ() const
    {
        QStringList lines;
        const QString prefix = QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/");
        // A request outside the prefix is not dropped; it stays in the list with its full path.
        for (const QString &line : sent()) {
            QString copy = line;
            lines.append(copy.replace(prefix, QString()));
        }
        return lines;
    }

    // A message list the stand-in would send for seq first..last of the room.
    QByteArray pageOf(const QString &roomId, qint64 first, qint64 last)
    {
        QJsonArray array;
        for (const QJsonObject &message : store().messages.value(roomId)) {
            // JSON numbers are doubles, hence the conversion. Both ends are included: 3 to 5
            // yields seq 3, 4 and 5.
            const qint64 seq = qint64(message.value(QStringLiteral("seq")).toDouble());
            if (seq >= first && seq <= last)
                array.append(message);
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("messages"), array}}).toJson();
    }

    void holdNext(const QString &path, int delayMs)
    {
        dev::ScriptedReply reply;
        reply.delayMs = delayMs;
        reply.passThrough = true;
        server->script(path, reply);
    }

    QString ownId() const { return QString::fromLatin1(dev::WorkspaceStore::kDemoUserId); }
    static QString directRoom() { return QString::fromLatin1(dev::ChatStore::kDirectRoomId); }
    static QString convoRoom() { return QString::fromLatin1(dev::ChatStore::kConvoRoomId); }
    static QString channelRoom() { return QString::fromLatin1(dev::ChatStore::kChannelRoomId); }

    std::shared_ptr<RecordingSentFiles> sentFiles = std::make_shared<RecordingSentFiles>();
    // Declared before the room, so on destruction the services outlive the model built from them.
    std::unique_ptr<ChatRoomServices> roomServices;
    std::unique_ptr<ChatRoomViewModel> room;
    int uuids = 0;
};

} // namespace vesk::test
