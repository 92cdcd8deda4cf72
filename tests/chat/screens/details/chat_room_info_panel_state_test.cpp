#include "chat/screens/chat_inbox_fixture.h"
#include "chat/screens/details/chat_room_info_panel_state.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

using Tab = ChatRoomInfoPanelState::Tab;
using Action = ChatRoomInfoPanelState::HeaderAction;

// A fixed moment in UTC, passed in as the current time, so the results depend on neither the clock
// nor the time zone.
QDateTime noon()
{
    return QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
}

TEST(ChatInviteLinkTest, OnlyLinksThatStillLetPeopleInAreActive)
{
    // An empty optional means the link has no such limit, or was not revoked.
    const auto link = [](std::optional<QDateTime> expires, std::optional<qint64> limit, qint64 used,
                         std::optional<QDateTime> revoked) {
        ChatInviteLinkModel made;
        made.expiresAt = expires;
        made.usageLimit = limit;
        made.usageCount = used;
        made.revokedAt = revoked;
        return made;
    };
    const struct
    {
        const char *name;
        ChatInviteLinkModel link;
        bool active;
    } cases[] = {
        {"open ended", link({}, {}, 40, {}), true},
        {"expires later", link(noon().addSecs(60), {}, 0, {}), true},
        {"expires now", link(noon(), {}, 0, {}), true},
        {"expired", link(noon().addSecs(-1), {}, 0, {}), false},
        {"uses left", link({}, 3, 2, {}), true},
        {"used up", link({}, 3, 3, {}), false},
        {"revoked", link({}, {}, 0, noon().addDays(-1)), false},
    };
    // The two limits treat their edge differently. A link expiring exactly at noon still works at
    // noon and fails one second past its expiry, while a limit of 3 allows a count of 2 but not of
    // 3.
    for (const auto &testCase : cases)
        EXPECT_EQ(chatInviteLinkIsActive(testCase.link, noon()), testCase.active) << testCase.name;

    // The slash at the end of the base address is not doubled. The plus sign must be encoded,
    // because in a query it may be read as a space.
    EXPECT_EQ(chatInviteLinkAddress(QStringLiteral("https://app.example.com/"),
                                    QStringLiteral("room-1"), QStringLiteral("a+b")),
              QStringLiteral("https://app.example.com/join/room-1?token=a%2Bb"));
}

// The panel over the stand-in, opened for a room of its own while the room view shows none.
class ChatRoomInfoPanelStateTest : public ChatInboxTest
{
protected:
    // The panel is built on objects of the base fixture, so it has to go before the base takes
    // them down.
    void TearDown() override
    {
        panel.reset();
        ChatInboxTest::TearDown();
    }

    // Each call replaces the panel from the call before. A reference returned earlier is dead
    // after the next call and must not be used again.
    ChatRoomInfoPanelState &openPanel(const char *roomId)
    {
        // An inbox that is already there is used as it is, without loading again. After a change
        // in the store the test must reload it, or the panel opens with the old room.
        ChatInboxViewModel &ready = inbox ? *inbox : readyInbox();
        std::optional<ChatRoomModel> room;
        for (const ChatRoomModel &entry : ready.state().rooms)
            if (entry.id == QString::fromLatin1(roomId))
                room = entry;
        // A failed EXPECT does not end the function, so an empty room is passed further down
        // instead of reading an optional without a value.
        EXPECT_TRUE(room);
        ChatRoomInfoPanelServices services{*messages, ready, shell, translations,
                                           QStringLiteral("https://web.example.com")};
        // Counts its calls, so that tests can tell when the workspace is loaded and how often.
        services.loadColleagues = [this](QString) -> QCoro::Task<QList<WorkspaceMember>> {
            ++colleagueLoads;
            co_return colleagues;
        };
        panel = std::make_unique<ChatRoomInfoPanelState>(services, room.value_or(ChatRoomModel{}));
        // Connected before open(), so toasts raised while the panel loads are caught too.
        QObject::connect(panel.get(), &ChatRoomInfoPanelState::toastRequested,
                         [this](const QString &text, int) { toasts.append(text); });
        runTask(panel->open());
        return *panel;
    }

    // Changes only the server's store. An inbox already loaded keeps the old role until
    // loadRooms(true).
    void setOwnRole(const char *roomId, const char *role)
    {
        for (QJsonObject &entry : store().members[QString::fromLatin1(roomId)])
            if (entry.value("user").toObject().value("id").toString() == shell.userId)
                entry.insert(QStringLiteral("role"), QString::fromLatin1(role));
    }

    QString tr(const char *key) const { return translations.translate(QString::fromLatin1(key)); }

    QStringList toasts;
    std::unique_ptr<ChatRoomInfoPanelState> panel;
    QList<WorkspaceMember> colleagues;
    int colleagueLoads = 0;
};

// The membership id differs from the user id on purpose, so code that mixes up the two finds
// nobody.
WorkspaceMember colleague(const char *userId, const char *name, const char *identifier,
                          const char *status = "active")
{
    WorkspaceMember member;
    member.id = QStringLiteral("membership-") + QString::fromLatin1(userId);
    member.userId = QString::fromLatin1(userId);
    member.name = QString::fromUtf8(name);
    member.identifier = QString::fromUtf8(identifier);
    member.status = QString::fromLatin1(status);
    return member;
}

// Keeps the picker's order, so comparisons check the order as well. A member without a user id
// appears as an empty string.
QStringList candidateIds(const ChatRoomInfoPanelState &state)
{
    QStringList ids;
    for (const WorkspaceMember &member : state.addCandidates())
        ids.append(member.userId.value_or(QString()));
    return ids;
}

// The picker offers the workspace's members who are neither in the room nor the user, and a
// pick adds the person on the server and shows them in the list with their name.
TEST_F(ChatRoomInfoPanelStateTest, TheAddPickerOffersOnlyNewPeopleAndAddsThePickedOne)
{
    using WS = dev::WorkspaceStore;
    const QString group = QString::fromLatin1(dev::ChatStore::kGroupRoomId);
    const QString maryam = QString::fromLatin1(WS::kMaryamId);
    // Maryam left the group, so she can be added again.
    store().members[group].removeIf([&maryam](const QJsonObject &entry) {
        return entry.value("user").toObject().value("id").toString() == maryam;
    });
    // One person for each rule: Sara is the user, Reza is already in the room, Maryam and Nima can
    // be added, and Rezvan is only invited.
    colleagues = {colleague(WS::kDemoUserId, "Sara", "sara@example.com"),
                  colleague(WS::kRezaId, "Reza Karimi", "reza@example.com"),
                  colleague(WS::kMaryamId, "Maryam Noori", "maryam@example.com"),
                  colleague(WS::kNimaId, "Nima Farhadi", "nima@example.com"),
                  colleague(WS::kRezvanId, "Rezvan", "rezvan@example.com", "invited")};
    ChatRoomInfoPanelState &state = openPanel(dev::ChatStore::kGroupRoomId);
    ASSERT_TRUE(state.isAdmin());
    // Opening the panel alone must not load the workspace; that waits until the picker is opened.
    EXPECT_EQ(colleagueLoads, 0);

    state.setAddMemberOpen(true);
    // Opening the picker starts the load without returning a task to wait for, so the pending
    // events are run here.
    QCoreApplication::processEvents();
    EXPECT_EQ(colleagueLoads, 1);
    // Neither the user, nor a member of the room, nor someone not yet in the workspace.
    EXPECT_EQ(candidateIds(state), (QStringList{maryam, QString::fromLatin1(WS::kNimaId)}));
    // The search ignores spaces around the text and the case of letters.
    state.setAddMemberText(QStringLiteral("  MARY"));
    EXPECT_EQ(candidateIds(state), QStringList{maryam});
    // Reza matches this text but is in the room, so searching cannot bring back someone the picker
    // leaves out.
    state.setAddMemberText(QStringLiteral("reza"));
    EXPECT_TRUE(candidateIds(state).isEmpty());

    state.setAddMemberText(QStringLiteral("mary"));
    const qsizetype before = state.members().size();
    runTask(state.addMember(maryam));
    EXPECT_EQ(toasts.last(), tr("chat.member_added"));
    EXPECT_FALSE(state.addMemberOpen());
    EXPECT_TRUE(state.addMemberText().isEmpty());
    ASSERT_EQ(state.members().size(), before + 1);
    EXPECT_EQ(state.members().last().user.id, maryam);
    // The new row needs a name to show, not just the id that was picked.
    EXPECT_FALSE(state.members().last().user.displayName(QString()).isEmpty());
    // Looks in the store itself, since a list changed only on screen would pass the checks above.
    const bool onServer = std::any_of(
        store().members[group].cbegin(), store().members[group].cend(), [&](const QJsonObject &e) {
            return e.value("user").toObject().value("id").toString() == maryam;
        });
    EXPECT_TRUE(onServer);

    // Opened again, the picker no longer offers her and loads the workspace only once.
    state.setAddMemberOpen(true);
    EXPECT_EQ(candidateIds(state), QStringList{QString::fromLatin1(WS::kNimaId)});
    EXPECT_EQ(colleagueLoads, 1);

    // A refused addition says so, keeps the picker open and the list as it was.
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/") +
                       group + QStringLiteral("/members"),
                   {400, R"({"detail":"no"})", 0, false, "application/json", 1});
    runTask(state.addMember(QString::fromLatin1(WS::kNimaId)));
    EXPECT_EQ(toasts.last(), tr("common.unknown_error"));
    EXPECT_TRUE(state.addMemberOpen());
    EXPECT_EQ(state.members().size(), before + 1);
}

// Walks through a direct room, then a channel seen by its owner, an admin and a plain member. Each
// panel is used up before the next is opened, because openPanel() destroys the one before.
TEST_F(ChatRoomInfoPanelStateTest, WhatEachRoleSeesAndMayDo)
{
    using dev::ChatStore;
    // A direct room: members only, nothing to leave, the peer's presence.
    ChatRoomInfoPanelState &direct = openPanel(ChatStore::kDirectRoomId);
    EXPECT_EQ(direct.visibleTabs(), QList<Tab>{Tab::members});
    EXPECT_EQ(direct.headerAction(), Action::none);
    EXPECT_EQ(direct.subtitleKey(), QStringLiteral("chat.online"));
    EXPECT_EQ(direct.members().size(), 2);
    // There is nothing to leave in a direct room, so the call reports false.
    EXPECT_FALSE(runTask(direct.leaveOrDelete()));

    // The owner of a channel: every tab, delete, and a menu on others' rows only.
    ChatRoomInfoPanelState &owned = openPanel(ChatStore::kChannelRoomId);
    EXPECT_EQ(owned.visibleTabs(), (QList<Tab>{Tab::members, Tab::links, Tab::requests}));
    EXPECT_EQ(owned.headerAction(), Action::deleteRoom);
    EXPECT_EQ(owned.subtitleKey(), QStringLiteral("chat.members_count"));
    ASSERT_EQ(owned.members().size(), 4);
    // Ties the menu to the row: shown for each member except the user, so owners cannot change or
    // remove themselves here.
    for (const ChatMemberModel &member : owned.members())
        EXPECT_EQ(owned.showsMemberMenu(member), member.user.id != shell.userId)
            << member.user.id.toStdString();
    EXPECT_TRUE(owned.addableExcludedIds().contains(shell.userId));
    EXPECT_EQ(owned.addableExcludedIds().size(), 5);

    // An admin sees no menu on the owner's row.
    setOwnRole(ChatStore::kChannelRoomId, "admin");
    const QString rezaId = QString::fromLatin1(dev::WorkspaceStore::kRezaId);
    // The user was the owner until now, so Reza takes over the role. Without an owner among the
    // others, the rule for the owner's row could not be seen.
    for (QJsonObject &entry : store().members[QString::fromLatin1(ChatStore::kChannelRoomId)])
        if (entry.value("user").toObject().value("id").toString() == rezaId)
            entry.insert(QStringLiteral("role"), QStringLiteral("owner"));
    // The panel takes its room from the inbox, so the new roles must be loaded there first.
    runTask(inbox->loadRooms(true));
    ChatRoomInfoPanelState &admin = openPanel(ChatStore::kChannelRoomId);
    EXPECT_EQ(admin.headerAction(), Action::leave);
    EXPECT_EQ(admin.visibleTabs(), (QList<Tab>{Tab::members, Tab::links, Tab::requests}));
    // Two rows go without a menu: the user's own and the owner's.
    for (const ChatMemberModel &member : admin.members())
        EXPECT_EQ(admin.showsMemberMenu(member),
                  member.user.id != shell.userId && member.user.id != rezaId)
            << member.user.id.toStdString();

    // A plain member of a channel: links without requests, and leaving.
    setOwnRole(ChatStore::kChannelRoomId, "member");
    runTask(inbox->loadRooms(true));
    ChatRoomInfoPanelState &member = openPanel(ChatStore::kChannelRoomId);
    EXPECT_EQ(member.visibleTabs(), (QList<Tab>{Tab::members, Tab::links}));
    EXPECT_EQ(member.headerAction(), Action::leave);
    for (const ChatMemberModel &entry : member.members())
        EXPECT_FALSE(member.showsMemberMenu(entry));
}

// Follows links from creation to revoking, then one join request to its approval, comparing the
// panel with the server's store along the way.
TEST_F(ChatRoomInfoPanelStateTest, LinksAndRequestsBelongToThePanelsRoom)
{
    const QString channel = QString::fromLatin1(dev::ChatStore::kChannelRoomId);
    ChatRoomInfoPanelState &state = openPanel(dev::ChatStore::kChannelRoomId);
    EXPECT_FALSE(state.linksLoading());
    ASSERT_EQ(state.joinRequests().size(), 1);
    EXPECT_EQ(state.pendingRequests().size(), 1);
    EXPECT_TRUE(state.activeLinks().isEmpty());

    // Two links are needed to show the order: with one, first and last would be the same.
    runTask(state.createLink());
    runTask(state.createLink());
    ASSERT_EQ(state.activeLinks().size(), 2);
    EXPECT_EQ(store().inviteLinks.value(channel).size(), 2);
    const ChatInviteLinkModel newest = state.activeLinks().first();
    // The store appends, so its last link is the newest, while the panel lists the newest first.
    EXPECT_EQ(newest.id, store().inviteLinks.value(channel).last().value("id").toString());
    // The token is compared as it stands, which holds only while it has no characters that need
    // encoding.
    EXPECT_EQ(state.linkAddress(newest), QStringLiteral("https://web.example.com/join/") + channel +
                                             QStringLiteral("?token=") + newest.token);
    EXPECT_EQ(toasts.last(), tr("chat.create_invite_link"));

    runTask(state.revokeLink(newest.id));
    // Asks for the first link again, because the one revoked above has left the active list.
    runTask(state.revokeLink(state.activeLinks().first().id));
    EXPECT_TRUE(state.activeLinks().isEmpty());
    EXPECT_EQ(toasts.last(), tr("chat.invite_link_revoked"));

    const qsizetype members = state.members().size();
    // Approving does two things at once: the request leaves the list and the person joins the
    // members.
    runTask(state.reviewRequest(state.joinRequests().first().id, true));
    EXPECT_TRUE(state.joinRequests().isEmpty());
    EXPECT_EQ(state.members().size(), members + 1);
    EXPECT_EQ(toasts.last(), tr("chat.request_approved"));
}

// Runs one member through promotion, loss of posting, search, removal and return, ending with as
// many members as before the removal.
TEST_F(ChatRoomInfoPanelStateTest, MemberChangesReachTheServerBeforeTheList)
{
    ChatRoomInfoPanelState &state = openPanel(dev::ChatStore::kGroupRoomId);
    ChatMemberModel other;
    for (const ChatMemberModel &member : state.members())
        if (member.user.id != shell.userId)
            other = member;

    runTask(state.toggleRole(other));
    // Still passes the copy made before the promotion. The role checked below must stay admin, so
    // this change may not write the old role back.
    runTask(state.togglePosting(other));
    // The panel's list is read again because the copy in hand does not follow the changes.
    ChatMemberModel changed;
    for (const ChatMemberModel &member : state.members())
        if (member.id == other.id)
            changed = member;
    EXPECT_EQ(changed.role, QStringLiteral("admin"));
    EXPECT_FALSE(changed.canPost);
    // The name must survive both updates, or the row would turn blank after a change of role.
    EXPECT_FALSE(changed.user.displayName(QString()).isEmpty());

    // The handle is searched in capitals and with spaces in front, and must still find exactly one
    // member.
    state.setMemberQuery(QStringLiteral("  ") + changed.user.usernameHandle.toUpper());
    EXPECT_EQ(state.filteredMembers().size(), 1);

    const qsizetype before = state.members().size();
    runTask(state.removeMember(changed));
    EXPECT_EQ(state.members().size(), before - 1);
    EXPECT_EQ(toasts.last(), tr("chat.member_removed"));

    // A refused addition says so and keeps the picker open.
    state.setAddMemberOpen(true);
    // The person was just removed, so adding them again is a valid request. Only the scripted
    // error, good for one request, makes it fail.
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/") +
                       state.room().id + QStringLiteral("/members"),
                   {500, R"({"detail":"no"})", 0, false, "application/json", 1});
    runTask(state.addMember(changed.user.id));
    EXPECT_EQ(toasts.last(), tr("common.unknown_error"));
    EXPECT_TRUE(state.addMemberOpen());
    runTask(state.addMember(changed.user.id));
    EXPECT_EQ(toasts.last(), tr("chat.member_added"));
    EXPECT_FALSE(state.addMemberOpen());
    EXPECT_EQ(state.members().size(), before);
}

} // namespace

namespace {

// The view may close only on the left signal, so it must not come before the server has confirmed.
// A refusal brings leaveFailed with a text instead.
TEST_F(ChatRoomInfoPanelStateTest, LeavingIsToldOnlyOnceTheServerAnswered)
{
    const QString channel = QString::fromLatin1(dev::ChatStore::kChannelRoomId);
    // Set before the inbox first loads, so no forced reload is needed.
    setOwnRole(dev::ChatStore::kChannelRoomId, "member");
    readyInbox();
    ChatRoomInfoPanelState &state = openPanel(dev::ChatStore::kChannelRoomId);
    QStringList failures;
    int left = 0;
    QObject::connect(&state, &ChatRoomInfoPanelState::leaveFailed,
                     [&](const QString &text) { failures.append(text); });
    QObject::connect(&state, &ChatRoomInfoPanelState::left, [&] { ++left; });

    // The status is 200 but the body says nothing was deleted. The panel has to read the body;
    // going by the status alone would count this as having left.
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/") +
                       channel,
                   {200, R"({"deleted":false})", 0, false, "application/json", 1});
    // Starts the work and returns no result to wait for, so the test waits for the signals.
    state.leaveOrDeleteRoom();
    ASSERT_TRUE(waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures.first(), tr("chat.errors.leave_room_failed"));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(store().rooms.contains(channel));

    state.leaveOrDeleteRoom();
    ASSERT_TRUE(waitUntil([&] { return left == 1; }));
    // Still the one failure from before, so the second attempt ended in left alone.
    EXPECT_EQ(failures.size(), 1);
    // A member leaves; the room stays for the others.
    EXPECT_TRUE(store().rooms.contains(channel));
}

} // namespace
