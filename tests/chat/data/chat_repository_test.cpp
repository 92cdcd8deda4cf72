// The chat repositories against the stand-in backend: the exact path, query and body of every
// call as the server's request log saw them, identifiers as single encoded segments, the
// workspace each call needs, the answers' readings, and uploads with progress and cancel.

#include "chat_repository_fixture.h"

#include "chat/data/chat_api_paths.h"
#include "chat/data/chat_workspace.h"
#include "core/network/cancel_token.h"
#include "support/json_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

using Call = std::function<QCoro::Task<>(DioChatRoomsRepository &, DioChatMessagesRepository &)>;

// One call of a repository and the request the server must have logged for it. The line has the
// form that the fixture's sent() builds, method then path then query, with no slash before the
// path.
struct Row
{
    const char *name;
    // The task the call returns carries no value, so a row checks what goes out and that nothing
    // is thrown, not what the answer was read as.
    Call call;
    QString line;
    // The JSON body the server must have received; nullptr for none.
    const char *body;
};

// Walks a table of calls and compares each with the request log. The rows run in order against one
// server with no new set-up between them, so what a row changes there, such as a room left or a
// member removed, may be met by the rows after it.
TEST_F(ChatRepositoryTest, EveryCallSendsItsPathAndBody)
{
    const QString z = "businesses/" + own() + "/zozizoro/";
    const QString g = z + "rooms/" + groupRoom() + "/";
    const QString channel = QString::fromLatin1(dev::ChatStore::kChannelRoomId);
    // The member id is the room id's first eight characters, a dash and the user's id. It is a
    // different value from the bare user id that addMember takes.
    const QString member = groupRoom().left(8) + "-" + dev::WorkspaceStore::kRezaId;
    // The lambdas are coroutines, and a coroutine reads its captures from the lambda object, not
    // from a copy of its own. The array keeps these objects alive until the loop has finished each
    // task; calling a temporary lambda with captures here would leave the task reading freed
    // memory after its first suspension.
    const Row rows[] = {
        {"getRooms", [](auto &r, auto &) -> QCoro::Task<> { co_await r.getRooms(); },
         "GET " + z + "rooms/", nullptr},
        {"createRoom",
         [](auto &r, auto &) -> QCoro::Task<> {
             // The type goes out twice, as "type" and as "room_type", with the same text.
             CreateChatRoomRequest request;
             request.type = ChatRoomTypeModel::channel;
             request.postPolicy = ChatPostPolicyModel::admins;
             request.title = "News";
             // Set but empty, so it tests that a blank description is left out of the body instead
             // of being sent as "".
             request.description = "";
             co_await r.createRoom(request);
         },
         "POST " + z + "rooms/",
         R"({"type": "channel", "room_type": "channel", "post_policy": "admins",
             "title": "News"})"},
        {"deleteRoom (leave)",
         [](auto &r, auto &) -> QCoro::Task<> { co_await r.deleteRoom(groupRoom(), false); },
         "DELETE " + g, R"({"for_all": false})"},
        {"getFolders", [](auto &r, auto &) -> QCoro::Task<> { co_await r.getFolders(); },
         "GET " + z + "folders/", nullptr},
        {"getRoom", [](auto &, auto &m) -> QCoro::Task<> { co_await m.getRoom(groupRoom()); },
         "GET " + g, nullptr},
        {"getMessages (newest)",
         [](auto &, auto &m) -> QCoro::Task<> { co_await m.getMessages(groupRoom()); },
         "GET " + g + "messages/?limit=50", nullptr},
        {"getMessages (both cursors)",
         [](auto &, auto &m) -> QCoro::Task<> { co_await m.getMessages(groupRoom(), 3, 90); },
         "GET " + g + "messages/?limit=50&before_seq=90&after_seq=3", nullptr},
        {"sendMessage (image, reply given empty)",
         [](auto &, auto &m) -> QCoro::Task<> {
             // The third argument is the message to forward, the fourth the one to reply to, the
             // fifth the workspace. A reply id that is present but empty counts as none, so no
             // "reply_to_id" is expected. The empty text still goes out as "body", and "image" is
             // translated to the server's "photo".
             co_await m.sendMessage(groupRoom(), "", {}, QString(), {}, "image");
         },
         "POST " + g + "messages/", R"({"body": "", "message_type": "photo"})"},
        {"sendMessage (reply, forward, unknown type)",
         [](auto &, auto &m) -> QCoro::Task<> {
             // The two ids differ so that a swap would show: m2, given third, must arrive as
             // "forward_of_id" and m1, given fourth, as "reply_to_id". "gif" is not a type the
             // repository knows and falls back to "text".
             co_await m.sendMessage(groupRoom(), "hi", "0003-m2", "0003-m1", {}, "gif");
         },
         "POST " + g + "messages/",
         R"({"body": "hi", "message_type": "text", "reply_to_id": "0003-m1",
             "forward_of_id": "0003-m2"})"},
        {"deleteMessage",
         [](auto &, auto &m) -> QCoro::Task<> { co_await m.deleteMessage(groupRoom(), "0003-m1"); },
         "DELETE " + g + "messages/0003-m1/", R"({"for_all": true})"},
        {"markRead", [](auto &, auto &m) -> QCoro::Task<> { co_await m.markRead(groupRoom(), 42); },
         "POST " + g + "read/", R"({"seq": 42})"},
        {"getPins", [](auto &, auto &m) -> QCoro::Task<> { co_await m.getPins(groupRoom()); },
         "GET " + g + "pins/", nullptr},
        {"getDraft", [](auto &, auto &m) -> QCoro::Task<> { co_await m.getDraft(groupRoom()); },
         "GET " + g + "draft/", nullptr},
        {"saveDraft",
         [](auto &, auto &m) -> QCoro::Task<> { co_await m.saveDraft(groupRoom(), "نیمه"); },
         "PUT " + g + "draft/", R"({"body": "نیمه"})"},
        {"getMembers", [](auto &, auto &m) -> QCoro::Task<> { co_await m.getMembers(groupRoom()); },
         "GET " + g + "members/", nullptr},
        {"addMember",
         [](auto &, auto &m) -> QCoro::Task<> { co_await m.addMember(groupRoom(), "u-9"); },
         "POST " + g + "members/", R"({"user_id": "u-9", "role": "member"})"},
        {"updateMember (neither)",
         [member](auto &, auto &m) -> QCoro::Task<> {
             // With neither a role nor a posting right given, the body has no keys: an argument
             // left out must not arrive as null or as a default, which could change the member.
             co_await m.updateMember(groupRoom(), member);
         },
         "PATCH " + g + "members/" + member + "/", "{}"},
        {"updateMember (both)",
         [member](auto &, auto &m)
             -> QCoro::Task<> { co_await m.updateMember(groupRoom(), member, "admin", false); },
         "PATCH " + g + "members/" + member + "/", R"({"role": "admin", "can_post": false})"},
        {"removeMember",
         [member](auto &,
                  auto &m) -> QCoro::Task<> { co_await m.removeMember(groupRoom(), member); },
         "DELETE " + g + "members/" + member + "/", nullptr},
        {"getJoinRequests",
         [channel](auto &, auto &m) -> QCoro::Task<> { co_await m.getJoinRequests(channel); },
         "GET " + z + "rooms/" + channel + "/join-requests/", nullptr},
        {"reviewJoinRequest",
         [channel](auto &, auto &m)
             -> QCoro::Task<> { co_await m.reviewJoinRequest(channel, "join-1", false); },
         "POST " + z + "rooms/" + channel + "/join-requests/join-1/review/",
         R"({"action": "reject"})"},
        {"getInviteLinks",
         [](auto &, auto &m) -> QCoro::Task<> { co_await m.getInviteLinks(groupRoom()); },
         "GET " + g + "invite-links/", nullptr},
        {"createInviteLink",
         [](auto &, auto &m) -> QCoro::Task<> { co_await m.createInviteLink(groupRoom()); },
         "POST " + g + "invite-links/", "{}"},
        {"revokeInviteLink",
         [](auto &,
            auto &m) -> QCoro::Task<> { co_await m.revokeInviteLink(groupRoom(), "link-1"); },
         "POST " + g + "invite-links/link-1/revoke/", nullptr},
    };
    // The request log is emptied before each row, so sent() holds that row's requests alone.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server->resetCounters();
        // Going through outcomeOf turns an exception into a failed expectation with its text, so
        // one failing call does not hide the remaining rows.
        const Outcome outcome = outcomeOf(row.call(*rooms, *messages));
        EXPECT_FALSE(outcome.threw) << outcome.message.toStdString();
        // Comparing the whole list also catches a second request, for example a retry. It has to
        // be an assertion, because the first() below needs a list that is not empty.
        ASSERT_EQ(sent(), QStringList{row.line});
        const dev::LoggedRequest request = server->requests().first();
        EXPECT_TRUE(request.hasAuthorization);
        // The workspace travels in the path alone for chat calls, so the header for it must stay
        // empty.
        EXPECT_TRUE(request.businessIdHeader.isEmpty());
        // Both sides are compared as parsed objects, so key order and white space do not matter,
        // but an extra or missing key does. Rows with nullptr want a body of no bytes.
        if (row.body)
            EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), json(row.body))
                << request.body.toStdString();
        else
            EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
    }
}

// Follows the answers into models and into the cache. The steps build on each other: the message
// sent later is numbered from the page loaded first.
TEST_F(ChatRepositoryTest, AnswersAreReadAsTheCallsSay)
{
    const QList<ChatRoomModel> list = runTask(rooms->getRooms());
    ASSERT_EQ(list.size(), 6);
    QSet<ChatRoomTypeModel> kinds;
    for (const ChatRoomModel &room : list)
        kinds.insert(room.type);
    // Six rooms but five kinds, so two of the demo rooms share a type and every other kind appears
    // once.
    EXPECT_EQ(kinds.size(), 5);
    // The list is cached under the workspace's id, although getRooms was called without naming
    // one.
    EXPECT_EQ(chatCache.loadRooms(own())->size(), 6);

    // With no cursor the newest 50 messages come back, ordered from oldest to newest, so first()
    // is where the next older page must end.
    const QList<ChatMessageModel> page = runTask(messages->getMessages(groupRoom()));
    ASSERT_EQ(page.size(), 50);
    EXPECT_LT(page.first().seq, page.last().seq);
    EXPECT_EQ(page.last().attachments.first().fileName, "voice.ogg");
    EXPECT_EQ(chatCache.loadMessages(groupRoom())->size(), 50);
    // The second argument is the "after" cursor, left out here, and the third the "before" cursor.
    // That bound is exclusive: if the first page held 71 to 120, asking before 71 must give a page
    // ending at 70.
    const QList<ChatMessageModel> older =
        runTask(messages->getMessages(groupRoom(), {}, page.first().seq));
    EXPECT_EQ(older.last().seq, page.first().seq - 1);
    // Older pages are not cached.
    EXPECT_EQ(chatCache.loadMessages(groupRoom())->last().seq, page.last().seq);

    // Sent after both pages were read, so it must take the number right after the newest message
    // seen.
    const ChatMessageModel sentMessage =
        runTask(messages->sendMessage(groupRoom(), "سلام", {}, {}, {}, "text"));
    EXPECT_EQ(sentMessage.seq, page.last().seq + 1);
    EXPECT_EQ(runTask(messages->getDraft(QString::fromLatin1(dev::ChatStore::kConvoRoomId)))->body,
              "پیش‌نویس پاسخ");
    // A room without a draft gives an empty optional, not a draft with an empty body.
    EXPECT_FALSE(runTask(messages->getDraft(groupRoom())));

    // Answers that leave out the optional keys.
    failNext("businesses/" + own() + "/zozizoro/rooms/" + groupRoom() + "/read/", 200, "{}");
    // The answer names no sequence number, so the one that was asked for, 77, is returned.
    EXPECT_EQ(runTask(messages->markRead(groupRoom(), 77)), 77);
    failNext("businesses/" + own() + "/zozizoro/rooms/" + groupRoom() + "/invite-links/x/revoke/",
             200, "{}");
    // An answer that says nothing about the revocation is read as success.
    EXPECT_TRUE(runTask(messages->revokeInviteLink(groupRoom(), "x")));
    failNext("businesses/" + own() + "/zozizoro/rooms/" + groupRoom() + "/", 200,
             R"({"deleted": false})");
    // A 200 status alone does not count as deleted: the false in the answer is what the caller
    // gets.
    EXPECT_FALSE(runTask(rooms->deleteRoom(groupRoom(), true)));
}

// Ids are put into paths, so one holding a slash, a question mark or dots could otherwise reach
// another endpoint. The raw path in the server's log shows what really crossed the wire.
TEST_F(ChatRepositoryTest, IdentifiersGoInAsOneEncodedSegment)
{
    const QString z = "businesses/" + own() + "/zozizoro/";
    struct IdRow
    {
        QString room;
        QString encoded;
    };
    // In the first row encoding the slashes is enough, since the result is no longer a segment of
    // dots alone. ".." is different: URL handling treats "%2E%2E" as ".." too and may fold it away
    // with the segment before it, so its percent signs are encoded once more, giving "%252E%252E".
    const IdRow rows[] = {
        {"../../auth/profile", "..%2F..%2Fauth%2Fprofile"},
        {"..", "%252E%252E"},
        {"a?b#c", "a%3Fb%23c"},
        {"x\\y", "x%5Cy"},
        {"\u0001", "%01"},
    };
    for (const IdRow &row : rows) {
        SCOPED_TRACE(row.room.toStdString());
        server->resetCounters();
        // The outcome is dropped on purpose: these rooms are made up, and only the request that
        // went out matters.
        outcomeOf(messages->getPins(row.room));
        EXPECT_EQ(sent(), QStringList{"GET " + z + "rooms/" + row.encoded + "/pins/"});
    }
    // A message id from the server is one segment too.
    server->resetCounters();
    outcomeOf(messages->deleteMessage(groupRoom(), "m/../../../../x"));
    EXPECT_EQ(sent(), QStringList{"DELETE " + z + "rooms/" + groupRoom() +
                                  "/messages/m%2F..%2F..%2F..%2F..%2Fx/"});

    // A blank identifier would name another endpoint ("rooms//" is the room list): no request.
    server->resetCounters();
    // Null and white space alone are both blank, and both are tried as the room id and as the
    // member id.
    for (const QString &blank : {QString(), QStringLiteral("  ")}) {
        EXPECT_THROW(runTask(messages->getMembers(blank)), ChatPathError);
        EXPECT_THROW(runTask(messages->removeMember(groupRoom(), blank)), ChatPathError);
    }
    EXPECT_TRUE(sent().isEmpty());
}

// Without a workspace the calls split in two: the room and folder lists come back empty, while the
// others tried here throw. Neither kind may send a request.
TEST_F(ChatRepositoryTest, CallsWithoutAWorkspace)
{
    runTask(storage.clearLastActiveWorkspaceId());
    server->resetCounters();
    EXPECT_TRUE(runTask(rooms->getRooms()).isEmpty());
    // A workspace given as spaces counts as not given.
    EXPECT_TRUE(runTask(rooms->getRooms(QStringLiteral("   "))).isEmpty());
    EXPECT_TRUE(runTask(rooms->getFolders()).isEmpty());
    const Outcome members = outcomeOf(messages->getMembers(groupRoom()));
    EXPECT_EQ(members.message, "A workspace must be selected before requesting chat data.");
    EXPECT_THROW(runTask(rooms->createRoom({})), ChatWorkspaceRequired);
    // The blank fifth argument is the workspace; a blank one is refused just like a missing one.
    EXPECT_THROW(runTask(messages->sendMessage(groupRoom(), "x", {}, {}, QStringLiteral(" "))),
                 ChatWorkspaceRequired);
    EXPECT_TRUE(sent().isEmpty());
    // A given workspace serves without a last active one.
    EXPECT_EQ(runTask(rooms->getRooms(own())).size(), 6);
}

TEST_F(ChatRepositoryTest, UploadsStreamTheFileWithProgressUnderItsShownName)
{
    QTemporaryDir dir;
    // A Windows path, as the file picker gives it there: only its last piece is the name.
    const QString path = dir.filePath("C:\\files\\202401021530_7_photo.png");
    // Three mebibytes are enough for progress to be reported more than once. The bytes follow a
    // pattern, but only their number is compared later.
    QByteArray bytes(3 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QList<std::pair<qint64, qint64>> progress;
    const ChatAttachmentModel uploaded =
        runTask(messages->uploadAttachment(path, {}, {}, [&](qint64 sentBytes, qint64 total) {
            progress.append({sentBytes, total});
        }));

    ASSERT_EQ(sent(), QStringList{"POST businesses/" + own() + "/zozizoro/attachments/upload/"});
    ASSERT_TRUE(uploaded.driveFileId);
    // The drive id the client read from the answer is the key of the server's own record, so
    // finding the record proves that the id was read correctly.
    const QJsonObject kept = store().uploads.value(*uploaded.driveFileId);
    EXPECT_EQ(kept.value("file_size").toInteger(), bytes.size());
    // The stand-in stores the name it was sent behind its own prefix.
    EXPECT_TRUE(kept.value("file_name").toString().endsWith("_1_photo.png"));
    // The leading "202401021530_7_" was dropped before sending, or the stored name would end in
    // "_7_photo.png". The server's prefix is dropped in turn when the answer is read.
    EXPECT_EQ(uploaded.fileName, "photo.png");
    EXPECT_EQ(uploaded.kind, ChatAttachmentKindModel::image);
    // Reported as it goes, up to the whole body (the file and the form around it).
    ASSERT_GT(progress.size(), 1);
    // Pairs compare by their first part, so this is the report with the most bytes sent, wherever
    // it came in the list.
    const auto most = *std::max_element(progress.cbegin(), progress.cend());
    EXPECT_EQ(most.first, most.second);
    EXPECT_GT(most.second, bytes.size());
    // The file this client sent may be shown from its own path.
    EXPECT_TRUE(localFiles->isOwnFile(path));

    // An answer whose "file" holds only "id" gives that id as the drive id.
    failNext("businesses/" + own() + "/zozizoro/attachments/upload/", 201,
             R"({"file": {"id": 77}})");
    // The number 77 in the answer becomes the text "77".
    EXPECT_EQ(runTask(messages->uploadAttachment(path)).driveFileId, "77");
}

TEST_F(ChatRepositoryTest, UploadsCanBeCancelled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.bin");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // At 24 MiB the transfer is long enough for the cancel to land while bytes are still
        // moving.
        file.write(QByteArray(24 * 1024 * 1024, 'x'));
    }
    const QString cancelled = translations.translate("errors.operation_cancelled");

    // Cancelled half-way: the call fails as cancelled and the server keeps nothing.
    auto token = std::make_shared<CancelToken>();
    const Outcome halfway =
        outcomeOf(messages->uploadAttachment(path, {}, token, [&](qint64 sentBytes, qint64) {
            // A report of zero bytes is passed over, so the cancel comes only once part of the
            // body has been sent. Later reports may cancel the token again.
            if (sentBytes > 0)
                token->cancel();
        }));
    EXPECT_TRUE(halfway.threw);
    EXPECT_EQ(halfway.message, cancelled);
    EXPECT_TRUE(store().uploads.isEmpty());

    // Cancelled before it starts: nothing is sent at all.
    server->resetCounters();
    auto early = std::make_shared<CancelToken>();
    early->cancel();
    const Outcome before = outcomeOf(messages->uploadAttachment(path, {}, early));
    // An early cancel reads the same to the user as one made half-way.
    EXPECT_EQ(before.message, cancelled);
    EXPECT_TRUE(sent().isEmpty());

    // A file that cannot be read fails without a request.
    const Outcome missing = outcomeOf(messages->uploadAttachment(dir.filePath("gone.bin")));
    EXPECT_TRUE(missing.threw);
    // The log was last reset before the early cancel, so this covers both calls.
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
