// The chat's local caches: what counts as absent, identifiers in file names, expiry on first
// read, the in-memory copies and when they are dropped, temporary messages read back after a
// restart, the resource store the drafts live in, and failed writes.

#include "chat/data/chat_cache_service.h"

#include "chat/data/chat_fields.h"

#include "core/storage/local_cache_service.h"
#include "support/recording_logger.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

using namespace vesk;

namespace {

// Runs each test on its own temporary home with the real cache services. A test saves through
// chat, calls waitForPendingWork() before it looks at or replaces a file, and calls restart() when
// the answer must come from disk and not from memory.
class ChatCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keep the background clean-up out of the way unless a test asks for it.
        cache->cacheFile(QStringLiteral("warm-up"));
        // A clean-up running during a test could delete files or drop the in-memory copies that
        // the test counts on. The fatal assertion also keeps the test body from running if the
        // clean-up does not end in time.
        ASSERT_TRUE(test::waitUntil([&] { return !cache->isCleanupRunning(); }));
    }

    QString folder() const { return *cache->cacheDirectory(); }
    QString path(const QString &name) const { return folder() + QLatin1Char('/') + name; }

    // Replaces the whole file without telling the services, so a copy already in memory still wins
    // until restart() or cache->clear(). A failed open returns from this helper only; the calling
    // test goes on.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A room's messages as the room reads them when it opens: off the GUI thread.
    std::optional<QList<ChatMessageModel>> load(const QString &roomId)
    {
        return test::runTask(chat->loadMessagesAsync(roomId));
    }

    // What a new process of the client would see: new services over the same folder.
    void restart()
    {
        // The chat service is built over a reference to the cache, so it has to go before the
        // cache is replaced. Several tests restart straight after a save and still expect the
        // data, so writes still pending must have reached the disk by the time the new services
        // read.
        chat.reset();
        cache = std::make_unique<LocalCacheService>(logger);
        chat = std::make_unique<ChatCacheService>(*cache, logger);
    }

    static ChatRoomModel room(const QString &id, const QString &title = {})
    {
        ChatRoomModel r;
        r.id = id;
        r.title = title;
        r.createdAt = r.updatedAt = QDateTime::currentDateTimeUtc();
        return r;
    }

    // The status defaults to sent, so the rule for messages still sending after a restart plays no
    // part unless a test asks for it.
    static ChatMessageModel message(const QString &id, qint64 seq,
                                    ChatMessageStatusModel status = ChatMessageStatusModel::sent)
    {
        ChatMessageModel m;
        m.id = id;
        m.seq = seq;
        m.status = status;
        m.createdAt = QDateTime::currentDateTimeUtc();
        return m;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The home exists before the cache and outlives it, and chat goes before the cache it
    // refers to.
    test::TempHome home;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    std::unique_ptr<LocalCacheService> cache = std::make_unique<LocalCacheService>(logger);
    std::unique_ptr<ChatCacheService> chat = std::make_unique<ChatCacheService>(*cache, logger);
};

TEST_F(ChatCacheTest, EmptyListsCountAsAbsentAndIdentifiersAreTrimmed)
{
    chat->saveMessages(QStringLiteral("r1"), {});
    cache->waitForPendingWork();
    // The empty list is written as a real file of two bytes, yet the load below gives none: a
    // caller cannot tell "saved empty" from "never saved".
    EXPECT_EQ(QFile(path("chat_messages_r1.json")).size(), 2); // "[]"
    EXPECT_FALSE(load(QStringLiteral("r1")));
    chat->saveRooms(QStringLiteral("w"), {});
    EXPECT_FALSE(chat->loadRooms(QStringLiteral("w")));
    // An identifier of blanks only is trimmed to nothing and gives none, just like the null one on
    // the next line.
    EXPECT_FALSE(load(QStringLiteral("  ")));
    EXPECT_FALSE(chat->loadRoom(QString()));

    // Saved under " r2 " and read under "r2" after a restart, so the match has to come from the
    // trimmed file name and not from a key in memory.
    chat->saveMessages(QStringLiteral(" r2 "), {message("a", 1)});
    chat->saveRoom(room(QStringLiteral(" r2 ")));
    restart();
    ASSERT_TRUE(load(QStringLiteral("r2")));
    EXPECT_EQ(load(QStringLiteral("r2"))->first().id, "a");
    EXPECT_TRUE(chat->loadRoom(QStringLiteral("r2")));
    EXPECT_TRUE(QFileInfo::exists(path("chat_room_r2.json")));
}

TEST_F(ChatCacheTest, IdentifiersNeverNameAFileOutsideTheFolder)
{
    // Blanks around the identifier go first, then separators and other special characters are
    // percent-encoded: " ../../x " becomes "..%2F..%2Fx". The dots may stay, because without a
    // separator they are only part of a name.
    const std::pair<QString, QString> names[] = {
        {ChatCacheService::chatRoomCacheName(" ../../x "), "chat_room_..%2F..%2Fx.json"},
        {ChatCacheService::chatMessagesCacheName("a\\b?c#d"), "chat_messages_a%5Cb%3Fc%23d.json"},
        {ChatCacheService::chatRoomsCacheName(QStringLiteral("w\n1")), "chat_rooms_w%0A1.json"},
        {ChatCacheService::chatFoldersCacheName("w"), "chat_folders_w.json"},
    };
    for (const auto &[name, expected] : names)
        EXPECT_EQ(name, expected);

    // The same rule checked through real writes: both files must appear directly in the cache
    // folder, under their encoded names.
    chat->saveRoom(room(QStringLiteral("../../../evil")));
    chat->saveMessages(QStringLiteral("/etc/x"), {message("m", 1)});
    cache->waitForPendingWork();
    const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    EXPECT_TRUE(files.contains("chat_room_..%2F..%2F..%2Fevil.json"));
    EXPECT_TRUE(files.contains("chat_messages_%2Fetc%2Fx.json"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("evil.json")));
}

TEST_F(ChatCacheTest, DamagedFilesGiveNoneAndAreNotKept)
{
    // In turn: text that breaks off, an object where a list belongs, a seq given as text, and
    // elements that are not objects. The rows share one file name with no restart between them, so
    // a result kept from one row would show up in the next.
    const std::pair<const char *, QByteArray> damaged[] = {
        {"chat_messages_bad.json", "[{\"id\": \"a\""},
        {"chat_messages_bad.json", "{\"id\": \"a\"}"},
        {"chat_messages_bad.json", "[{\"id\": \"a\", \"seq\": \"1\"}]"},
        {"chat_messages_bad.json", "[1, 2]"},
    };
    for (const auto &[name, bytes] : damaged) {
        SCOPED_TRACE(bytes.constData());
        writeFile(name, bytes);
        EXPECT_FALSE(load(QStringLiteral("bad")));
    }
    // The opposite mix-up for a single room: a list where an object belongs.
    writeFile("chat_room_bad.json", "[]");
    EXPECT_FALSE(chat->loadRoom(QStringLiteral("bad")));
    // Nothing damaged was kept: a good file is read on the next try.
    writeFile("chat_messages_bad.json", R"([{"id": "a", "seq": 1}])");
    // No restart comes before this load, so it succeeds only if the failed loads above left
    // nothing behind in memory, not even the fact that they failed.
    ASSERT_TRUE(load(QStringLiteral("bad")));
}

TEST_F(ChatCacheTest, ALongRoomReadsBackWholeAndDamageAnywhereInItGivesNone)
{
    // Long enough to be read in parts, with texts full of what could pass for the end of an
    // element: quotes, backslashes before quotes, brackets, braces and commas, also inside
    // nested lists of objects.
    const QString texts[] = {
        QStringLiteral(R"(},{"attachments":[]})"), QStringLiteral(R"(ends in a backslash \)"),
        QStringLiteral(R"(\\"],[\")"), QStringLiteral("سلام، [صبح] {بخیر}"), QString()};
    QList<ChatMessageModel> messages;
    // The five texts repeat every 5 messages and the nested fields every 7, so each text occurs
    // both with and without them. Identifiers start at m0 but seq at 1, so the last message is
    // m2999 with seq 3000, which the last damaged row below looks for.
    for (int i = 0; i < 3000; ++i) {
        ChatMessageModel m = message(QStringLiteral("m%1").arg(i), i + 1);
        m.body = texts[i % std::size(texts)];
        // Steps of 1001 ms give changing milliseconds: message 1 is at 08:00:01.001 and message 2
        // at 08:00:02.002. A reader that drops the fraction would fail the comparison.
        m.createdAt = QDateTime(QDate(2024, 3, 2), QTime(8, 0), Qt::UTC).addMSecs(i * 1001);
        if (i % 7 == 0) {
            m.reactions = {ChatReactionModel{texts[0], 2, true}, ChatReactionModel{"👍", 1, false}};
            m.metadata = {{"nested", QJsonArray{QJsonObject{{"a", texts[2]}}, QJsonArray{1, 2}}}};
        }
        messages.append(m);
    }
    const QString room = QStringLiteral("long");
    chat->saveMessages(room, messages);
    const QString file = ChatCacheService::chatMessagesCacheName(room);
    cache->waitForPendingWork();
    QFile saved(path(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Should the written form ever shrink below this size, the test stops here instead of passing
    // without having read a list in parts.
    ASSERT_GT(bytes.size(), 512 * 1024); // the size from which a list is read in parts
    restart();
    ASSERT_TRUE(load(room));
    EXPECT_EQ(*load(room), messages);

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // The same messages with line breaks and indentation between all tokens and blanks around the
    // list, so the reader cannot count on the compact layout the service writes.
    writeFile(file, "\n  " + document.toJson(QJsonDocument::Indented) + " \n");
    restart();
    ASSERT_TRUE(load(room));
    EXPECT_EQ(*load(room), messages);

    // Each change is made in the middle of the file unless said otherwise.
    const auto changed = [&bytes](const QByteArray &from, const QByteArray &to) {
        // Works on a fresh copy, so each row holds one damage only. The search starts halfway,
        // where a reader that checks just the beginning of the file would miss the change.
        QByteArray text = bytes;
        const qsizetype at = text.indexOf(from, text.size() / 2);
        EXPECT_GE(at, 0) << from.constData();
        return text.replace(at, from.size(), to);
    };
    // The first four rows damage the end of the list and the last one its final message; the
    // others change the middle. The pattern },{"attachments" finds a real border between messages:
    // the same characters inside a body have their quotes escaped and do not match.
    const std::pair<const char *, QByteArray> damaged[] = {
        {"the closing bracket missing", bytes.chopped(1)},
        {"text after the list", bytes + "x"},
        {"a second list after the first", bytes + "[]"},
        {"a comma after the last element", bytes.chopped(1) + ", ]"},
        {"an element that is not an object",
         changed(R"(},{"attachments")", R"(},1,{"attachments")")},
        {"two elements without a comma", changed(R"(},{"attachments")", R"(}{"attachments")")},
        {"an empty element", changed(R"(},{"attachments")", R"(},,{"attachments")")},
        {"a broken value", changed(R"(":null,)", R"(":nul,)")},
        {"an unbalanced bracket", changed(R"("reactions":[])", R"("reactions":[[])")},
        {"a wrong kind in the last message", changed(R"("seq":3000,)", R"("seq":"3000",)")},
    };
    for (const auto &[what, text] : damaged) {
        SCOPED_TRACE(what);
        writeFile(file, text);
        restart();
        // One bad element costs the whole room. The messages read before the damage must not be
        // handed out as if they were all there were.
        EXPECT_FALSE(load(room));
    }
}

// A long room is read by its own reader; each message must read as it does in a short file,
// which the general JSON reader reads. Each row is one message amid a long room.
// A room of fifty messages with one of a megabyte among them reads back whole after a restart.
TEST_F(ChatCacheTest, ARoomWithAMegabyteMessageReadsBackWhole)
{
    QList<ChatMessageModel> messages;
    for (int i = 1; i <= 50; ++i) {
        ChatMessageModel m = message(QStringLiteral("m%1").arg(i), i);
        m.body = QStringLiteral("message %1").arg(i);
        messages.append(m);
    }
    // The line has 61 characters, and its four quotes and the line break each take one more byte
    // when escaped: 66 × 16000 = 1,056,000 bytes. This single element is larger than the size from
    // which a list is read in parts.
    messages[25].body =
        QStringLiteral("A very long line of text, {\"with\": [\"json\"]}, from a member.\n")
            .repeated(16000);
    chat->saveMessages(QStringLiteral("r"), messages);
    restart();
    // Opening the room reads its megabyte off the GUI thread, as the room screen does.
    const std::optional<QList<ChatMessageModel>> read = load(QStringLiteral("r"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 50);
    // The long body must be complete, and the last message shows that the reader found where the
    // long element ends and went on correctly from there.
    EXPECT_EQ(read->at(25).body, messages.at(25).body);
    EXPECT_EQ(read->at(49).body, QStringLiteral("message 50"));
}

// No row says what should come out of it. The message read from the short file is the expected
// value, and the test only demands that the long room gives the same.
TEST_F(ChatCacheTest, AMessageInALongRoomReadsAsInAShortFile)
{
    // A valid date shared by the rows that try something else, so that the date is not what
    // decides their outcome.
    const QByteArray at = R"("created_at":"2024-03-02T08:00:00.000Z")";
    const QByteArray rows[] = {
        // As the writer leaves them.
        R"({"attachments":[{"id":"a1","kind":"image","file_name":"x.png","file_size":12}],)"
        R"("body":"line\nnext \"quoted\" \\ \/ \t\u0001 é 😀","created_at":"2024-03-02T08:00:00.123+03:30",)"
        R"("deleted_for_all_at":null,"edited_at":"2024-03-02T09:00:00Z","expire_at":"",)"
        R"("forward_date":"2024-03-01T10:00:00.000Z","forward_from_room_id":"r9",)"
        R"("forward_from_room_title":"عنوان","forward_from_user_id":"u9","forward_from_user_name":"n",)"
        R"("forward_of_id":"m9","id":"m1","message_type":"poll","metadata":{"k":[1,{"a":null}]},)"
        R"("poll":{"id":"p","question":"?","options":[{"id":"o","text":"yes"}]},)"
        R"("reactions":[{"emoji":"👍","count":2,"reacted_by_me":true}],"reply_preview":"p",)"
        R"("reply_to_id":"m0","room_id":"r","scheduled_at":"2024-03-02 08:00:00",)"
        R"("sender":{"id":"u1","name":"N","display_name":"D","online":true},"seq":42,"status":"sending"})",
        // Escapes, spacing and key orders the writer does not use.
        R"({"id":"\u0041\u00e9\ud83d\ude00","body":"\ud83d","seq":1,)" + at + "}",
        R"({"id":"a","body":"\ude00x","seq":1,)" + at + "}",
        R"({"id":"a","body":"\u0000","seq":1,)" + at + "}",
        R"({"id":"a","body":"\ufeffx","seq":1,)" + at + "}",
        R"({"id":"a","body":"é","seq":1,)" + at + "}",
        R"({"i\u0064":"a","seq":1,)" + at + "}",
        R"( { "seq" : 7 , "id" : "a" , )" + at + " } ",
        R"({"id":"a","id":"b","reply_to_id":"x","reply_to_id":null,"seq":1,)" + at + "}",
        R"({"id":"a","unknown":{"x":1},"seq":1,)" + at + "}",
        R"({"id":"a",)" + at + "}",
        // Values of other kinds: lenient texts, strict numbers, dates that do not read.
        R"({"id":7,"body":true,"room_id":{"a":[1]},"seq":1,)" + at + "}",
        R"({"id":"a","seq":1.9,)" + at + "}",
        R"({"id":"a","seq":-3,)" + at + "}",
        R"({"id":"a","seq":1e3,)" + at + "}",
        R"({"id":"a","seq":12345678901234567890,)" + at + "}",
        R"({"id":"a","seq":"1",)" + at + "}",
        R"({"id":"a","seq":1,"edited_at":5,"expire_at":"not a date",)" + at + "}",
        R"({"id":"a","seq":1,"sender":{"user_id":"u","full_name":"F","is_online":true},)" + at +
            "}",
        R"({"id":"a","seq":1,"sender":{"id":"u","online":"yes"},)" + at + "}",
        R"({"id":"a","seq":1,"sender":"u",)" + at + "}",
        R"({"id":"a","seq":1,"metadata":[],)" + at + "}",
        R"({"id":"a","seq":1,"attachments":[1],)" + at + "}",
        R"({"id":"a","seq":1,"attachments":null,"reactions":{},)" + at + "}",
        R"({"id":"a","seq":1,"poll":{"is_anonymous":1},)" + at + "}",
    };
    QList<ChatMessageModel> filler;
    for (int i = 0; i < 1500; ++i) {
        ChatMessageModel m = message(QStringLiteral("f%1").arg(i), i);
        // arg() replaces every %1 at once, so all twenty copies in the body carry the message's
        // number.
        m.body = QStringLiteral("پیام %1 ").repeated(20).arg(i);
        m.createdAt = QDateTime(QDate(2024, 3, 2), QTime(8, 0), Qt::UTC);
        filler.append(m);
    }
    // The long file is put together as text, because passing a row through a JSON document would
    // normalise the very escapes, spacing and repeated keys it is there to test.
    const QByteArray fillerText =
        QJsonDocument(ChatFields::toArray(filler)).toJson(QJsonDocument::Compact);
    // The closing bracket becomes a comma here and the opening one on the next line. For a filler
    // [a,b], before + row + after gives [a,b,row,a,b].
    const QByteArray before = fillerText.chopped(1) + ',';
    const QByteArray after = ',' + fillerText.mid(1);
    // Measured without the row, so that even the shortest row ends up in a file large enough to be
    // read in parts.
    ASSERT_GT(before.size() + after.size(), 512 * 1024);
    const QString file = ChatCacheService::chatMessagesCacheName(QStringLiteral("r"));
    for (const QByteArray &row : rows) {
        SCOPED_TRACE(row.constData());
        writeFile(file, '[' + row + ']');
        restart();
        const auto alone = load(QStringLiteral("r"));
        writeFile(file, before + row + after);
        restart();
        const auto amid = load(QStringLiteral("r"));
        // Being refused counts as agreement too: a seq in quotes gives none alone, and must then
        // make the whole long room give none. Nothing is left to compare in that case.
        ASSERT_EQ(bool(alone), bool(amid));
        if (!alone)
            continue;
        // 1500 fillers on each side and the row make 3001 messages, with the row at index 1500.
        // The first and last are compared as well, to show that the row did not disturb its
        // surroundings.
        ASSERT_EQ(amid->size(), 2 * filler.size() + 1);
        EXPECT_EQ(amid->at(filler.size()), alone->first());
        EXPECT_EQ(amid->first(), filler.first());
        EXPECT_EQ(amid->last(), filler.last());
    }
}

TEST_F(ChatCacheTest, AFileUnusedForEightDaysIsDeletedOnFirstRead)
{
    chat->saveRooms(QStringLiteral("w"), {room("r")});
    chat->saveFolders(QStringLiteral("w"), {ChatFolderModel{"f", "F", 0, {"r"}}});
    cache->waitForPendingWork();
    QFile file(path("chat_rooms_w.json"));
    // ReadWrite keeps the content, where WriteOnly would empty the file. It has to be open for its
    // time to be set.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-8),
                                 QFileDevice::FileModificationTime));
    file.close();
    // Without the restart the rooms would be served from memory and the file's age would not be
    // looked at.
    restart();
    EXPECT_FALSE(chat->loadRooms(QStringLiteral("w")));
    EXPECT_FALSE(QFileInfo::exists(path("chat_rooms_w.json")));
    // Age is judged file by file: the folders of the same workspace were saved just now and are
    // still there.
    EXPECT_TRUE(chat->loadFolders(QStringLiteral("w")));
}

TEST_F(ChatCacheTest, MemoryServesUntilTheCacheIsCleared)
{
    chat->saveRooms(QStringLiteral("w"), {room("r", "held")});
    // A write still pending could otherwise land after the next line and replace the text put
    // there by hand.
    cache->waitForPendingWork();
    writeFile("chat_rooms_w.json", R"([{"id": "r", "title": "on disk"}])");
    // Memory and disk now hold different titles, so the title tells where an answer came from.
    EXPECT_EQ(chat->loadRooms(QStringLiteral("w"))->first().title, "held");
    const auto async = test::runTask(chat->loadRoomsAsync(QStringLiteral("w")));
    EXPECT_EQ(async->first().title, "held");
    // The folder's clean-up clears the cache after deleting files; memory follows the disk.
    cache->clear();
    // Only the cache was cleared, yet the chat service has dropped its own copy too and reads the
    // file again.
    EXPECT_EQ(chat->loadRooms(QStringLiteral("w"))->first().title, "on disk");
}

// A read off the thread that a clear (a sign-out) overtook answers its caller, but what it read
// is not put back into memory: the next read goes to the disk again.
TEST_F(ChatCacheTest, AReadUnderWayWhenTheCacheIsClearedKeepsNothing)
{
    writeFile("chat_rooms_w.json", R"([{"id": "r", "title": "before"}])");
    writeFile("chat_folders_w.json", R"([{"id": "f", "name": "before"}])");
    writeFile("chat_messages_r.json", R"([{"id": "m", "seq": 1, "content": "before"}])");
    // Each read's answer waits behind the event loop, which the clear comes before.
    auto rooms = chat->loadRoomsAsync(QStringLiteral("w"));
    auto folders = chat->loadFoldersAsync(QStringLiteral("w"));
    auto messages = chat->loadMessagesAsync(QStringLiteral("r"));
    cache->clear();
    EXPECT_EQ(test::runTask(std::move(rooms))->first().title, "before");
    EXPECT_EQ(test::runTask(std::move(folders))->first().name, "before");
    EXPECT_EQ(test::runTask(std::move(messages))->first().id, "m");

    writeFile("chat_rooms_w.json", R"([{"id": "r", "title": "after"}])");
    writeFile("chat_folders_w.json", R"([{"id": "f", "name": "after"}])");
    writeFile("chat_messages_r.json", R"([{"id": "m2", "seq": 2}])");
    EXPECT_EQ(chat->loadRooms(QStringLiteral("w"))->first().title, "after");
    EXPECT_EQ(chat->loadFolders(QStringLiteral("w"))->first().name, "after");
    EXPECT_EQ(chat->loadMessages(QStringLiteral("r"))->first().id, "m2");
}

TEST_F(ChatCacheTest, ATemporaryMessageStillSendingAfterARestartIsFailed)
{
    using Status = ChatMessageStatusModel;
    // The identifier decides, not the status alone: m1 is also sending but lacks the "temp-" start
    // and stays as it is, temp-1 turns to failed, and temp-2 was failed already.
    chat->saveMessages(QStringLiteral("r"),
                       {message("m1", 1, Status::sending), message("temp-1", 2, Status::sending),
                        message("temp-2", 3, Status::failed)});
    // In this process the send may still be under way.
    EXPECT_EQ(load(QStringLiteral("r"))->at(1).status, Status::sending);
    restart();
    const QList<ChatMessageModel> read = *load(QStringLiteral("r"));
    EXPECT_EQ(read.at(0).status, Status::sending);
    EXPECT_EQ(read.at(1).status, Status::failed);
    EXPECT_EQ(read.at(2).status, Status::failed);
}

TEST_F(ChatCacheTest, ResourceWritesKeepTheNewestAndFailuresAreLogged)
{
    const QString key = QStringLiteral("chat_drafts_u1_w1");
    // Two saves with no wait between them: whatever order the writes are carried out in, the file
    // must end up with the later value.
    cache->saveResource(key, {{"r1", "first"}});
    cache->saveResource(key, {{"r1", "second"}});
    restart();
    EXPECT_EQ(cache->loadResource(key).value("r1").toString(), "second");

    // A folder where the file belongs makes every write fail; each failure leaves a line and
    // the in-memory copy still serves.
    ASSERT_TRUE(QFile::remove(path("resources_chat_drafts_u1_w1.json")));
    // A folder cannot be made where a file of that name exists, which is why the drafts file was
    // removed first. The room's file has not been written in this test.
    ASSERT_TRUE(QDir().mkpath(path("resources_chat_drafts_u1_w1.json")));
    ASSERT_TRUE(QDir().mkpath(path("chat_messages_r.json")));
    // Earlier lines are dropped, so the messages found below can only come from the two saves that
    // follow.
    logger->records.clear();
    cache->saveResource(key, {{"r1", "third"}});
    chat->saveMessages(QStringLiteral("r"), {message("m", 1)});
    // The failures are certain to be in the log only once the pending writes have been tried.
    cache->waitForPendingWork();
    EXPECT_TRUE(logger->allText().contains(
        "Cache file could not be written: resources_chat_drafts_u1_w1.json"));
    EXPECT_TRUE(
        logger->allText().contains("Cache file could not be written: chat_messages_r.json"));
    // A folder stands where the file would be, so "third" can only come from memory; the same goes
    // for the room's message.
    EXPECT_EQ(cache->loadResource(key).value("r1").toString(), "third");
    EXPECT_TRUE(load(QStringLiteral("r")));
}

} // namespace
