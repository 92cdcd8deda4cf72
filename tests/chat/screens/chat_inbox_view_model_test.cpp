#include "chat/screens/chat_inbox_fixture.h"

#include <QJsonArray>

#include <optional>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

QString member()
{
    return QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
}

// Keeps the order of the rooms, so tests can check a row's position as well as its presence.
QStringList ids(const QList<ChatRoomModel> &rooms)
{
    QStringList list;
    for (const ChatRoomModel &entry : rooms)
        list.append(entry.id);
    return list;
}

TEST_F(ChatInboxTest, ShowsTheCacheAtOnceAndLoadsSilentlyElseShowsLoading)
{
    // Nothing cached: loading until the first load ends.
    ChatInboxViewModel &first = makeInbox();
    // Read before any event has run, so this is the state the view model starts with, not one a
    // reply brought.
    EXPECT_TRUE(first.state().isLoading);
    EXPECT_TRUE(first.state().rooms.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !first.state().isLoading; }));
    EXPECT_EQ(first.state().rooms.size(), 6);
    EXPECT_EQ(first.state().workspaceId, own());
    settle();

    // The list it cached shows at once, and the refresh never shows loading.
    store().roomOrder[own()].removeLast();
    // The server now lists five rooms while the cache still holds six, so the count tells which of
    // the two is on show.
    ChatInboxViewModel &second = makeInbox();
    EXPECT_FALSE(second.state().isLoading);
    EXPECT_EQ(second.state().rooms.size(), 6);
    // Remembers a loading state that came and went between two checks; looking at the end alone
    // would miss it.
    bool everLoading = false;
    QObject::connect(&second, &ChatInboxViewModel::stateChanged,
                     [&] { everLoading = everLoading || second.state().isLoading; });
    ASSERT_TRUE(waitUntil([&] { return second.state().rooms.size() == 5; }));
    EXPECT_FALSE(everLoading);
}

// A list only on the disk (a new start) is read off the GUI thread: the inbox shows loading
// at first, then the cached list while the server has not answered yet.
TEST_F(ChatInboxTest, AListOnlyOnTheDiskIsReadOffTheThreadAndShownBeforeTheServerAnswers)
{
    readyInbox();
    ASSERT_TRUE(cache.writer().flushBlocking());
    chatCache.clear();
    server->holds().hold(QStringLiteral("businesses/*/zozizoro/rooms"));

    ChatInboxViewModel &reopened = makeInbox();
    EXPECT_TRUE(reopened.state().isLoading);
    EXPECT_TRUE(reopened.state().rooms.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return reopened.state().rooms.size() == 6; }));
    EXPECT_FALSE(reopened.state().isLoading);
    // The server's list, asked for once the cached one shows, is still held.
    EXPECT_TRUE(waitUntil([&] { return !server->holds().heldRequests().isEmpty(); }));

    server->holds().stopHolding();
    server->holds().releaseAll();
    settle();
}

TEST_F(ChatInboxTest, ARoomNoticeMovesTheRefreshedRowToTheEndAndANoticeWithoutRoomReloads)
{
    ChatInboxViewModel &inbox = readyInbox();
    // The group room must not be last already, or the wait for it to move there would be over
    // before anything happened.
    ASSERT_NE(ids(inbox.state().rooms).last(), groupRoom());
    // Message numbers in this room run from 1 without gaps, so with n messages stored the next one
    // gets n + 1.
    const qint64 before = store().messages.value(groupRoom()).size();
    // The message goes through the repository, not the inbox, so the row can only change by way of
    // the socket notice.
    runTask(messages->sendMessage(groupRoom(), QStringLiteral("hello")));
    ASSERT_TRUE(waitUntil([&] { return inbox.state().rooms.last().id == groupRoom(); }));
    EXPECT_EQ(inbox.state().rooms.last().lastSeq, before + 1);
    EXPECT_EQ(inbox.state().rooms.size(), 6);
    // The cache has to follow the move too: it is what the next start shows first.
    EXPECT_EQ(ids(*chatCache.loadRooms(own())), ids(inbox.state().rooms));

    const int reads = roomListReads();
    // This notice names no room, so there is no single row to read and the whole list is read
    // instead.
    server->chatSockets().publishToInbox({{"type", "folders.changed"}});
    EXPECT_TRUE(waitUntil([&] { return roomListReads() == reads + 1; }));
}

// A busy room sends a notice with every message and read mark: while its row is being read,
// more notices make one more read, not one each.
TEST_F(ChatInboxTest, NoticesWhileARoomIsReadMakeOneMoreRead)
{
    readyInbox();
    const int reads = roomReads(groupRoom());
    // Stops the read of the room's row at the server, so that the notices below arrive while it is
    // still out.
    server->holds().hold(QStringLiteral("businesses/*/zozizoro/rooms/") + groupRoom());
    for (int i = 0; i < 5; ++i)
        server->chatSockets().publishToInbox({{"type", "room.read"}, {"room_id", groupRoom()}});
    ASSERT_TRUE(waitUntil([&] { return !server->holds().heldRequests().isEmpty(); }));
    // Gives reads beyond the first time to reach the server, where they would be held as well and
    // counted.
    settle();
    EXPECT_EQ(server->holds().heldRequests().size(), 1);
    // Holding ends before the release; otherwise the follow-up read would be caught by the same
    // rule and never answered.
    server->holds().stopHolding();
    server->holds().releaseAll();
    // Five notices cost two reads: the one that was held, and one more after it for the four that
    // came meanwhile.
    EXPECT_TRUE(waitUntil([&] { return roomReads(groupRoom()) == reads + 2; }));
    settle();
    // Checked again after a pause, because a third read would come only after the wait above was
    // satisfied.
    EXPECT_EQ(roomReads(groupRoom()), reads + 2);
}

// Notices without a room read the whole list: while one read is out, more of them make one
// more read, not one each.
TEST_F(ChatInboxTest, NoticesWithoutARoomWhileTheListIsReadMakeOneMoreRead)
{
    readyInbox();
    const int reads = roomListReads();
    server->holds().hold(QStringLiteral("businesses/*/zozizoro/rooms"));
    for (int i = 0; i < 5; ++i)
        server->chatSockets().publishToInbox({{"type", "folders.changed"}});
    ASSERT_TRUE(waitUntil([&] { return !server->holds().heldRequests().isEmpty(); }));
    settle();
    EXPECT_EQ(server->holds().heldRequests().size(), 1);
    server->holds().stopHolding();
    server->holds().releaseAll();
    EXPECT_TRUE(waitUntil([&] { return roomListReads() == reads + 2; }));
    settle();
    EXPECT_EQ(roomListReads(), reads + 2);
}

// A list such a notice asked for that answers after a load begun later is older than what the
// load showed, and is dropped.
TEST_F(ChatInboxTest, AListANoticeAskedForThatAnswersAfterALaterLoadIsDropped)
{
    ChatInboxViewModel &inbox = readyInbox();
    const int reads = roomListReads();
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/"),
                   {200, R"({"rooms":[{"id":"late","title":"late"}]})", 400});
    server->chatSockets().publishToInbox({{"type", "folders.changed"}});
    ASSERT_TRUE(waitUntil([&] { return roomListReads() == reads + 1; }));
    runTask(inbox.loadRooms(true, false, true));
    const QStringList loaded = ids(inbox.state().rooms);
    ASSERT_FALSE(loaded.contains(QStringLiteral("late")));
    settle(600ms);
    EXPECT_EQ(ids(inbox.state().rooms), loaded);
}

TEST_F(ChatInboxTest, NoticesAboutARoomBeingLeftAreIgnoredFor10Seconds)
{
    ChatInboxViewModel &inbox = readyInbox();
    const QString channel = QString::fromLatin1(dev::ChatStore::kChannelRoomId);
    runTask(inbox.leaveRoom(channel, false));
    EXPECT_FALSE(ids(inbox.state().rooms).contains(channel));
    const int reads = roomReads(channel);
    server->chatSockets().publishToInbox({{"type", "room.updated"}, {"room_id", channel}});
    settle();
    EXPECT_EQ(roomReads(channel), reads);

    // Ten seconds exactly is already past the limit: the same notice that was ignored before now
    // causes a read.
    clock->advance(10s);
    server->chatSockets().publishToInbox({{"type", "room.updated"}, {"room_id", channel}});
    EXPECT_TRUE(waitUntil([&] { return roomReads(channel) == reads + 1; }));
}

TEST_F(ChatInboxTest, ALoadOvertakenByAWorkspaceSwitchIsDropped)
{
    // The reply takes 400 ms. The switch comes after about 50 ms, while it is on its way, and the
    // 600 ms pause further down outlasts it, so a late list would have had its chance to show.
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/"),
                   {200, R"({"rooms":[{"id":"late","title":"late"}]})", 400});
    ChatInboxViewModel &inbox = makeInbox();
    settle(50ms);
    shell.switchTo(member());
    ASSERT_TRUE(waitUntil([&] { return inbox.state().workspaceId == member(); }));
    settle(600ms);
    EXPECT_EQ(inbox.state().workspaceId, member());
    EXPECT_FALSE(ids(inbox.state().rooms).contains(QStringLiteral("late")));
    // The dropped load must not leave the loading sign standing for the new workspace.
    EXPECT_FALSE(inbox.state().isLoading);
}

TEST_F(ChatInboxTest, FocusAndResumeReloadAtMostOnceIn30Seconds)
{
    readyInbox();
    const int reads = roomListReads();
    // The first load does not count towards the limit: this focus reloads although the clock has
    // not moved since. At 10 s both signals are ignored, and at 30 s, counted from this reload,
    // the next focus reloads again.
    Q_EMIT shell.windowFocused();
    clock->advance(10s);
    Q_EMIT shell.appResumed();
    Q_EMIT shell.windowFocused();
    settle();
    EXPECT_EQ(roomListReads(), reads + 1);
    clock->advance(20s);
    Q_EMIT shell.windowFocused();
    EXPECT_TRUE(waitUntil([&] { return roomListReads() == reads + 2; }));
}

TEST_F(ChatInboxTest, AForcedLoadWhileOneRunsSharesIt)
{
    // The delay of 300 ms keeps the view model's own first load out while the forced one is asked
    // for.
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/"),
                   {200, R"({"rooms":[]})", 300});
    ChatInboxViewModel &inbox = makeInbox();
    runTask(inbox.loadRooms(true, true, true));
    EXPECT_EQ(roomListReads(), 1);
}

// Two more rooms of the website project besides its own: which one is deleted on the server
// and which only hidden.
TEST_F(ChatInboxTest, DuplicateProjectRoomsAreDeletedOnlyWhenProvablyTheUsersEmptyCopies)
{
    const QString website = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
    const QString user = QString::fromLatin1(dev::WorkspaceStore::kDemoUserId);
    // Each room is put in front of the list, so all three duplicates come before the project's own
    // room and being first cannot be what decides which one stays.
    const auto addRoom = [&](const char *id, QJsonObject fields) {
        fields.insert(QStringLiteral("id"), QString::fromLatin1(id));
        fields.insert(QStringLiteral("business_id"), own());
        fields.insert(QStringLiteral("type"), QStringLiteral("group"));
        fields.insert(QStringLiteral("created_at"), QStringLiteral("2024-04-01T09:00:00Z"));
        store().rooms.insert(QString::fromLatin1(id), fields);
        store().roomOrder[own()].prepend(QString::fromLatin1(id));
    };
    // The three differ in one point each. The first names the project and was created by the user,
    // so it is deleted. The second is tied to the project by its title alone and the third was
    // created by someone else, so both are only hidden.
    addRoom("mine-explicit", {{"project_id", website}, {"title", "x"}, {"created_by", user}});
    addRoom("mine-by-title",
            {{"title", "گفت\u200cوگوی پروژه: وب‌سایت"}, {"created_by", user}});
    addRoom("theirs-explicit", {{"project_id", website},
                                {"title", "y"},
                                {"created_by", QString::fromLatin1(dev::WorkspaceStore::kRezaId)}});

    ChatInboxViewModel &inbox = makeInbox();
    ASSERT_TRUE(waitUntil([&] { return !inbox.state().isLoading; }));
    settle();
    const QStringList shown = ids(inbox.state().rooms);
    EXPECT_EQ(shown.first(), QString::fromLatin1(dev::ChatStore::kProjectRoomId));
    EXPECT_EQ(shown.size(), 6);
    QStringList deleted;
    for (const dev::LoggedRequest &request : server->requests())
        if (request.method == QLatin1String("DELETE")) {
            // The path ends in a slash, so its last section is empty and the room id is the one
            // before it: ".../rooms/mine-explicit/" gives "mine-explicit".
            deleted.append(request.path.section(QLatin1Char('/'), -2, -2));
            EXPECT_TRUE(QJsonDocument::fromJson(request.body)["for_all"].toBool());
        }
    EXPECT_EQ(deleted, QStringList{QStringLiteral("mine-explicit")});
}

// A list read while a duplicate's deletion was on its way, answered after the deletion, still
// names the duplicate: it is hidden, not deleted a second time.
TEST_F(ChatInboxTest, AListReadBeforeADuplicatesDeletionDoesNotDeleteItAgain)
{
    const QString duplicate = QStringLiteral("mine-explicit");
    QJsonObject fields{{"id", duplicate},
                       {"business_id", own()},
                       {"type", "group"},
                       {"created_at", "2024-04-01T09:00:00Z"},
                       {"project_id", QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId)},
                       {"title", "x"},
                       {"created_by", QString::fromLatin1(dev::WorkspaceStore::kDemoUserId)}};
    store().rooms.insert(duplicate, fields);
    store().roomOrder[own()].prepend(duplicate);
    const auto deletes = [&] {
        int count = 0;
        for (const dev::LoggedRequest &request : server->requests())
            count += request.method == QLatin1String("DELETE") ? 1 : 0;
        return count;
    };

    // The pattern ends in the duplicate's id, so the list still comes through while the deletion
    // that follows from it waits at the server.
    server->holds().hold(QStringLiteral("businesses/*/zozizoro/rooms/") + duplicate);
    ChatInboxViewModel &inbox = makeInbox();
    ASSERT_TRUE(waitUntil([&] { return !server->holds().heldRequests().isEmpty(); }));
    const int reads = roomListReads();
    // The lists read from now on are made as they arrive, with the duplicate still there, and
    // answered late.
    dev::ScriptedReply late;
    late.passThrough = true;
    late.delayMs = 400;
    // Stays in force for any number of list reads until clearScripts().
    late.times = -1;
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/"),
                   late);
    // A forced load joins one still on its way (a slow build may have one out); the loads are
    // asked for until one reads the list anew, and the last one asked for ends with it.
    std::optional<QCoro::Task<>> reload;
    ASSERT_TRUE(waitUntil([&] {
        if (roomListReads() > reads)
            return true;
        reload.emplace(inbox.loadRooms(true, true, true));
        return false;
    }));
    // By now a list that names the duplicate has been read and waits out its 400 ms. Released
    // here, the deletion can finish before that list arrives.
    server->holds().stopHolding();
    server->holds().releaseAll();
    runTask(std::move(*reload));
    server->clearScripts();
    settle();
    EXPECT_EQ(deletes(), 1);
    EXPECT_FALSE(ids(inbox.state().rooms).contains(duplicate));
}

TEST_F(ChatInboxTest, NothingIsPublishedAfterDispose)
{
    ChatInboxViewModel &inbox = makeInbox();
    int changes = 0;
    QObject::connect(&inbox, &ChatInboxViewModel::stateChanged, [&] { ++changes; });
    // Disposed while the first load is still out, so its reply is one more thing that must change
    // nothing.
    inbox.dispose();
    Q_EMIT shell.windowFocused();
    shell.switchTo(member());
    // The task has to end as well: a load asked for after dispose() returns instead of leaving its
    // caller waiting.
    runTask(inbox.loadRooms(true));
    runTask(messages->sendMessage(groupRoom(), QStringLiteral("hello")));
    settle(300ms);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(inbox.state().rooms.isEmpty());
}

TEST_F(ChatInboxTest, CreateAndAddMembersSendNothingThatIsNotNeeded)
{
    ChatInboxViewModel &inbox = readyInbox();
    server->resetCounters();
    CreateChatRoomRequest request;
    // The spaces around the id are deliberate: the request must still be matched with the
    // project's existing room.
    request.projectId =
        QStringLiteral(" %1 ").arg(QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId));
    const auto existing = runTask(inbox.createRoom(request));
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->id, QString::fromLatin1(dev::ChatStore::kProjectRoomId));
    runTask(inbox.addMembers(groupRoom(), {QString::fromLatin1(dev::WorkspaceStore::kRezaId)}));
    // The log was emptied before both calls. Creating sent nothing, since the project has its
    // room, and adding read the members and stopped there, since the person is one already.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("GET businesses/") + own() +
                                  QStringLiteral("/zozizoro/rooms/") + groupRoom() +
                                  QStringLiteral("/members/")});
}

} // namespace
