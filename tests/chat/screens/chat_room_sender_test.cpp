// Sends of the open room against the stand-in: text in pieces, forwards and replies, the
// server's copy arriving first, sends overtaken by a room switch, files with progress and
// cancelling, and joining a channel.

#include "chat/screens/chat_room_fixture.h"
#include "chat/screens/room/chat_room_rules.h"

#include <QFile>

namespace vesk::test {
namespace {

class ChatRoomSenderTest : public ChatRoomTest
{
protected:
    // The bodies of the message sends since the last reset.
    QList<QJsonObject> sentMessages() const
    {
        QList<QJsonObject> bodies;
        for (const dev::LoggedRequest &request : server->requests())
            if (request.method == QLatin1String("POST") &&
                request.path.endsWith(QLatin1String("/messages/")))
                bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    QString file(const QString &name, qsizetype size)
    {
        const QString path = home.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(size, 'x'));
        return path;
    }

    const ChatMessageModel *find(const QString &id) const
    {
        for (const ChatMessageModel &message : room->state().messages)
            if (message.id == id)
                return &message;
        return nullptr;
    }

    int countOf(const QString &id) const
    {
        int n = 0;
        for (const ChatMessageModel &message : room->state().messages)
            n += message.id == id ? 1 : 0;
        return n;
    }

    static QString uploadPath() { return zPath(QStringLiteral("attachments/upload")); }
};

TEST_F(ChatRoomSenderTest, LongTextGoesInPiecesAndAFailedPieceComesBackWithTheRest)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const QString text = QString(4096, QLatin1Char('a')) + QString(4096, QLatin1Char('b')) +
                         QString(808, QLatin1Char('c'));
    std::optional<QString> rest = runTask(vm.sendText(text));
    EXPECT_FALSE(rest);
    QList<QJsonObject> bodies = sentMessages();
    ASSERT_EQ(bodies.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bodies.at(i).value(QStringLiteral("body")).toString().size(),
                  (QList<int>{4096, 4096, 808}).at(i));
    for (const ChatMessageModel &message : vm.state().messages)
        EXPECT_FALSE(message.isTemporary());

    // The second piece fails: it and the third come back, the third is never tried.
    server->resetCounters();
    dev::ScriptedReply pass;
    pass.passThrough = true;
    server->script(messagesPath(groupRoom()), pass);
    failNext(messagesPath(groupRoom()), 500);
    rest = runTask(vm.sendText(text));
    ASSERT_TRUE(rest);
    EXPECT_EQ(*rest, text.mid(4096));
    EXPECT_EQ(sentMessages().size(), 2);
    ASSERT_TRUE(vm.state().error);
    EXPECT_TRUE(vm.state().error->startsWith(
        translations.translate(QStringLiteral("chat.errors.send_message_failed"))));
    const ChatMessageModel *failed = find(QStringLiteral("temp-u5"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, ChatMessageStatusModel::failed);
    EXPECT_EQ(failed->body, QString(4096, QLatin1Char('b')));
    EXPECT_FALSE(find(QStringLiteral("temp-u4")));
}

TEST_F(ChatRoomSenderTest, ForwardAndReplyTravelWithTheFirstPieceOnly)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const ChatMessageModel target = vm.state().messages.at(10);

    // A blank text sends nothing, unless it forwards.
    EXPECT_FALSE(runTask(vm.sendText(QStringLiteral("   "))));
    EXPECT_TRUE(sentMessages().isEmpty());
    vm.setForwardMessage(target);
    EXPECT_FALSE(runTask(vm.sendText(QStringLiteral("  "))));
    ASSERT_EQ(sentMessages().size(), 1);
    EXPECT_EQ(sentMessages().at(0).value(QStringLiteral("body")).toString(), QString());
    EXPECT_EQ(sentMessages().at(0).value(QStringLiteral("forward_of_id")).toString(), target.id);
    EXPECT_FALSE(vm.state().forwardMessage);

    server->resetCounters();
    vm.setReplyTo(target);
    vm.setForwardMessage(target);
    runTask(vm.sendText(QString(5000, QLatin1Char('z'))));
    const QList<QJsonObject> bodies = sentMessages();
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies.at(0).value(QStringLiteral("reply_to_id")).toString(), target.id);
    EXPECT_EQ(bodies.at(0).value(QStringLiteral("forward_of_id")).toString(), target.id);
    EXPECT_FALSE(bodies.at(1).contains(QStringLiteral("reply_to_id")));
    EXPECT_FALSE(bodies.at(1).contains(QStringLiteral("forward_of_id")));
}

TEST_F(ChatRoomSenderTest, ServerCopyThroughTheSocketFirstIsShownOnce)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    holdNext(messagesPath(groupRoom()), 300);
    QCoro::Task<std::optional<QString>> sending = vm.sendText(QStringLiteral("hello"));
    const ChatMessageModel *temporary = find(QStringLiteral("temp-u1"));
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary->status, ChatMessageStatusModel::sending);
    EXPECT_EQ(temporary->seq, 154);
    EXPECT_TRUE(temporary->metadata.value(QStringLiteral("local_outgoing")).toBool());
    ASSERT_TRUE(waitUntil([&] { return vm.state().messages.size() == 52; }));
    runTask(std::move(sending));
    const QString serverId =
        store().messages.value(groupRoom()).last().value(QStringLiteral("id")).toString();
    EXPECT_EQ(countOf(serverId), 1);
    EXPECT_FALSE(find(QStringLiteral("temp-u1")));
    EXPECT_EQ(vm.state().messages.size(), 51);
}

// Sent as soon as the room opens, before its messages have come: the message is numbered from
// an empty list, yet it is the newest and stays at the end when the room's messages arrive
// before the server has answered the send.
TEST_F(ChatRoomSenderTest, MessageSentBeforeTheRoomLoadedStaysTheNewest)
{
    ChatRoomViewModel &vm = makeRoom();
    // The room's messages come soon, the send's answer well after them (seconds after, so that
    // a loaded machine, the sanitizers' included, cannot bring it first).
    holdNext(messagesPath(groupRoom()), 300);
    holdNext(messagesPath(groupRoom()), 6000);
    bool misplaced = false;
    QObject watching;
    QObject::connect(&vm, &ChatRoomViewModel::stateChanged, &watching, [&] {
        const QList<ChatMessageModel> &messages = vm.state().messages;
        // The server's copy may stand beside the one still sending for a moment.
        for (qsizetype i = 0; i + 1 < messages.size(); ++i)
            misplaced = misplaced || (messages.at(i).body == QLatin1String("hello") &&
                                      messages.at(i + 1).body != QLatin1String("hello"));
    });
    QCoro::Task<> opening = vm.openRoom(groupRoom());
    ASSERT_TRUE(waitUntil([&] { return server->callCount(messagesPath(groupRoom())) == 1; }));
    ASSERT_TRUE(vm.state().messages.isEmpty());
    QCoro::Task<std::optional<QString>> sending = vm.sendText(QStringLiteral("hello"));
    runTask(std::move(opening));
    ASSERT_GT(vm.state().messages.size(), 1);
    EXPECT_EQ(vm.state().messages.constLast().status, ChatMessageStatusModel::sending);
    EXPECT_EQ(runTask(std::move(sending)), std::nullopt);
    ASSERT_FALSE(vm.state().messages.isEmpty());
    const ChatMessageModel &last = vm.state().messages.constLast();
    EXPECT_EQ(last.body, QStringLiteral("hello"));
    EXPECT_FALSE(last.isTemporary());
    EXPECT_EQ(last.seq, ChatRoomRules::highestSeq(vm.state().messages));
    EXPECT_FALSE(misplaced);
}

TEST_F(ChatRoomSenderTest, SendOvertakenByARoomSwitchSettlesItsMessageInThatRoom)
{
    struct Case
    {
        const char *name;
        bool fails;
    };
    for (const Case &row : {Case{"fails", true}, Case{"succeeds", false}}) {
        SCOPED_TRACE(row.name);
        SetUp();
        uuids = 0;
        ChatRoomViewModel &vm = openReady(groupRoom());
        dev::ScriptedReply slow;
        slow.delayMs = 300;
        slow.passThrough = !row.fails;
        slow.status = 500;
        slow.body = R"({"error": "boom"})";
        server->script(messagesPath(groupRoom()), slow);
        QCoro::Task<std::optional<QString>> sending = vm.sendText(QStringLiteral("hello"));
        runTask(vm.openRoom(directRoom()));
        const std::optional<QString> rest = runTask(std::move(sending));
        // A failed text comes back to its owner even though its room is no longer shown.
        EXPECT_EQ(rest, row.fails ? std::optional<QString>(QStringLiteral("hello")) : std::nullopt);
        // Nothing of the group's send reached the direct room.
        EXPECT_FALSE(vm.state().error);
        for (const ChatMessageModel &message : vm.state().messages)
            EXPECT_EQ(message.roomId, directRoom());

        QCoro::Task<> back = vm.openRoom(groupRoom());
        if (row.fails) {
            const ChatMessageModel *temporary = find(QStringLiteral("temp-u1"));
            ASSERT_TRUE(temporary);
            EXPECT_EQ(temporary->status, ChatMessageStatusModel::failed);
        } else {
            EXPECT_FALSE(find(QStringLiteral("temp-u1")));
            EXPECT_EQ(vm.state().messages.last().body, QStringLiteral("hello"));
        }
        runTask(std::move(back));
        int stuck = 0;
        int hellos = 0;
        for (const ChatMessageModel &message : vm.state().messages) {
            stuck += message.status == ChatMessageStatusModel::sending ? 1 : 0;
            hellos += message.body == QLatin1String("hello") ? 1 : 0;
        }
        EXPECT_EQ(stuck, 0);
        EXPECT_EQ(hellos, 1);
        TearDown();
    }
}

TEST_F(ChatRoomSenderTest, FilesUploadWithProgressPerFileThenReplaceTheirPlaceholder)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const QString image = file(QStringLiteral("board.png"), 3000);
    const QString pdf = file(QStringLiteral("report.pdf"), 9000);
    QList<qint64> totals;
    QObject::connect(&vm, &ChatRoomViewModel::stateChanged, &vm, [&] {
        const ChatRoomState &s = vm.state();
        if (s.uploadProgressKnown && s.uploadTotalBytes > 0 &&
            (totals.isEmpty() || totals.last() != s.uploadTotalBytes))
            totals.append(s.uploadTotalBytes);
    });

    QCoro::Task<bool> sending =
        vm.sendWithAttachments(image, {pdf}, QStringLiteral("see"), QStringLiteral("file"));
    EXPECT_TRUE(vm.state().isUploading);
    EXPECT_EQ(vm.state().uploadFileName, QStringLiteral("board.png"));
    const ChatMessageModel *temporary = find(QStringLiteral("temp-file-u1"));
    ASSERT_TRUE(temporary);
    ASSERT_EQ(temporary->attachments.size(), 2);
    EXPECT_EQ(temporary->attachments.at(1).id, QStringLiteral("temp-file-u1-1"));
    EXPECT_EQ(temporary->attachments.at(1).fileName, QStringLiteral("report.pdf"));
    EXPECT_EQ(temporary->messageType, ChatMessageTypeModel::file);

    EXPECT_TRUE(runTask(std::move(sending)));
    // Each file reports its own figures: two totals, the second larger.
    ASSERT_EQ(totals.size(), 2);
    EXPECT_GT(totals.at(0), 3000);
    EXPECT_GT(totals.at(1), 9000);
    EXPECT_FALSE(vm.state().isUploading);
    EXPECT_EQ(vm.state().uploadProgress, 1.0);
    EXPECT_FALSE(find(QStringLiteral("temp-file-u1")));
    const ChatMessageModel &sent = vm.state().messages.last();
    EXPECT_EQ(sent.body, QStringLiteral("see"));
    ASSERT_EQ(sent.attachments.size(), 2);
    ASSERT_EQ(sentFiles->kept.size(), 2);
    EXPECT_EQ(sentFiles->kept.at(1).path, pdf);
    EXPECT_TRUE(sentFiles->kept.at(1).aliases.contains(pdf));
    ASSERT_EQ(sentFiles->downloaded.size(), 2);
    EXPECT_EQ(sentFiles->downloaded.at(0).path, image);
    EXPECT_EQ(sentFiles->downloaded.at(0).size, 3000);
}

TEST_F(ChatRoomSenderTest, AttachmentSendEndings)
{
    struct Case
    {
        const char *name;
        enum
        {
            roomSwitch,
            userCancel,
            uploadFails
        } ending;
    };
    for (const Case &row :
         {Case{"room switch", Case::roomSwitch}, Case{"user cancel", Case::userCancel},
          Case{"upload fails", Case::uploadFails}}) {
        SCOPED_TRACE(row.name);
        SetUp();
        uuids = 0;
        ChatRoomViewModel &vm = openReady(groupRoom());
        const QString a = file(QStringLiteral("a.txt"), 100);
        const QString b = file(QStringLiteral("b.txt"), 100);
        if (row.ending == Case::uploadFails)
            failNext(uploadPath(), 500);
        else
            holdNext(uploadPath(), 500);
        QCoro::Task<bool> sending =
            vm.sendWithAttachments(a, {b}, QString(), QStringLiteral("file"));
        if (row.ending == Case::roomSwitch)
            runTask(vm.openRoom(directRoom()));
        if (row.ending == Case::userCancel)
            vm.cancelUpload();
        EXPECT_FALSE(runTask(std::move(sending)));
        settle(std::chrono::milliseconds(600));
        // No further file went up (the first may have been stopped before it reached the
        // server) and nothing was sent.
        EXPECT_LE(server->callCount(uploadPath()), 1);
        EXPECT_TRUE(sentMessages().isEmpty());

        if (row.ending == Case::roomSwitch) {
            EXPECT_FALSE(vm.state().isUploading);
            runTask(vm.openRoom(groupRoom()));
        }
        const ChatMessageModel *temporary = find(QStringLiteral("temp-file-u1"));
        ASSERT_TRUE(temporary);
        EXPECT_EQ(temporary->status, ChatMessageStatusModel::failed);
        EXPECT_FALSE(vm.state().isUploading);
        if (row.ending == Case::uploadFails) {
            ASSERT_TRUE(vm.state().error);
            EXPECT_TRUE(vm.state().error->startsWith(
                translations.translate(QStringLiteral("chat.errors.upload_attachment_failed"))));
        } else {
            EXPECT_FALSE(vm.state().error);
        }
        TearDown();
    }
}

TEST_F(ChatRoomSenderTest, JoiningAChannelAddsTheMemberAndReloadsTheInbox)
{
    ChatRoomViewModel &vm = openReady(channelRoom());
    const qsizetype members = vm.state().members.size();
    const int listReads = roomListReads();
    EXPECT_TRUE(runTask(vm.joinChannel()));
    EXPECT_EQ(vm.state().members.size(), members + 1);
    ASSERT_TRUE(vm.state().room->membership);
    EXPECT_EQ(vm.state().room->membership->unreadCount, 0);
    EXPECT_EQ(vm.state().room->membership->lastReadSeq, 0);
    EXPECT_TRUE(waitUntil([&] { return roomListReads() > listReads; }));

    failNext(zPath(QStringLiteral("rooms/") + channelRoom() + QStringLiteral("/members")), 500);
    const ChatRoomState before = vm.state();
    EXPECT_FALSE(runTask(vm.joinChannel()));
    EXPECT_EQ(vm.state().members, before.members);
}

} // namespace
} // namespace vesk::test
