/*
 * Drives the chat sidebar's state and its list model over a ready inbox, a scripted server and the
 * store behind it. The fixture builds the sidebar from shared services and records the toasts,
 * room selections and room resets it asks for. Each test acts through the state's methods, runs
 * the coroutine ones to their end with runTask, then compares those records with the inbox, the
 * store and the saved settings. Where the shell's data is changed by hand, its signal must be
 * emitted too, or the sidebar has nothing to react to. Model tests attach a model to the same
 * state and count its signals, to tell a change in place from a new list.
 */
#include "chat/screens/chat_inbox_fixture.h"
#include "chat/screens/chat_room_texts.h"
#include "chat/screens/chat_selected_room.h"
#include "chat/screens/sidebar/chat_sidebar_model.h"
#include "chat/screens/sidebar/chat_sidebar_state.h"
#include "chat_sidebar_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

QString nima()
{
    return QString::fromLatin1(dev::WorkspaceStore::kNimaId);
}

// The sidebar over the inbox view model and the stand-in; the toasts it asks for and the room
// view resets are recorded.
class ChatSidebarStateTest : public ChatInboxTest
{
protected:
    void TearDown() override
    {
        // The sidebar was built on the inbox and the shell, so it has to be gone before the base
        // class takes its own part down.
        sidebar.reset();
        ChatInboxTest::TearDown();
    }

    // Sets the member list afresh and replaces any sidebar built before, so a reference from an
    // earlier call dangles after the next one. The counters and recorded lists are not cleared and
    // go on over both sidebars.
    ChatSidebarState &makeSidebar()
    {
        ChatInboxViewModel &ready = readyInbox();
        WorkspaceMember nimaMember;
        nimaMember.id = QStringLiteral("membership-of-nima");
        nimaMember.userId = nima();
        nimaMember.name = QStringLiteral("Nima Sadeghi");
        nimaMember.identifier = QStringLiteral("nima@example.com");
        WorkspaceMember me;
        me.id = QStringLiteral("membership-of-me");
        // This member also has "Nima" in the name and matches the search; only the user id, equal
        // to the shell's, tells that it is the signed-in user.
        me.userId = shell.userId;
        me.name = QStringLiteral("Nima the user");
        members = {me, nimaMember};
        ChatSidebarServices services{ready, shell, storage, translations, selectedRoom, category};
        // The coroutine never suspends, so the list is ready as soon as the call returns. It reads
        // the members at that moment, not when the sidebar is built.
        services.loadMembers = [this](QString) -> QCoro::Task<QList<WorkspaceMember>> {
            ++memberLoads;
            co_return members;
        };
        services.resetRoom = [this] { ++resets; };
        sidebar = std::make_unique<ChatSidebarState>(services);
        // No context object is given, so the connection lasts as long as the sender, the sidebar
        // itself. The error flag is folded into the text: a failed "x" is recorded as "error: x".
        QObject::connect(sidebar.get(), &ChatSidebarState::toastRequested,
                         [this](const QString &text, bool error) {
                             toasts.append((error ? QStringLiteral("error: ") : QString()) + text);
                         });
        QObject::connect(sidebar.get(), &ChatSidebarState::roomSelected,
                         [this](const ChatRoomModel &room) { selected.append(room.id); });
        return *sidebar;
    }

    // Scripted answers are set for this path, so it must match the sidebar's request to the
    // closing slash: room "r" gives "businesses/<own>/zozizoro/rooms/r/".
    QString roomPath(const QString &room) const
    {
        return QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/") + room +
               QLatin1Char('/');
    }

    // Expected texts come from the same translations object the sidebar was given, so they follow
    // a locale switch made during a test.
    QString tr(const char *key) const { return translations.translate(QString::fromLatin1(key)); }

    ChatSelectedRoom selectedRoom;
    ChatFilterCategoryHolder category;
    QList<WorkspaceMember> members;
    int memberLoads = 0;
    int resets = 0;
    QStringList toasts;
    QStringList selected;
    // Declared after the holders it is built on, so that even without TearDown it would be
    // destroyed before them.
    std::unique_ptr<ChatSidebarState> sidebar;
};

TEST_F(ChatSidebarStateTest, APersonFoundBySearchGetsADirectRoomOnceAndIsFocused)
{
    ChatSidebarState &state = makeSidebar();
    // The spaces around the word must not keep it from matching.
    state.setSearchText(QStringLiteral("  nima "));
    const QString placeholderId = QStringLiteral("pending-direct-") + nima();
    // The row appears only once the members have been loaded, hence the polling. It must be an
    // ASSERT, because the entry is dereferenced further down.
    ASSERT_TRUE(waitUntil([&] { return state.entry(placeholderId).has_value(); }));
    // The signed-in user matches too but is never offered.
    EXPECT_EQ(ids(state.entries()), QStringList{placeholderId});
    EXPECT_EQ(memberLoads, 1);

    // The store's rooms are counted before and after, so the check does not depend on how many it
    // starts with.
    const qsizetype roomsBefore = store().roomOrder.value(own()).size();
    runTask(state.tapRow(*state.entry(placeholderId)));
    ASSERT_EQ(store().roomOrder.value(own()).size(), roomsBefore + 1);
    // The store puts a new room at the front of the order, which is how its id is found here.
    const QString created = store().roomOrder.value(own()).first();
    EXPECT_EQ(selected, QStringList{created});
    EXPECT_EQ(inbox->state().selectedRoomId, created);
    EXPECT_EQ(state.focusedPeerId(), nima());
    EXPECT_TRUE(state.searchQuery().isEmpty());
    ASSERT_TRUE(selectedRoom.room());
    EXPECT_EQ(selectedRoom.room()->id, created);

    // The person's direct room is found the next time: no second room.
    ChatRoomModel again;
    // Only the placeholder id and the type are set, as in a row kept from before the room existed.
    // That is enough to reach the created room.
    again.id = placeholderId;
    again.type = ChatRoomTypeModel::direct;
    runTask(state.tapRow(again));
    EXPECT_EQ(store().roomOrder.value(own()).size(), roomsBefore + 1);
    EXPECT_EQ(selected.last(), created);

    // Leaving the focus also empties the selected-room holder, not just the focused person.
    state.leavePersonFocus();
    EXPECT_FALSE(state.focusedPeerId());
    EXPECT_FALSE(selectedRoom.room());
}

TEST_F(ChatSidebarStateTest, APersonTileFocusesWithoutARoomAndASwitchDropsTheFocus)
{
    ChatSidebarState &state = makeSidebar();
    state.setSearchText(QStringLiteral("nima"));
    const QString placeholderId = QStringLiteral("pending-direct-") + nima();
    ASSERT_TRUE(waitUntil([&] { return state.entry(placeholderId).has_value(); }));
    state.toggleCollapsed();
    ASSERT_TRUE(state.isCollapsed());
    // The compact panel keeps the search.
    EXPECT_EQ(ids(state.entries()), QStringList{placeholderId});

    const qsizetype rooms = store().roomOrder.value(own()).size();
    // Unlike tapRow, which creates and selects a direct room, a tile only narrows the list to the
    // person. It also opens the collapsed panel and clears the search.
    runTask(state.tapTile(*state.entry(placeholderId)));
    EXPECT_EQ(state.focusedPeerId(), nima());
    EXPECT_FALSE(state.isCollapsed());
    EXPECT_TRUE(state.searchQuery().isEmpty());
    EXPECT_EQ(store().roomOrder.value(own()).size(), rooms);
    // No room shared with that person: an empty focus.
    EXPECT_TRUE(state.entries().isEmpty());
    EXPECT_TRUE(selected.isEmpty());

    // The panel was collapsed before the tile was tapped, yet it stays open when the switch drops
    // the focus.
    shell.switchTo(QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId));
    EXPECT_FALSE(state.focusedPeerId());
    EXPECT_FALSE(state.isCollapsed());
}

// The same room is removed three times against three answers: a 500, a 200 that denies the
// deletion, and at last the store's own. Only the third may change the list, the store or the open
// room.
TEST_F(ChatSidebarStateTest, DeleteAndLeaveReportSuccessOnlyOnceTheServerAgreed)
{
    ChatSidebarState &state = makeSidebar();
    const QString direct = QString::fromLatin1(dev::ChatStore::kDirectRoomId);
    const QString channel = QString::fromLatin1(dev::ChatStore::kChannelRoomId);
    inbox->selectRoomId(direct);
    // The copy is taken while the room is listed and serves all three attempts, so none depends on
    // the entry still being there.
    const ChatRoomModel directRoom = *state.entry(direct);

    // Refused: the mapped error, the room stays listed and open.
    server->script(roomPath(direct),
                   {500, R"({"detail":"nope"})", 0, false, "application/json", 1});
    runTask(state.removeRoom(directRoom));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith(QStringLiteral("error: ")))
        << toasts.first().toStdString();
    // The prefix alone would also fit the success text flagged as an error; this rules that out.
    EXPECT_NE(toasts.first(), QStringLiteral("error: ") + tr("chat.chat_deleted"));
    EXPECT_TRUE(state.entry(direct));
    EXPECT_EQ(inbox->state().selectedRoomId, direct);
    EXPECT_EQ(resets, 0);

    // An answer that does not confirm it is a refusal as well.
    server->script(roomPath(direct),
                   {200, R"({"deleted":false})", 0, false, "application/json", 1});
    runTask(state.removeRoom(directRoom));
    // The status was 200, so it is the "deleted" flag in the body that decides, with a message of
    // its own.
    EXPECT_EQ(toasts.last(), QStringLiteral("error: ") + tr("chat.errors.leave_room_failed"));
    EXPECT_TRUE(state.entry(direct));

    // Agreed: deleted for everyone, the open room reset.
    runTask(state.removeRoom(directRoom));
    EXPECT_EQ(toasts.last(), tr("chat.chat_deleted"));
    EXPECT_FALSE(state.entry(direct));
    EXPECT_FALSE(store().rooms.contains(direct));
    EXPECT_EQ(resets, 1);

    // Leaving a room that is not open leaves the open one alone.
    inbox->selectRoomId(QString::fromLatin1(dev::ChatStore::kGroupRoomId));
    runTask(state.removeRoom(*state.entry(channel)));
    EXPECT_EQ(toasts.last(), tr("chat.chat_left"));
    // Leaving takes only the user out: the channel stays in the store, whereas the direct room
    // above was erased from it.
    EXPECT_TRUE(store().rooms.contains(channel));
    EXPECT_EQ(inbox->state().selectedRoomId, QString::fromLatin1(dev::ChatStore::kGroupRoomId));
    EXPECT_EQ(resets, 1);
}

TEST_F(ChatSidebarStateTest, LeavingAProjectPlaceholderSendsNothing)
{
    ChatSidebarState &state = makeSidebar();
    state.setCategory(ChatFilterCategory::projects);
    const QString placeholder = QStringLiteral("pending-project-no-room-project");
    EXPECT_FALSE(state.entry(placeholder));
    // A project that arrives later gets its placeholder at once.
    shell.projectList.append({QStringLiteral("no-room-project"), QStringLiteral("Research")});
    // The project list was changed directly, so the signal has to be emitted by hand for the
    // sidebar to see it.
    Q_EMIT shell.projectsChanged();
    ASSERT_TRUE(state.entry(placeholder));
    inbox->selectRoomId(placeholder);
    // Drops what the setup and the selection sent, so the check below sees only the requests of
    // removeRoom.
    server->resetCounters();
    runTask(state.removeRoom(*state.entry(placeholder)));
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_FALSE(inbox->state().selectedRoomId);
    // The placeholder was the open room, so the view is reset although no server was asked.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(toasts, QStringList{tr("chat.chat_left")});
}

TEST_F(ChatSidebarStateTest, OnlyTheUsersToggleIsStored)
{
    ChatSidebarState &state = makeSidebar();
    // A collapse caused by the window shows on screen but is not written to storage. The user's
    // two toggles then open and close the panel, and that last choice is stored.
    state.applyWindowWidth(923, true);
    EXPECT_TRUE(state.isCollapsed());
    EXPECT_FALSE(storage.isChatSidebarCollapsed());
    state.toggleCollapsed();
    EXPECT_FALSE(state.isCollapsed());
    state.toggleCollapsed();
    EXPECT_TRUE(storage.isChatSidebarCollapsed());

    // A new sidebar starts from the stored choice; a focus forces the panel open for its time.
    sidebar.reset();
    // The first reference is dead from here on. The storage belongs to the fixture and outlives
    // the sidebar, which is how the choice carries over.
    ChatSidebarState &next = makeSidebar();
    EXPECT_TRUE(next.isCollapsed());
    // Opening a direct room focuses its person. The forced opening is not stored, so leaving the
    // focus falls back to the collapsed choice.
    next.openRoom(*next.entry(QString::fromLatin1(dev::ChatStore::kDirectRoomId)));
    EXPECT_FALSE(next.isCollapsed());
    next.leavePersonFocus();
    EXPECT_TRUE(next.isCollapsed());
    EXPECT_TRUE(storage.isChatSidebarCollapsed());
}

// A person whom the selected project lists as online shows the online dot, although the
// room's own record has not said so; the row changes in place.
TEST_F(ChatSidebarStateTest, AnOnlineProjectMemberShowsTheDot)
{
    ChatSidebarState &state = makeSidebar();
    ChatSidebarModel model;
    model.attach(&state);
    const QString convo = QString::fromLatin1(dev::ChatStore::kConvoRoomId);
    const std::optional<ChatRoomModel> room = state.entry(convo);
    ASSERT_TRUE(room && room->peer);
    // The record must say offline at the start, otherwise the dot below would not prove that the
    // shell's list caused it.
    ASSERT_FALSE(room->peer->online);
    int row = -1;
    for (int i = 0; i < model.rowCount(); ++i)
        if (model.data(model.index(i), ChatSidebarModel::RoomIdRole).toString() == convo)
            row = i;
    ASSERT_GE(row, 0);
    EXPECT_FALSE(model.data(model.index(row), ChatSidebarModel::OnlineRole).toBool());

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    shell.onlineMembers = {QStringLiteral("someone-else"), room->peer->id};
    Q_EMIT shell.onlineProjectMembersChanged();
    EXPECT_TRUE(model.data(model.index(row), ChatSidebarModel::OnlineRole).toBool());
    EXPECT_EQ(resets.count(), 0);
    // One dataChanged and no reset: the view keeps its rows and redraws the one concerned.
    EXPECT_EQ(changes.count(), 1);
}

// The lists replay their arrival only when they list other rooms or another person's: an
// online dot or a count changing in place leaves the key as it was.
TEST_F(ChatSidebarStateTest, TheListKeyFollowsTheListedRoomsAndTheFocusOnly)
{
    ChatSidebarState &state = makeSidebar();
    ChatSidebarModel model;
    model.attach(&state);
    QSignalSpy listKeys(&model, &ChatSidebarModel::listKeyChanged);
    QSignalSpy peopleKeys(&model, &ChatSidebarModel::peopleKeyChanged);
    const QString before = model.listKey();
    ASSERT_TRUE(before.startsWith(QStringLiteral("all:")));
    // The key is the focus, or "all" without one, then the ids in listed order: rooms a and b give
    // "all:a,b".
    EXPECT_EQ(before, QStringLiteral("all:") + ids(state.entries()).join(u','));

    shell.onlineMembers = {QStringLiteral("someone")};
    Q_EMIT shell.onlineProjectMembersChanged();
    EXPECT_EQ(listKeys.count(), 0);

    const std::optional<ChatRoomModel> direct =
        state.entry(QString::fromLatin1(dev::ChatStore::kDirectRoomId));
    ASSERT_TRUE(direct && direct->directPeerId());
    state.openRoom(*direct);
    EXPECT_TRUE(model.listKey().startsWith(*direct->directPeerId() + u':'));
    // Focus and listed rooms may both change here, but the key is announced once.
    EXPECT_EQ(listKeys.count(), 1);
    EXPECT_EQ(peopleKeys.count(), 1);

    state.leavePersonFocus();
    EXPECT_EQ(model.listKey(), before);
    // Returning to the earlier key is a change like any other, so the count goes from 1 to 2.
    EXPECT_EQ(listKeys.count(), 2);
}

// The focused person's direct room is titled in the language shown, also after a switch, and
// its avatar's letter is the person's.
TEST_F(ChatSidebarStateTest, TheFocusTitlesFollowTheLanguage)
{
    translations.setLocale(QStringLiteral("fa"));
    ChatSidebarState &state = makeSidebar();
    ChatSidebarModel model;
    model.attach(&state);
    const QString direct = QString::fromLatin1(dev::ChatStore::kDirectRoomId);
    state.openRoom(*state.entry(direct));
    // Reads the title from the model on each call, so it gives the language of that moment; an
    // unlisted room gives an empty string.
    const auto titleOfDirect = [&] {
        for (int i = 0; i < model.rowCount(); ++i)
            if (model.data(model.index(i), ChatSidebarModel::RoomIdRole).toString() == direct)
                return model.data(model.index(i), ChatSidebarModel::TitleRole).toString();
        return QString();
    };
    // Titles are shown isolated from the text around them.
    const QString persian = titleOfDirect();
    EXPECT_TRUE(persian.contains(tr("chat.direct_conversation")));
    translations.setLocale(QStringLiteral("en"));
    // The first title was kept as a string and stays Persian, while the model and tr() now answer
    // in English.
    EXPECT_NE(titleOfDirect(), persian);
    EXPECT_TRUE(titleOfDirect().contains(tr("chat.direct_conversation")))
        << titleOfDirect().toStdString();
    // Its letter avatar keeps the room's own name, not the title's first letter.
    for (int i = 0; i < model.rowCount(); ++i) {
        if (model.data(model.index(i), ChatSidebarModel::RoomIdRole).toString() == direct) {
            EXPECT_EQ(model.data(model.index(i), ChatSidebarModel::AvatarNameRole).toString(),
                      chatRoomDisplayTitle(*state.entry(direct), translations));
        }
    }
}

} // namespace
