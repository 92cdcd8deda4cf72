// How the chat reads fall back when the backend refuses or is gone: the room list, the
// folders, one room and the newest message page answer from the caches as their rules say,
// every other call passes the failure on as the text a user is shown.

#include "chat_repository_fixture.h"

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

// What each of the four reads returned: the number of records, or the failure.
struct Reads
{
    Outcome rooms, folders, room, newest, older;
    qsizetype roomCount = -1, folderCount = -1, messageCount = -1;
};

class ChatFallbackTest : public ChatRepositoryTest
{
protected:
    Reads readAll()
    {
        Reads reads;
        reads.rooms = outcomeOf(countInto(rooms->getRooms(), reads.roomCount));
        reads.folders = outcomeOf(countInto(rooms->getFolders(), reads.folderCount));
        reads.room = outcomeOf(messages->getRoom(groupRoom()));
        reads.newest = outcomeOf(countInto(messages->getMessages(groupRoom()), reads.messageCount));
        reads.older = outcomeOf(messages->getMessages(groupRoom(), {}, 40));
        return reads;
    }

    template <typename T>
    static QCoro::Task<bool> countInto(QCoro::Task<QList<T>> task, qsizetype &count)
    {
        const QList<T> list = co_await std::move(task);
        count = list.size();
        co_return true;
    }
};

TEST_F(ChatFallbackTest, WithTheBackendDownTheFourReadsAnswerFromTheCaches)
{
    struct Row
    {
        const char *name;
        bool cached;
    };
    for (const Row row : {Row{"without caches", false}, Row{"with caches", true}}) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.cached) {
            const Reads live = readAll();
            ASSERT_EQ(live.roomCount, 6);
            ASSERT_EQ(live.messageCount, 50);
        }
        server.reset();
        const Reads down = readAll();
        if (row.cached) {
            EXPECT_EQ(down.roomCount, 6);
            EXPECT_EQ(down.folderCount, 1);
            EXPECT_FALSE(down.room.threw);
            EXPECT_EQ(down.messageCount, 50);
        } else {
            // The list reads give empty lists; the single reads pass the failure on.
            EXPECT_EQ(down.roomCount, 0);
            EXPECT_EQ(down.folderCount, 0);
            EXPECT_TRUE(down.room.threw);
            EXPECT_TRUE(down.newest.threw);
        }
        // A page with a cursor never falls back.
        EXPECT_TRUE(down.older.threw);
        // A refused connection is a transient failure: the app is marked offline.
        EXPECT_TRUE(connectivity->isOffline());
        TearDown();
    }
}

TEST_F(ChatFallbackTest, TheRoomListFollowsTheStatusAndTheCache)
{
    const QString roomsPath = "businesses/" + own() + "/zozizoro/rooms/";
    const QString foldersPath = "businesses/" + own() + "/zozizoro/folders/";
    struct Row
    {
        const char *name;
        int status;
        bool cached;
        // -1: the read fails.
        qsizetype rooms;
        bool offline;
    };
    const Row rows[] = {
        {"403 with a cache", 403, true, 6, false},
        {"403 without a cache", 403, false, -1, false},
        {"503 without a cache", 503, false, 0, true},
        {"404 without a cache", 404, false, 0, true},
        {"400 without a cache", 400, false, -1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.cached)
            runTask(rooms->getRooms());
        failNext(roomsPath, row.status, R"({"detail": "Refused here."})");
        failNext(foldersPath, row.status);
        qsizetype count = -1;
        const Outcome outcome = outcomeOf([&]() -> QCoro::Task<bool> {
            const QList<ChatRoomModel> list = co_await rooms->getRooms();
            count = list.size();
            co_return true;
        }());
        EXPECT_EQ(count, row.rooms);
        if (row.rooms < 0) {
            EXPECT_EQ(outcome.message, "Refused here.");
        }
        EXPECT_EQ(connectivity->isOffline(), row.offline);
        // The folder read never fails.
        EXPECT_FALSE(outcomeOf(rooms->getFolders()).threw);
        TearDown();
    }
}

TEST_F(ChatFallbackTest, OtherCallsPassTheFailureOnAsTheUsersText)
{
    const QString g = "businesses/" + own() + "/zozizoro/rooms/" + groupRoom() + "/";
    struct Row
    {
        const char *name;
        QString path;
        int status;
        QByteArray body;
        std::function<QCoro::Task<>(DioChatMessagesRepository &)> call;
        QString message;
    };
    const QString invalid = translations.translate("errors.invalid_response");
    const Row rows[] = {
        {"server message", g + "pins/", 500, R"({"error": "Pins are down."})",
         [](auto &m) -> QCoro::Task<> { co_await m.getPins(groupRoom()); }, "Pins are down."},
        {"no server message", g + "members/", 403, "{}",
         [](auto &m) -> QCoro::Task<> { co_await m.getMembers(groupRoom()); },
         translations.translate("errors.forbidden")},
        {"not an object", g + "messages/", 201, "[1, 2]",
         [](auto &m) -> QCoro::Task<> { co_await m.sendMessage(groupRoom(), "x"); }, invalid},
        {"wrong kind under the key", g + "invite-links/", 200, R"({"links": {}})",
         [](auto &m) -> QCoro::Task<> { co_await m.getInviteLinks(groupRoom()); }, invalid},
        {"record that fails its reader", g + "members/", 201, R"({"member": {"can_post": "yes"}})",
         [](auto &m) -> QCoro::Task<> { co_await m.addMember(groupRoom(), "u"); }, invalid},
        {"draft of the wrong kind", g + "draft/", 200, R"({"draft": "text"})",
         [](auto &m) -> QCoro::Task<> { co_await m.getDraft(groupRoom()); }, invalid},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        failNext(row.path, row.status, row.body);
        const Outcome outcome = outcomeOf(row.call(*messages));
        EXPECT_TRUE(outcome.threw);
        EXPECT_EQ(outcome.message, row.message);
    }
    server->clearScripts();
    // A room read that fails falls back on the cached room, and only then fails.
    runTask(messages->getRoom(groupRoom()));
    runTask(messages->getMessages(groupRoom()));
    failNext(g, 500);
    EXPECT_FALSE(outcomeOf(messages->getRoom(groupRoom())).threw);
    runTask(storage.clearLastActiveWorkspaceId());
    EXPECT_FALSE(outcomeOf(messages->getRoom(groupRoom())).threw);
    EXPECT_FALSE(outcomeOf(messages->getMessages(groupRoom())).threw);
}

} // namespace
