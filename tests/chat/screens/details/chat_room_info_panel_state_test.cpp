#include "chat/screens/chat_inbox_fixture.h"
#include "chat/screens/details/chat_room_info_panel_state.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

using Tab = ChatRoomInfoPanelState::Tab;
using Action = ChatRoomInfoPanelState::HeaderAction;

QDateTime noon()
{
    return QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
}

TEST(ChatInviteLinkTest, OnlyLinksThatStillLetPeopleInAreActive)
{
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
    for (const auto &testCase : cases)
        EXPECT_EQ(chatInviteLinkIsActive(testCase.link, noon()), testCase.active) << testCase.name;

    EXPECT_EQ(chatInviteLinkAddress(QStringLiteral("https://app.example.com/"),
                                    QStringLiteral("room-1"), QStringLiteral("a+b")),
              QStringLiteral("https://app.example.com/join/room-1?token=a%2Bb"));
}

// The panel over the stand-in, opened for a room of its own while the room view shows none.
class ChatRoomInfoPanelStateTest : public ChatInboxTest
{
protected:
    void TearDown() override
    {
        panel.reset();
        ChatInboxTest::TearDown();
    }

    ChatRoomInfoPanelState &openPanel(const char *roomId)
    {
        ChatInboxViewModel &ready = inbox ? *inbox : readyInbox();
        std::optional<ChatRoomModel> room;
        for (const ChatRoomModel &entry : ready.state().rooms)
            if (entry.id == QString::fromLatin1(roomId))
                room = entry;
        EXPECT_TRUE(room);
        ChatRoomInfoPanelServices services{*messages, ready, shell, translations,
                                           QStringLiteral("https://web.example.com")};
        panel = std::make_unique<ChatRoomInfoPanelState>(services, room.value_or(ChatRoomModel{}));
        QObject::connect(panel.get(), &ChatRoomInfoPanelState::toastRequested,
                         [this](const QString &text, int) { toasts.append(text); });
        runTask(panel->open());
        return *panel;
    }

    void setOwnRole(const char *roomId, const char *role)
    {
        for (QJsonObject &entry : store().members[QString::fromLatin1(roomId)])
            if (entry.value("user").toObject().value("id").toString() == shell.userId)
                entry.insert(QStringLiteral("role"), QString::fromLatin1(role));
    }

    QString tr(const char *key) const { return translations.translate(QString::fromLatin1(key)); }

    QStringList toasts;
    std::unique_ptr<ChatRoomInfoPanelState> panel;
};

TEST_F(ChatRoomInfoPanelStateTest, WhatEachRoleSeesAndMayDo)
{
    using dev::ChatStore;
    // A direct room: members only, nothing to leave, the peer's presence.
    ChatRoomInfoPanelState &direct = openPanel(ChatStore::kDirectRoomId);
    EXPECT_EQ(direct.visibleTabs(), QList<Tab>{Tab::members});
    EXPECT_EQ(direct.headerAction(), Action::none);
    EXPECT_EQ(direct.subtitleKey(), QStringLiteral("chat.online"));
    EXPECT_EQ(direct.members().size(), 2);
    EXPECT_FALSE(runTask(direct.leaveOrDelete()));

    // The owner of a channel: every tab, delete, and a menu on others' rows only.
    ChatRoomInfoPanelState &owned = openPanel(ChatStore::kChannelRoomId);
    EXPECT_EQ(owned.visibleTabs(), (QList<Tab>{Tab::members, Tab::links, Tab::requests}));
    EXPECT_EQ(owned.headerAction(), Action::deleteRoom);
    EXPECT_EQ(owned.subtitleKey(), QStringLiteral("chat.members_count"));
    ASSERT_EQ(owned.members().size(), 4);
    for (const ChatMemberModel &member : owned.members())
        EXPECT_EQ(owned.showsMemberMenu(member), member.user.id != shell.userId)
            << member.user.id.toStdString();
    EXPECT_TRUE(owned.addableExcludedIds().contains(shell.userId));
    EXPECT_EQ(owned.addableExcludedIds().size(), 5);

    // An admin sees no menu on the owner's row.
    setOwnRole(ChatStore::kChannelRoomId, "admin");
    const QString rezaId = QString::fromLatin1(dev::WorkspaceStore::kRezaId);
    for (QJsonObject &entry : store().members[QString::fromLatin1(ChatStore::kChannelRoomId)])
        if (entry.value("user").toObject().value("id").toString() == rezaId)
            entry.insert(QStringLiteral("role"), QStringLiteral("owner"));
    runTask(inbox->loadRooms(true));
    ChatRoomInfoPanelState &admin = openPanel(ChatStore::kChannelRoomId);
    EXPECT_EQ(admin.headerAction(), Action::leave);
    EXPECT_EQ(admin.visibleTabs(), (QList<Tab>{Tab::members, Tab::links, Tab::requests}));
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

TEST_F(ChatRoomInfoPanelStateTest, LinksAndRequestsBelongToThePanelsRoom)
{
    const QString channel = QString::fromLatin1(dev::ChatStore::kChannelRoomId);
    ChatRoomInfoPanelState &state = openPanel(dev::ChatStore::kChannelRoomId);
    EXPECT_FALSE(state.linksLoading());
    ASSERT_EQ(state.joinRequests().size(), 1);
    EXPECT_EQ(state.pendingRequests().size(), 1);
    EXPECT_TRUE(state.activeLinks().isEmpty());

    runTask(state.createLink());
    runTask(state.createLink());
    ASSERT_EQ(state.activeLinks().size(), 2);
    EXPECT_EQ(store().inviteLinks.value(channel).size(), 2);
    const ChatInviteLinkModel newest = state.activeLinks().first();
    EXPECT_EQ(newest.id, store().inviteLinks.value(channel).last().value("id").toString());
    EXPECT_EQ(state.linkAddress(newest), QStringLiteral("https://web.example.com/join/") + channel +
                                             QStringLiteral("?token=") + newest.token);
    EXPECT_EQ(toasts.last(), tr("chat.create_invite_link"));

    runTask(state.revokeLink(newest.id));
    runTask(state.revokeLink(state.activeLinks().first().id));
    EXPECT_TRUE(state.activeLinks().isEmpty());
    EXPECT_EQ(toasts.last(), tr("chat.invite_link_revoked"));

    const qsizetype members = state.members().size();
    runTask(state.reviewRequest(state.joinRequests().first().id, true));
    EXPECT_TRUE(state.joinRequests().isEmpty());
    EXPECT_EQ(state.members().size(), members + 1);
    EXPECT_EQ(toasts.last(), tr("chat.request_approved"));
}

TEST_F(ChatRoomInfoPanelStateTest, MemberChangesReachTheServerBeforeTheList)
{
    ChatRoomInfoPanelState &state = openPanel(dev::ChatStore::kGroupRoomId);
    ChatMemberModel other;
    for (const ChatMemberModel &member : state.members())
        if (member.user.id != shell.userId)
            other = member;

    runTask(state.toggleRole(other));
    runTask(state.togglePosting(other));
    ChatMemberModel changed;
    for (const ChatMemberModel &member : state.members())
        if (member.id == other.id)
            changed = member;
    EXPECT_EQ(changed.role, QStringLiteral("admin"));
    EXPECT_FALSE(changed.canPost);
    EXPECT_FALSE(changed.user.displayName(QString()).isEmpty());

    state.setMemberQuery(QStringLiteral("  ") + changed.user.usernameHandle.toUpper());
    EXPECT_EQ(state.filteredMembers().size(), 1);

    const qsizetype before = state.members().size();
    runTask(state.removeMember(changed));
    EXPECT_EQ(state.members().size(), before - 1);
    EXPECT_EQ(toasts.last(), tr("chat.member_removed"));

    // A refused addition says so and keeps the picker open.
    state.setAddMemberOpen(true);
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

TEST_F(ChatRoomInfoPanelStateTest, LeavingIsToldOnlyOnceTheServerAnswered)
{
    const QString channel = QString::fromLatin1(dev::ChatStore::kChannelRoomId);
    setOwnRole(dev::ChatStore::kChannelRoomId, "member");
    readyInbox();
    ChatRoomInfoPanelState &state = openPanel(dev::ChatStore::kChannelRoomId);
    QStringList failures;
    int left = 0;
    QObject::connect(&state, &ChatRoomInfoPanelState::leaveFailed,
                     [&](const QString &text) { failures.append(text); });
    QObject::connect(&state, &ChatRoomInfoPanelState::left, [&] { ++left; });

    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/") +
                       channel,
                   {200, R"({"deleted":false})", 0, false, "application/json", 1});
    state.leaveOrDeleteRoom();
    ASSERT_TRUE(waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures.first(), tr("chat.errors.leave_room_failed"));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(store().rooms.contains(channel));

    state.leaveOrDeleteRoom();
    ASSERT_TRUE(waitUntil([&] { return left == 1; }));
    EXPECT_EQ(failures.size(), 1);
    // A member leaves; the room stays for the others.
    EXPECT_TRUE(store().rooms.contains(channel));
}

} // namespace
