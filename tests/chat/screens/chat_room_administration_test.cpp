// Administration of the open room against the stand-in: members, join requests, invite links
// and deleting a message, with their failures and answers that come back after a room switch.

#include "chat/screens/chat_room_fixture.h"

namespace vesk::test {
namespace {

class ChatRoomAdministrationTest : public ChatRoomTest
{
protected:
    QString membersPath(const QString &roomId) const
    {
        return zPath(QStringLiteral("rooms/") + roomId + QStringLiteral("/members"));
    }
    QString memberId(const QString &roomId, int index)
    {
        return store().members.value(roomId).at(index).value(QStringLiteral("id")).toString();
    }
};

TEST_F(ChatRoomAdministrationTest, MemberOperationsChangeTheListAsTheServerAnswers)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const QString reza = memberId(groupRoom(), 1);
    const QString maryam = memberId(groupRoom(), 2);

    EXPECT_TRUE(runTask(vm.updateMemberRole(reza, QStringLiteral("admin"))));
    EXPECT_EQ(vm.state().members.at(1).role, QStringLiteral("admin"));
    EXPECT_TRUE(runTask(vm.setMemberPosting(reza, false)));
    EXPECT_FALSE(vm.state().members.at(1).canPost);

    // A removal the server refuses ("removed": false) keeps the member and answers false.
    server->script(membersPath(groupRoom()) + QLatin1Char('/') + maryam,
                   {200, R"({"removed": false})"});
    EXPECT_FALSE(runTask(vm.removeMember(maryam)));
    EXPECT_EQ(vm.state().members.size(), 4);
    EXPECT_TRUE(runTask(vm.removeMember(maryam)));
    EXPECT_EQ(vm.state().members.size(), 3);

    // A role change of someone no longer listed succeeds and changes nothing.
    const QList<ChatMemberModel> before = vm.state().members;
    server->script(membersPath(groupRoom()) + QLatin1Char('/') + QStringLiteral("gone"),
                   {200, R"({"member": {"id": "gone", "role": "admin"}})"});
    EXPECT_TRUE(runTask(vm.updateMemberRole(QStringLiteral("gone"), QStringLiteral("admin"))));
    EXPECT_EQ(vm.state().members, before);

    // Adding a user listed already replaces their entry instead of listing them twice.
    const QString omid = QString::fromLatin1(dev::WorkspaceStore::kOmidId);
    EXPECT_TRUE(runTask(vm.addMember(omid)));
    int omids = 0;
    for (const ChatMemberModel &member : vm.state().members)
        omids += member.user.id == omid ? 1 : 0;
    EXPECT_EQ(omids, 1);

    // Failures answer false and leave the list.
    const QList<ChatMemberModel> kept = vm.state().members;
    failNext(membersPath(groupRoom()) + QLatin1Char('/') + reza, 500);
    EXPECT_FALSE(runTask(vm.updateMemberRole(reza, QStringLiteral("member"))));
    EXPECT_EQ(vm.state().members, kept);
}

TEST_F(ChatRoomAdministrationTest, JoinRequestsAndInviteLinks)
{
    ChatRoomViewModel &vm = makeRoom();
    // Without a loaded room nothing is asked.
    server->resetCounters();
    EXPECT_FALSE(runTask(vm.createInviteLink()));
    EXPECT_TRUE(runTask(vm.fetchJoinRequests()).isEmpty());
    EXPECT_TRUE(sentBelowZ().filter(QStringLiteral("invite-links")).isEmpty());

    openReady(channelRoom());
    const QList<ChatJoinRequestModel> requests = runTask(vm.fetchJoinRequests());
    ASSERT_EQ(requests.size(), 1);
    // Approving while the member list cannot be read again still succeeds.
    failNext(membersPath(channelRoom()), 500);
    EXPECT_TRUE(runTask(vm.reviewJoinRequest(requests.first().id, true)));
    EXPECT_EQ(vm.state().members.size(), 4);
    EXPECT_TRUE(runTask(vm.reviewJoinRequest(requests.first().id, true)));
    EXPECT_EQ(vm.state().members.size(), 6);
    EXPECT_FALSE(runTask(vm.reviewJoinRequest(QStringLiteral("no-such-request"), false)));

    const std::optional<ChatInviteLinkModel> link = runTask(vm.createInviteLink());
    ASSERT_TRUE(link);
    EXPECT_EQ(runTask(vm.fetchInviteLinks()).size(), 1);
    EXPECT_TRUE(runTask(vm.revokeInviteLink(link->id)));
    EXPECT_FALSE(runTask(vm.revokeInviteLink(QStringLiteral("no-such-link"))));
}

TEST_F(ChatRoomAdministrationTest, DeletingAMessage)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const QString target = vm.state().messages.at(5).id;
    const QString messagePath =
        zPath(QStringLiteral("rooms/") + groupRoom() + QStringLiteral("/messages/") + target);

    // The backend unreachable: the message stays and the error says why.
    server->script(messagePath, {0, {}, 0, true, "application/json", -1});
    EXPECT_FALSE(runTask(vm.deleteMessage(target)));
    server->clearScripts();
    ASSERT_TRUE(vm.state().error);
    EXPECT_TRUE(vm.state().error->startsWith(
        translations.translate(QStringLiteral("chat.errors.delete_message_failed")) +
        QStringLiteral(": ")));
    EXPECT_EQ(vm.state().messages.at(5).id, target);

    // An answer that does not confirm the deletion is a refusal too.
    server->script(messagePath, {200, R"({"deleted":false})", 0, false, "application/json", 1});
    EXPECT_FALSE(runTask(vm.deleteMessage(target)));
    EXPECT_EQ(vm.state().messages.at(5).id, target);
    EXPECT_EQ(vm.state().error,
              translations.translate(QStringLiteral("chat.errors.delete_message_failed")));

    EXPECT_TRUE(runTask(vm.deleteMessage(target)));
    EXPECT_TRUE(waitUntil([&] {
        for (const ChatMessageModel &message : vm.state().messages)
            if (message.id == target)
                return false;
        return true;
    }));
}

// The server agrees to a deletion after the user moved to another room: that room's list is
// left alone, and the deleted message is gone from the one it was in when the user comes back.
TEST_F(ChatRoomAdministrationTest, ADeletionAnsweredAfterARoomSwitchLeavesTheRoomItWasIn)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const QString target = vm.state().messages.at(5).id;
    holdNext(zPath(QStringLiteral("rooms/") + groupRoom() + QStringLiteral("/messages/") + target),
             300);
    QCoro::Task<bool> deleting = vm.deleteMessage(target);
    runTask(vm.openRoom(directRoom()));
    const QList<ChatMessageModel> direct = vm.state().messages;
    EXPECT_TRUE(runTask(std::move(deleting)));
    EXPECT_EQ(vm.state().messages, direct);
    EXPECT_FALSE(vm.state().error);

    const auto holds = [&](const QList<ChatMessageModel> &messages) {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const ChatMessageModel &m) { return m.id == target; });
    };
    EXPECT_FALSE(holds(chatCache.loadMessages(groupRoom()).value_or(QList<ChatMessageModel>())));
    // Shown at once from what was remembered, before the room's refresh answers.
    QCoro::Task<> back = vm.openRoom(groupRoom());
    EXPECT_EQ(vm.state().messages.size(), 49);
    EXPECT_FALSE(holds(vm.state().messages));
    runTask(std::move(back));
}

TEST_F(ChatRoomAdministrationTest, AnswersAfterARoomSwitchStayOutOfTheNewRoom)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    const QString reza = memberId(groupRoom(), 1);
    holdNext(membersPath(groupRoom()) + QLatin1Char('/') + reza, 300);
    QCoro::Task<bool> removing = vm.removeMember(reza);
    holdNext(membersPath(groupRoom()), 300);
    QCoro::Task<> reloading = vm.reloadMembers();
    runTask(vm.openRoom(directRoom()));
    const QList<ChatMemberModel> direct = vm.state().members;
    ASSERT_EQ(direct.size(), 2);
    EXPECT_TRUE(runTask(std::move(removing)));
    runTask(std::move(reloading));
    EXPECT_EQ(vm.state().members, direct);
}

} // namespace
} // namespace vesk::test
