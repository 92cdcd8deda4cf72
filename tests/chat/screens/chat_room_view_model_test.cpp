// The room view model's opening, loading, paging, drafts and read marks against the stand-in,
// and the inbox rows it updates.

#include "chat/screens/chat_room_fixture.h"

#include "core/storage/local_cache_service.h"

namespace vesk::test {
namespace {

class ChatRoomViewModelTest : public ChatRoomTest
{};

TEST_F(ChatRoomViewModelTest, OpensUncachedRoomLoadingThenPagesBackFiftyAtATime)
{
    ChatRoomViewModel &vm = makeRoom();
    server->resetCounters();
    QCoro::Task<> opening = vm.openRoom(groupRoom());
    EXPECT_TRUE(vm.state().isLoading);
    EXPECT_TRUE(vm.state().messages.isEmpty());
    runTask(std::move(opening));

    const ChatRoomState &state = vm.state();
    EXPECT_FALSE(state.isLoading);
    ASSERT_TRUE(state.room);
    ASSERT_EQ(state.messages.size(), 50);
    EXPECT_EQ(state.messages.last().seq, 153);
    EXPECT_TRUE(state.hasMoreOlder);
    EXPECT_EQ(state.members.size(), 4);
    EXPECT_EQ(state.pins.size(), 1);
    const QStringList first = sentBelowZ();
    for (const char *line : {"GET rooms/%1/", "GET rooms/%1/messages/?limit=50",
                             "GET rooms/%1/pins/", "GET rooms/%1/draft/", "GET rooms/%1/members/"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(line).arg(groupRoom()))) << line;

    // 153 messages: two more full pages, then the last three, then nothing more is asked.
    server->resetCounters();
    for (int page = 0; page < 4; ++page)
        runTask(vm.loadOlderMessages());
    EXPECT_EQ(
        sentBelowZ().filter(QStringLiteral("/messages/")),
        (QStringList{
            QStringLiteral("GET rooms/%1/messages/?limit=50&before_seq=104").arg(groupRoom()),
            QStringLiteral("GET rooms/%1/messages/?limit=50&before_seq=54").arg(groupRoom()),
            QStringLiteral("GET rooms/%1/messages/?limit=50&before_seq=4").arg(groupRoom())}));
    EXPECT_EQ(vm.state().messages.size(), 153);
    EXPECT_EQ(vm.state().messages.first().seq, 1);
    EXPECT_FALSE(vm.state().hasMoreOlder);
    EXPECT_TRUE(waitUntil([&] { return vm.state().isSocketConnected; }));
}

TEST_F(ChatRoomViewModelTest, OlderPageThatOverlapsAddsOnlyUnseenMessagesInFront)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    // The server answers the older page with messages 60..110, of which 104..110 are shown.
    server->script(messagesPath(groupRoom()), {200, pageOf(groupRoom(), 60, 110)});
    runTask(vm.loadOlderMessages());
    const QList<ChatMessageModel> &messages = vm.state().messages;
    ASSERT_EQ(messages.size(), 50 + 44);
    EXPECT_EQ(messages.first().seq, 60);
    QSet<QString> ids;
    for (const ChatMessageModel &message : messages)
        ids.insert(message.id);
    EXPECT_EQ(ids.size(), messages.size());
    EXPECT_TRUE(vm.state().hasMoreOlder);
}

TEST_F(ChatRoomViewModelTest, RememberedRoomShowsAtOnceAndRefreshesOnlyRoomAndNewestPage)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    runTask(vm.openRoom(directRoom()));
    server->resetCounters();

    QCoro::Task<> back = vm.openRoom(groupRoom());
    EXPECT_FALSE(vm.state().isLoading);
    EXPECT_EQ(vm.state().messages.size(), 50);
    EXPECT_EQ(vm.state().members.size(), 4);
    EXPECT_EQ(vm.state().pins.size(), 1);
    runTask(std::move(back));
    const QStringList refresh = sentBelowZ();
    EXPECT_TRUE(refresh.contains(QStringLiteral("GET rooms/%1/").arg(groupRoom())));
    EXPECT_TRUE(
        refresh.contains(QStringLiteral("GET rooms/%1/messages/?limit=50").arg(groupRoom())));
    for (const char *extra : {"/pins/", "/draft/", "/members/"})
        EXPECT_TRUE(refresh.filter(QString::fromLatin1(extra)).isEmpty()) << extra;

    // The room shown, loaded and without error: the running load is shared, nothing is asked.
    server->resetCounters();
    runTask(vm.openRoom(groupRoom()));
    EXPECT_TRUE(sentBelowZ().filter(QStringLiteral("/messages/")).isEmpty());
}

TEST_F(ChatRoomViewModelTest, CachedRoomOpensAtOnceWithoutLoadingState)
{
    ChatRoomViewModel &vm = openReady(convoRoom());
    // A second window's view model: nothing remembered, the cache files written by the first.
    vm.dispose();
    room.reset();
    ChatRoomViewModel &fresh = makeRoom();
    QCoro::Task<> opening = fresh.openRoom(convoRoom());
    EXPECT_FALSE(fresh.state().isLoading);
    EXPECT_EQ(fresh.state().messages.size(), 40);
    runTask(std::move(opening));
    EXPECT_FALSE(fresh.state().error);
}

// A message deleted for everyone while the room was not on screen (no socket told of it) is
// dropped by the next load, whether the room opens from what this view model remembers or
// from the cache a second window's view model reads.
TEST_F(ChatRoomViewModelTest, AMessageDeletedForEveryoneMeanwhileLeavesTheRoomOnItsNextLoad)
{
    for (const bool remembered : {true, false}) {
        SCOPED_TRACE(remembered ? "remembered" : "cached");
        SetUp();
        ChatRoomViewModel &vm = openReady(groupRoom());
        const QString target = vm.state().messages.at(5).id;
        runTask(vm.openRoom(directRoom()));
        for (QJsonObject &message : store().messages[groupRoom()]) {
            if (message.value(QStringLiteral("id")).toString() != target)
                continue;
            message.insert(QStringLiteral("deleted_for_all_at"),
                           QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
            message.insert(QStringLiteral("body"), QString());
        }
        if (!remembered) {
            vm.dispose();
            room.reset();
            makeRoom();
        }
        runTask(room->openRoom(groupRoom()));
        const auto holds = [&](const QList<ChatMessageModel> &messages) {
            return std::any_of(messages.begin(), messages.end(),
                               [&](const ChatMessageModel &m) { return m.id == target; });
        };
        EXPECT_FALSE(holds(room->state().messages));
        EXPECT_EQ(room->state().messages.size(), 49);
        EXPECT_FALSE(
            holds(chatCache.loadMessages(groupRoom()).value_or(QList<ChatMessageModel>())));
        TearDown();
    }
}

// The forward dialog opens a room and sends into it at once: the message it shows while the
// room's file is read stays when the cached messages arrive, and settles there once.
TEST_F(ChatRoomViewModelTest, AMessageSentWhileTheRoomOpensStaysInIt)
{
    makeRoom();
    server->holds().hold(QStringLiteral("businesses/*/zozizoro/rooms/") + groupRoom() +
                         QStringLiteral("/messages"));
    QCoro::Task<> opening = room->openRoom(groupRoom());
    auto sending = room->sendText(QStringLiteral("sent at once"));
    const auto sentOnes = [&] {
        int count = 0;
        for (const ChatMessageModel &message : room->state().messages)
            count += message.body == QLatin1String("sent at once") ? 1 : 0;
        return count;
    };
    // The send and the newest page are both held: the room's seed is shown by then.
    ASSERT_TRUE(waitUntil([&] { return server->holds().heldRequests().size() == 2; }));
    EXPECT_EQ(sentOnes(), 1);
    EXPECT_TRUE(room->state().messages.last().isTemporary());
    server->holds().stopHolding();
    server->holds().releaseAll();
    runTask(std::move(opening));
    EXPECT_FALSE(runTask(std::move(sending)));
    EXPECT_EQ(sentOnes(), 1);
    EXPECT_FALSE(room->state().messages.last().isTemporary());
    EXPECT_EQ(room->state().messages.last().body, QStringLiteral("sent at once"));
}

TEST_F(ChatRoomViewModelTest, CatchesUpWithAfterSeqPagesUntilNothingNewerComes)
{
    makeRoom();
    // The newest page comes back stale (1..50) and the room claims seq 200: the view model
    // asks for what follows until a page brings nothing newer.
    store().rooms[groupRoom()].insert(QStringLiteral("last_seq"), 200);
    server->script(messagesPath(groupRoom()), {200, pageOf(groupRoom(), 1, 50)});
    server->resetCounters();
    runTask(room->openRoom(groupRoom()));
    const QStringList pages = sentBelowZ().filter(QStringLiteral("/messages/"));
    EXPECT_EQ(
        pages,
        (QStringList{
            QStringLiteral("GET rooms/%1/messages/?limit=50").arg(groupRoom()),
            QStringLiteral("GET rooms/%1/messages/?limit=50&after_seq=50").arg(groupRoom()),
            QStringLiteral("GET rooms/%1/messages/?limit=50&after_seq=100").arg(groupRoom()),
            QStringLiteral("GET rooms/%1/messages/?limit=50&after_seq=150").arg(groupRoom()),
            QStringLiteral("GET rooms/%1/messages/?limit=50&after_seq=153").arg(groupRoom())}));
    EXPECT_EQ(room->state().messages.size(), 153);
    EXPECT_EQ(room->state().messages.last().seq, 153);
}

TEST_F(ChatRoomViewModelTest, FirstLoadFailureShowsCacheOrError)
{
    struct Case
    {
        const char *name;
        bool cachedRoom;
    };
    for (const Case &row : {Case{"no cache: error", false}, Case{"cached room: no error", true}}) {
        SCOPED_TRACE(row.name);
        SetUp();
        makeRoom();
        if (row.cachedRoom) {
            ChatRoomModel cached;
            cached.id = groupRoom();
            cached.title = QStringLiteral("cached");
            chatCache.saveRoom(cached);
        }
        const QString roomPath = zPath(QStringLiteral("rooms/") + groupRoom());
        failNext(roomPath, 500);
        failNext(messagesPath(groupRoom()), 500);
        runTask(room->openRoom(groupRoom()));
        EXPECT_FALSE(room->state().isLoading);
        EXPECT_TRUE(room->state().messages.isEmpty());
        if (row.cachedRoom) {
            EXPECT_FALSE(room->state().error);
            ASSERT_TRUE(room->state().room);
            EXPECT_EQ(room->state().room->title, QStringLiteral("cached"));
        } else {
            ASSERT_TRUE(room->state().error);
            EXPECT_TRUE(room->state().error->startsWith(
                translations.translate(QStringLiteral("chat.errors.load_messages_failed")) +
                QStringLiteral(": ")));
        }
        TearDown();
    }
}

TEST_F(ChatRoomViewModelTest, AnswersForARoomLeftBehindAreDropped)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    // An older page and a draft answer of the group are on their way when the user moves on.
    holdNext(messagesPath(groupRoom()), 300);
    QCoro::Task<> older = vm.loadOlderMessages();
    vm.saveDraft(groupRoom(), QStringLiteral("hello"));
    holdNext(zPath(QStringLiteral("rooms/") + groupRoom() + QStringLiteral("/draft")), 300);
    clock->advance(ChatRoomViewModel::kDraftSaveDelay);
    runTask(vm.openRoom(directRoom()));
    runTask(std::move(older));
    settle(std::chrono::milliseconds(500));

    EXPECT_EQ(vm.state().roomId, directRoom());
    EXPECT_FALSE(vm.state().isLoadingOlder);
    EXPECT_EQ(vm.state().messages.size(), 50);
    for (const ChatMessageModel &message : vm.state().messages)
        EXPECT_EQ(message.roomId, directRoom());
    EXPECT_FALSE(vm.state().serverDraft);
    // The draft still reached the server.
    EXPECT_EQ(store().drafts.value(groupRoom()).value(QStringLiteral("body")).toString(),
              QStringLiteral("hello"));
}

TEST_F(ChatRoomViewModelTest, DraftIsKeptLocallyAtOnceAndSavedOnceAfterTheLastKeystroke)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const QString draftPath =
        zPath(QStringLiteral("rooms/") + groupRoom() + QStringLiteral("/draft"));
    vm.saveDraft(groupRoom(), QStringLiteral("he"));
    EXPECT_EQ(vm.draftFor(groupRoom()), QStringLiteral("he"));
    clock->advance(std::chrono::milliseconds(400));
    vm.saveDraft(groupRoom(), QStringLiteral("hello"));
    clock->advance(std::chrono::milliseconds(699));
    settle();
    EXPECT_EQ(server->callCount(draftPath), 0);
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(waitUntil([&] { return vm.state().serverDraft.has_value(); }));
    EXPECT_EQ(server->callCount(draftPath), 1);
    EXPECT_EQ(vm.state().serverDraft->body, QStringLiteral("hello"));
    EXPECT_EQ(vm.draftsCacheKey(),
              QStringLiteral("chat_drafts_") + ownId() + QLatin1Char('_') + own());
}

TEST_F(ChatRoomViewModelTest, DraftTypedOfflineReachesTheServerWhenItsRoomOpens)
{
    makeRoom();
    // The convo's server draft differs from the one kept locally while offline.
    cache.saveResource(room->draftsCacheKey(), {{convoRoom(), QStringLiteral("offline text")}});
    runTask(room->openRoom(convoRoom()));
    EXPECT_EQ(room->draftFor(convoRoom()), QStringLiteral("offline text"));
    clock->advance(ChatRoomViewModel::kDraftSaveDelay);
    EXPECT_TRUE(waitUntil([&] {
        return store().drafts.value(convoRoom()).value(QStringLiteral("body")).toString() ==
               QStringLiteral("offline text");
    }));
}

TEST_F(ChatRoomViewModelTest, ReadMarksFollowVisibilityAndFocus)
{
    ChatRoomViewModel &vm = makeRoom();
    const QString readPath =
        zPath(QStringLiteral("rooms/") + groupRoom() + QStringLiteral("/read"));
    vm.setActive(false);
    runTask(vm.openRoom(groupRoom()));
    ASSERT_TRUE(waitUntil([&] { return vm.state().isSocketConnected; }));
    settle();
    EXPECT_EQ(server->callCount(readPath), 0);

    // A message while the window is in the background: no read mark, one more unread.
    const auto unread = [&] {
        for (const ChatRoomModel &row : inbox->state().rooms)
            if (row.id == groupRoom())
                return row.membership ? row.membership->unreadCount : -1;
        return qint64(-1);
    };
    const qint64 before = unread();
    store().generateMessages(groupRoom(), 1);
    server->chatSockets().messageAdded(groupRoom(), store().messages.value(groupRoom()).last());
    ASSERT_TRUE(waitUntil([&] { return vm.state().messages.last().seq == 154; }));
    EXPECT_EQ(unread(), before + 1);
    settle();
    EXPECT_EQ(server->callCount(readPath), 0);

    // Focus comes back: the newest message is marked read, on the server and on the socket.
    server->chatSockets().resetLog();
    vm.setActive(true);
    ASSERT_TRUE(waitUntil([&] { return server->callCount(readPath) == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !server->chatSockets().commands().isEmpty(); }));
    EXPECT_EQ(server->chatSockets().commands().first(),
              (QJsonObject{{QStringLiteral("type"), QStringLiteral("read.mark")},
                           {QStringLiteral("seq"), 154}}));
}

// A busy room asks for a read mark with every batch of messages: while one is on its way,
// only the newest seq asked for meanwhile follows it, on the server and on the socket.
TEST_F(ChatRoomViewModelTest, ReadMarksAskedForWhileOneIsOnItsWayEndInTheNewestOnly)
{
    ChatRoomViewModel &vm = makeRoom();
    const QString readPath =
        zPath(QStringLiteral("rooms/") + groupRoom() + QStringLiteral("/read"));
    runTask(vm.openRoom(groupRoom()));
    ASSERT_TRUE(waitUntil([&] { return vm.state().isSocketConnected; }));
    settle();
    const int marks = server->callCount(readPath);
    server->chatSockets().resetLog();
    server->holds().hold(QStringLiteral("businesses/*/zozizoro/rooms/") + groupRoom() +
                         QStringLiteral("/read"));
    for (const qint64 seq : {150, 152, 151, 153})
        vm.markRead(seq);
    ASSERT_TRUE(waitUntil([&] { return !server->holds().heldRequests().isEmpty(); }));
    settle();
    EXPECT_EQ(server->holds().heldRequests().size(), 1);
    server->holds().stopHolding();
    server->holds().releaseAll();
    ASSERT_TRUE(waitUntil([&] { return server->chatSockets().commands().size() == 2; }));
    settle();
    EXPECT_EQ(server->callCount(readPath), marks + 2);
    QList<qint64> marked;
    for (const QJsonObject &command : server->chatSockets().commands())
        marked.append(qint64(command.value(QStringLiteral("seq")).toDouble()));
    EXPECT_EQ(marked, (QList<qint64>{150, 153}));
}

TEST_F(ChatRoomViewModelTest, WorkspaceSwitchForgetsRememberedRoomsButTheFirstWorkspaceDoesNot)
{
    shell.current.reset();
    ChatRoomViewModel &vm = makeRoom();
    runTask(vm.openRoom(groupRoom()));
    // From no workspace to one: nothing is reset.
    shell.switchTo(own());
    EXPECT_EQ(vm.state().roomId, groupRoom());

    runTask(vm.openRoom(directRoom()));
    shell.switchTo(QStringLiteral("other-workspace"));
    EXPECT_TRUE(vm.state().roomId.isEmpty());
    shell.switchTo(own());
    // The group is no longer remembered: only its cached messages show, without its members
    // and pins.
    QCoro::Task<> reopen = vm.openRoom(groupRoom());
    EXPECT_FALSE(vm.state().messages.isEmpty());
    EXPECT_TRUE(vm.state().members.isEmpty());
    EXPECT_TRUE(vm.state().pins.isEmpty());
    runTask(std::move(reopen));
}

// Forgetting (a sign-out, another workspace) drops the rooms seen so far; a draft save still
// waiting goes out only for the user who typed it, to the workspace it was typed in: a
// sign-out keeps it from the server, a move to another workspace does not lose it.
TEST_F(ChatRoomViewModelTest, AForgettingResetDropsRememberedRoomsAndOnlyTheLeavingUsersDraftSaves)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    runTask(vm.openRoom(directRoom()));
    vm.saveDraft(directRoom(), QStringLiteral("not for the next user"));
    const QString draftPath =
        zPath(QStringLiteral("rooms/") + directRoom() + QStringLiteral("/draft"));
    server->resetCounters();
    runTask(vm.reset(false));
    const QString user = std::exchange(shell.userId, QString());
    clock->advance(ChatRoomViewModel::kDraftSaveDelay);
    settle();
    EXPECT_EQ(server->callCount(draftPath), 0) << "signed out";
    shell.userId = user;

    QCoro::Task<> reopen = vm.openRoom(groupRoom());
    EXPECT_TRUE(vm.state().members.isEmpty());
    EXPECT_TRUE(vm.state().pins.isEmpty());
    EXPECT_FALSE(vm.state().serverDraft);
    runTask(std::move(reopen));

    runTask(vm.openRoom(directRoom()));
    vm.saveDraft(directRoom(), QStringLiteral("typed just before the move"));
    server->resetCounters();
    runTask(vm.reset(false));
    clock->advance(ChatRoomViewModel::kDraftSaveDelay);
    settle();
    EXPECT_EQ(server->callCount(draftPath), 1) << "the same user in another workspace";
}

TEST_F(ChatRoomViewModelTest, InboxRowFollowsLastMessagesAndPeerReads)
{
    readyInbox();
    const auto row = [&] {
        for (const ChatRoomModel &entry : inbox->state().rooms)
            if (entry.id == directRoom())
                return entry;
        return ChatRoomModel();
    };
    const ChatRoomModel start = row();
    ASSERT_EQ(start.lastSeq, 120);
    const QDateTime at = QDateTime::currentDateTimeUtc();

    // An older message never replaces a newer preview.
    inbox->applyLastMessage(100, QStringLiteral("old"), directRoom(), std::nullopt, at);
    EXPECT_EQ(row(), start);
    // A delivered newer one raises the peer's read position to it.
    inbox->applyLastMessage(121, QStringLiteral("new"), directRoom(), std::nullopt, at,
                            ChatMessageStatusModel::delivered, true);
    EXPECT_EQ(row().lastSeq, 121);
    EXPECT_EQ(row().lastMessagePreview, QStringLiteral("new"));
    EXPECT_EQ(row().peerLastReadSeq, 121);
    EXPECT_EQ(row().membership->unreadCount, start.membership->unreadCount + 1);

    // A lower peer read position changes nothing and writes nothing.
    const ChatInboxState before = inbox->state();
    inbox->applyPeerReadSeq(50, directRoom());
    EXPECT_EQ(inbox->state(), before);
    inbox->applyPeerReadSeq(130, directRoom());
    EXPECT_EQ(row().peerLastReadSeq, 130);

    // A room the list does not hold makes the list load again.
    server->resetCounters();
    inbox->applyLastMessage(1, QStringLiteral("x"), QStringLiteral("unknown-room"), std::nullopt,
                            at);
    EXPECT_TRUE(waitUntil([&] { return roomListReads() == 1; }));
}

} // namespace
} // namespace vesk::test
