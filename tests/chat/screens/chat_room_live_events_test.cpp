// Live events of the open room, pushed by the stand-in's room socket: new messages and typing
// people, deleted messages and their replies, read receipts, members, pins and reconnection.

#include "chat/screens/chat_room_fixture.h"
#include "chat/screens/room/chat_room_rules.h"
#include "core/storage/gui_thread_disk_guard.h"
#include "core/storage/json_file.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace vesk::test {
namespace {

class ChatRoomLiveEventsTest : public ChatRoomTest
{
protected:
    // Requires that the frame reached exactly one socket, so a test cannot pass merely because
    // nobody was listening. A failed ASSERT returns from this helper alone; the calling test runs
    // on.
    void push(const QString &roomId, const QJsonObject &frame)
    {
        ASSERT_EQ(server->chatSockets().publishToRoom(roomId, frame), 1);
    }
    void typing(const QString &roomId, const QString &userId, const QString &name)
    {
        push(roomId, {{QStringLiteral("type"), QStringLiteral("typing")},
                      {QStringLiteral("user_id"), userId},
                      {QStringLiteral("display_name"), name}});
        // The notice has to arrive before the caller advances the clock or reads the state,
        // otherwise the four seconds would be counted from the wrong moment.
        settle(std::chrono::milliseconds(50));
    }
    QJsonObject newMessage(const QString &roomId, const QJsonObject &message)
    {
        return {{QStringLiteral("type"), QStringLiteral("message.new")},
                {QStringLiteral("message"), message}};
    }
    static QString reza() { return QString::fromLatin1(dev::WorkspaceStore::kRezaId); }
};

// The second notice comes at 3 s and restarts the wait. At 3 s + 3.999 s the entry is still there,
// and one millisecond later, at 7 s, it is gone. Had the first notice's deadline stayed in force,
// the entry would have ended at 4 s.
TEST_F(ChatRoomLiveEventsTest, TypingLastsFourSecondsAfterTheLastNoticeOrUntilAMessage)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    typing(groupRoom(), reza(), QStringLiteral("Reza"));
    clock->advance(std::chrono::seconds(3));
    typing(groupRoom(), reza(), QStringLiteral("Reza"));
    clock->advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(vm.state().typingUsers.value(reza()), QStringLiteral("Reza"));
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(vm.state().typingUsers.isEmpty());

    // A message from someone typing ends their entry at once; the same message again changes
    // nothing.
    typing(groupRoom(), reza(), QStringLiteral("Reza"));
    // Generating adds the message to the server's store and tells the room nothing; the room grows
    // from 50 to 51 messages when the frame is pushed below.
    store().generateMessages(groupRoom(), 1);
    QJsonObject message = store().messages.value(groupRoom()).last();
    // The insert replaces the generated sender, so the message comes from the very user who is
    // listed as typing.
    message.insert(QStringLiteral("sender"), QJsonObject{{QStringLiteral("id"), reza()}});
    push(groupRoom(), newMessage(groupRoom(), message));
    ASSERT_TRUE(waitUntil([&] { return vm.state().messages.size() == 51; }));
    EXPECT_TRUE(vm.state().typingUsers.isEmpty());
    // Typing is started again before the repeat, so the comparison also proves that a duplicate
    // message does not end a typing entry. The clock stands still here, so the entry cannot expire
    // by itself.
    typing(groupRoom(), reza(), QStringLiteral("Reza"));
    const ChatRoomState before = vm.state();
    push(groupRoom(), newMessage(groupRoom(), message));
    settle(std::chrono::milliseconds(100));
    EXPECT_EQ(vm.state(), before);
}

TEST_F(ChatRoomLiveEventsTest, OwnAndThirdPartyTypingNoticesAreIgnored)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    struct Case
    {
        const char *name;
        QString userId;
        QString displayName;
    };
    // These run in the group room, where another person's notice would be shown, so an empty list
    // means the notice was recognised as the user's own. The leading space in the first row
    // requires the id to match despite surrounding blanks, and the last two rows match the handle
    // from either field.
    const Case own[] = {
        {"own id", QStringLiteral(" ") + ownId(), QStringLiteral("x")},
        {"own display name", QStringLiteral("someone"), QStringLiteral("سارا احمدی")},
        {"own handle, any case", QStringLiteral("SARA"), QStringLiteral("x")},
        {"own handle as name", QStringLiteral("u-9"), QStringLiteral("Sara")},
    };
    for (const Case &row : own) {
        typing(groupRoom(), row.userId, row.displayName);
        EXPECT_TRUE(vm.state().typingUsers.isEmpty()) << row.name;
    }

    // In a direct room only the peer can be typing.
    runTask(vm.openRoom(directRoom()));
    // The push helper needs the direct room's socket, which is connected separately from the room
    // being opened.
    ASSERT_TRUE(waitUntil([&] { return vm.state().isSocketConnected; }));
    typing(directRoom(), QString::fromLatin1(dev::WorkspaceStore::kMaryamId), QStringLiteral("M"));
    EXPECT_TRUE(vm.state().typingUsers.isEmpty());
    // The peer's notice is the counterpart to the ignored one: it shows that typing does work in
    // this room and that the sender made the difference.
    typing(directRoom(), reza(), QStringLiteral("Reza"));
    EXPECT_EQ(vm.state().typingUsers.keys(), QStringList{reza()});
}

TEST_F(ChatRoomLiveEventsTest, DeletedMessageMarksItsRepliesAndIsCached)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    // Every tenth generated message replies to the one before it.
    QString original;
    QString replyId;
    // Walks the list with the previous message's id in hand and stops at the first message that
    // replies to it. On the break, original still names the message before the reply, which is the
    // one to delete.
    for (const ChatMessageModel &message : vm.state().messages) {
        if (message.replyToId && !original.isEmpty() && *message.replyToId == original) {
            replyId = message.id;
            break;
        }
        original = message.id;
    }
    ASSERT_FALSE(replyId.isEmpty());
    // Even with for_all false the message leaves the list, taking it from 50 to 49.
    push(groupRoom(), {{QStringLiteral("type"), QStringLiteral("message.deleted")},
                       {QStringLiteral("message_id"), original},
                       {QStringLiteral("for_all"), false}});
    ASSERT_TRUE(waitUntil([&] { return vm.state().messages.size() == 49; }));
    for (const ChatMessageModel &message : vm.state().messages) {
        if (message.id != replyId)
            continue;
        // The reply itself stays. It is flagged, keeps the name of the person it answered and
        // loses the quoted text, so the deleted content is no longer shown through it.
        EXPECT_TRUE(message.metadata.value(QStringLiteral("reply_deleted")).toBool());
        EXPECT_FALSE(
            message.metadata.value(QStringLiteral("reply_sender_name")).toString().isEmpty());
        EXPECT_TRUE(message.replyPreview.isEmpty());
    }
    EXPECT_EQ(chatCache.loadMessages(groupRoom())->size(), 49);
}

TEST_F(ChatRoomLiveEventsTest, PeerReadReceiptMarksOwnMessagesAndNeverLowersTheReadPosition)
{
    ChatRoomViewModel &vm = openReady(directRoom());
    const auto receipt = [&](const QString &user, qint64 seq) {
        push(directRoom(), {{QStringLiteral("type"), QStringLiteral("read.receipt")},
                            {QStringLiteral("user_id"), user},
                            {QStringLiteral("last_read_seq"), seq},
                            {QStringLiteral("room_id"), directRoom()}});
        settle(std::chrono::milliseconds(50));
    };
    // The peer has read nothing yet.
    ASSERT_EQ(vm.state().room->peerLastReadSeq.value_or(0), 0);
    // A receipt covers everything up to its seq: own messages with seq 100 or less become
    // delivered. The equality below checks both directions, so other people's messages and own
    // ones from 101 on must not have that status.
    receipt(reza(), 100);
    for (const ChatMessageModel &message : vm.state().messages) {
        const bool own = message.sender && message.sender->id == ownId();
        const bool delivered = message.status == ChatMessageStatusModel::delivered;
        EXPECT_EQ(delivered, own && message.seq <= 100) << message.seq;
    }
    EXPECT_EQ(vm.state().room->peerLastReadSeq, 100);
    // A late receipt with a lower seq must not move the position back from 100 to 90.
    receipt(reza(), 90);
    EXPECT_EQ(vm.state().room->peerLastReadSeq, 100);
    // The inbox keeps its own copy of the room, and its read position has to follow the open
    // room's.
    for (const ChatRoomModel &row : inbox->state().rooms) {
        if (row.id == directRoom()) {
            EXPECT_EQ(row.peerLastReadSeq, 100);
        }
    }

    // The user's own receipt (another device) changes nothing.
    const ChatRoomState before = vm.state();
    // 120 is above the peer's 100, so the position would move if this receipt were mistaken for
    // the peer's.
    receipt(ownId(), 120);
    EXPECT_EQ(vm.state(), before);
}

// A busy room's receipts, reactions, edits and poll updates that change no message leave the
// very list shown (the thread then keeps its rows and its fast path for new messages); one that
// changes a message still shows it.
TEST_F(ChatRoomLiveEventsTest, EventsThatChangeNoMessageLeaveTheShownListAsItIs)
{
    ChatRoomViewModel &vm = openReady(directRoom());
    const auto receipt = [&](qint64 seq) {
        push(directRoom(), {{QStringLiteral("type"), QStringLiteral("read.receipt")},
                            {QStringLiteral("user_id"), reza()},
                            {QStringLiteral("last_read_seq"), seq},
                            {QStringLiteral("room_id"), directRoom()}});
    };
    // Marks all own messages up to the newest as read first, so that the later receipt has no
    // message left to change.
    receipt(vm.state().lastSeq().value_or(0));
    settle(std::chrono::milliseconds(50));
    // This copy shares its storage with the state's list, as Qt containers do until one side is
    // modified. That is what the sharing check below relies on.
    const QList<ChatMessageModel> shown = vm.state().messages;
    // Sending a message's own JSON back gives an edit event whose content equals what the room
    // already holds.
    const QJsonObject unchanged = shown.at(3).toJson();

    // Every own message is read already: only the room's read position moves.
    receipt(vm.state().lastSeq().value_or(0) + 10);
    push(directRoom(), {{QStringLiteral("type"), QStringLiteral("reaction.updated")},
                        {QStringLiteral("message_id"), QStringLiteral("not-loaded")},
                        {QStringLiteral("reactions"), QJsonArray{}}});
    push(directRoom(), {{QStringLiteral("type"), QStringLiteral("message.edited")},
                        {QStringLiteral("message"), unchanged}});
    push(directRoom(), {{QStringLiteral("type"), QStringLiteral("poll.updated")},
                        {QStringLiteral("poll"),
                         QJsonObject{{QStringLiteral("id"), QStringLiteral("no-such-poll")}}}});
    settle(std::chrono::milliseconds(100));
    // The moved position proves that the receipt was handled, so the unchanged list is not just a
    // frame that never arrived.
    EXPECT_EQ(vm.state().room->peerLastReadSeq, vm.state().lastSeq().value_or(0) + 10);
    // Stricter than comparing contents: a list rebuilt with equal messages would fail here,
    // because it would have storage of its own.
    EXPECT_TRUE(vm.state().messages.isSharedWith(shown));

    push(directRoom(), {{QStringLiteral("type"), QStringLiteral("reaction.updated")},
                        {QStringLiteral("message_id"), shown.at(2).id},
                        {QStringLiteral("reactions"),
                         QJsonArray{QJsonObject{{QStringLiteral("emoji"), QStringLiteral("👍")}}}}});
    ASSERT_TRUE(waitUntil([&] { return !vm.state().messages.at(2).reactions.isEmpty(); }));
    EXPECT_EQ(vm.state().messages.at(2).reactions.first().emoji, QStringLiteral("👍"));
    // The earlier copy still holds the old values, so it can show that the reaction touched index
    // 2 and no other message.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i != 2) {
            EXPECT_EQ(vm.state().messages.at(i), shown.at(i)) << i;
        }
    }
}

TEST_F(ChatRoomLiveEventsTest, OnlyAReconnectionReloadsSilently)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    // With the room open the count is still zero, so the single request counted below belongs to
    // the reconnection.
    EXPECT_EQ(server->callCount(messagesPath(groupRoom())), 0);

    server->chatSockets().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !vm.state().isSocketConnected; }));
    // The reconnection delay runs on the test clock, so without this step the socket would stay
    // down.
    clock->advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return vm.state().isSocketConnected; }));
    EXPECT_TRUE(waitUntil([&] { return server->callCount(messagesPath(groupRoom())) == 1; }));
    settle();
    // Checked again after settling, to catch a second reload that starts after the first.
    EXPECT_EQ(server->callCount(messagesPath(groupRoom())), 1);
    EXPECT_FALSE(vm.state().isLoading);
}

TEST_F(ChatRoomLiveEventsTest, MembersAndPinsFollowTheirEvents)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    QJsonObject member = store().members.value(groupRoom()).at(1);
    member.insert(QStringLiteral("role"), QStringLiteral("admin"));
    push(groupRoom(), {{QStringLiteral("type"), QStringLiteral("member.updated")},
                       {QStringLiteral("member"), member}});
    push(groupRoom(), {{QStringLiteral("type"), QStringLiteral("member.removed")},
                       {QStringLiteral("member_id"),
                        store().members.value(groupRoom()).at(2).value(QStringLiteral("id"))}});
    push(groupRoom(), {{QStringLiteral("type"), QStringLiteral("pin.removed")},
                       {QStringLiteral("pin_id"), QStringLiteral("pin-1")}});
    // The pin frame was pushed last on the same socket, so once the pins are empty the two member
    // frames before it have been handled as well.
    ASSERT_TRUE(waitUntil([&] { return vm.state().pins.isEmpty(); }));
    ASSERT_EQ(vm.state().members.size(), 3);
    // The removed member stood at index 2, behind this one, so index 1 still means the same
    // person.
    EXPECT_EQ(vm.state().members.at(1).role, QStringLiteral("admin"));
}

// The burst of the busy room: new messages with duplicates, late ones and frames that are not
// messages reach the room as one change a frame, in seq order and each once, and the room's
// cache file ends with the same list.
TEST_F(ChatRoomLiveEventsTest, ABurstIsAppliedOncePerFrameInSeqOrderWithoutDuplicates)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const qsizetype before = vm.state().messages.size();
    store().generateMessages(groupRoom(), 40);
    const QList<QJsonObject> all = store().messages.value(groupRoom());
    const QList<QJsonObject> burst = all.mid(all.size() - 40);
    int changes = 0;
    // Serves as the connection's context object. It is destroyed before the change counter
    // declared above it, which ends the connection before the lambda's reference could dangle.
    QObject counter;
    QObject::connect(&vm, &ChatRoomViewModel::stateChanged, &counter, [&] { ++changes; });
    int frames = 0;
    for (int k = 0; k < burst.size(); ++k) {
        // Pairs swapped, every fifth message twice, and damaged frames between them.
        const int at = k % 2 == 0 ? qMin(k + 1, int(burst.size()) - 1) : k - 1;
        push(groupRoom(), newMessage(groupRoom(), burst.at(at)));
        ++frames;
        if (k % 5 == 0) {
            push(groupRoom(), newMessage(groupRoom(), burst.at(at)));
            ++frames;
        }
        if (k % 7 == 0) {
            // Cut-off JSON cannot be built from a QJsonObject, hence the raw publish. It must
            // neither add a message nor stop the frames after it from being applied.
            ASSERT_EQ(server->chatSockets().publishRawToRoom(groupRoom(), "{\"type\": \"message.n"),
                      1);
            ++frames;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return vm.state().messages.size() == before + 40; }));
    // Reaching the expected size is not the end: duplicates still on their way get time to show up
    // before the list is checked.
    settle(std::chrono::milliseconds(100));
    const QList<ChatMessageModel> shown = vm.state().messages;
    EXPECT_EQ(shown.size(), before + 40);
    EXPECT_TRUE(std::is_sorted(
        shown.cbegin(), shown.cend(),
        [](const ChatMessageModel &a, const ChatMessageModel &b) { return a.seq < b.seq; }));
    // The sort check accepts equal neighbours, so repeated messages need this check of their own.
    EXPECT_EQ(ChatRoomRules::withoutDuplicates(shown).size(), shown.size());
    // The frames arrived in a few socket reads: far fewer changes than frames.
    EXPECT_LT(changes, frames / 4) << changes << " changes for " << frames << " frames";

    // The cache file is written in the background; reading it before that work is finished could
    // find an older list.
    EXPECT_TRUE(cache.waitForPendingWork(QDeadlineTimer(5000)));
    const auto file = [&] {
        // Lifts the ban on disk access from the GUI thread for this one read; it ends when the
        // lambda returns.
        GuiThreadDiskGuard::Allow checking;
        return JsonFile::readDocument(
            *cache.cacheFile(ChatCacheService::chatMessagesCacheName(groupRoom())));
    }();
    ASSERT_TRUE(file && file->isArray());
    QList<qint64> cached;
    for (const QJsonValue &entry : file->array())
        cached.append(qint64(entry.toObject().value(QStringLiteral("seq")).toDouble()));
    QList<qint64> expected;
    for (const ChatMessageModel &message : shown)
        expected.append(message.seq);
    // Comparing the seq lists checks order, gaps and repeats in the file at once.
    EXPECT_EQ(cached, expected);
}

// A busy room's server echoes each read mark as the user's own receipt: such a receipt changes
// nothing, so the messages around it still reach the room as one change.
TEST_F(ChatRoomLiveEventsTest, TheUsersOwnReadReceiptsDoNotSplitAFramesMessages)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const qsizetype before = vm.state().messages.size();
    store().generateMessages(groupRoom(), 12);
    const QList<QJsonObject> all = store().messages.value(groupRoom());
    int changes = 0;
    qsizetype shown = before;
    QObject counter;
    // Counts a state change only if the number of messages differs from the last one seen, so
    // changes to other parts of the state do not blur the result.
    QObject::connect(&vm, &ChatRoomViewModel::stateChanged, &counter, [&] {
        changes += vm.state().messages.size() != shown ? 1 : 0;
        shown = vm.state().messages.size();
    });
    for (const QJsonObject &message : all.mid(all.size() - 12)) {
        push(groupRoom(), newMessage(groupRoom(), message));
        push(groupRoom(), {{QStringLiteral("type"), QStringLiteral("read.receipt")},
                           {QStringLiteral("user_id"), shell.userId},
                           {QStringLiteral("last_read_seq"), message.value("seq")},
                           {QStringLiteral("room_id"), groupRoom()}});
    }
    ASSERT_TRUE(waitUntil([&] { return vm.state().messages.size() == before + 12; }));
    settle(std::chrono::milliseconds(100));
    // If each receipt ended the batch before it, the 12 messages would arrive as 12 changes. Up to
    // 3 are accepted because the frames may be spread over several socket reads.
    EXPECT_LE(changes, 3) << changes << " changes for 12 messages";
}

// A late message goes before the newer ones it came after; one still being sent keeps its
// place at the end.
TEST(ChatRoomRulesSeqOrderTest, LateMessagesGoInSeqOrderAndSendsInFlightStayLast)
{
    const auto message = [](const QString &id, qint64 seq) {
        ChatMessageModel m;
        m.id = id;
        m.seq = seq;
        return m;
    };
    struct Case
    {
        const char *name;
        QList<ChatMessageModel> list;
        ChatMessageModel added;
        QStringList expected;
    };
    const ChatMessageModel sending = [] {
        ChatMessageModel m;
        m.id = QStringLiteral("temp-1");
        m.status = ChatMessageStatusModel::sending;
        return m;
    }();
    // The in-flight row depends on this message counting as temporary, so that is confirmed before
    // the table is used.
    ASSERT_TRUE(sending.isTemporary());
    // In the in-flight row the temporary message keeps its place and the added one goes behind it,
    // giving a, temp-1, b. The other rows put the new message at the end, in the middle, at the
    // front and into an empty list.
    const Case cases[] = {
        {"newest", {message("a", 1), message("b", 2)}, message("c", 3), {"a", "b", "c"}},
        {"late", {message("a", 1), message("c", 3)}, message("b", 2), {"a", "b", "c"}},
        {"oldest", {message("b", 2), message("c", 3)}, message("a", 1), {"a", "b", "c"}},
        {"after a send in flight",
         {message("a", 1), sending},
         message("b", 2),
         {"a", "temp-1", "b"}},
        {"into an empty room", {}, message("a", 1), {"a"}},
    };
    for (const Case &c : cases) {
        // The insertion works in place, so it gets a copy and the constant table row stays as
        // written.
        QList<ChatMessageModel> list = c.list;
        ChatRoomRules::insertInSeqOrder(list, c.added);
        QStringList ids;
        for (const ChatMessageModel &m : list)
            ids.append(m.id);
        EXPECT_EQ(ids, c.expected) << c.name;
    }
}

} // namespace
} // namespace vesk::test
