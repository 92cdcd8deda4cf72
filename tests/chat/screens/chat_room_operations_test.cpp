// The small operations the chat screens call on the open room: who may pick a reply target,
// which draft a room shows, one message changed in place, and the throttled typing signal.

#include "chat_room_fixture.h"

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ChatRoomOperationsTest : public ChatRoomTest
{};

TEST_F(ChatRoomOperationsTest, ReplyTargetOnlyWhereTheUserMayPost)
{
    // The room is made but not opened: the states below are set by hand, so no server answer can
    // interfere.
    ChatRoomViewModel &vm = makeRoom();
    ChatMessageModel target;
    target.id = QStringLiteral("m1");
    const auto membership = [](bool canPost) {
        ChatRoomMembershipModel m;
        m.canPost = canPost;
        return m;
    };
    struct Case
    {
        const char *name;
        std::optional<ChatPostPolicyModel> policy; // none: no room in the state
        std::optional<ChatRoomMembershipModel> membership;
        bool taken;
    };
    // Without a room there is nothing to forbid the reply. With one, a membership block decides by
    // its canPost, even against a policy that lets everyone post; without the block the policy
    // decides, and admins only means no.
    const Case cases[] = {
        {"no room yet", std::nullopt, std::nullopt, true},
        {"everyone may post", ChatPostPolicyModel::everyone, std::nullopt, true},
        {"admins only, no membership block", ChatPostPolicyModel::admins, std::nullopt, false},
        {"admins only, allowed member", ChatPostPolicyModel::admins, membership(true), true},
        {"everyone, member muted", ChatPostPolicyModel::everyone, membership(false), false},
    };
    for (const Case &row : cases) {
        // A fresh state for each row, so a reply target accepted in one row cannot make the next
        // look accepted.
        ChatRoomState state = ChatRoomState::forRoom(channelRoom());
        if (row.policy) {
            ChatRoomModel room;
            room.id = channelRoom();
            room.type = ChatRoomTypeModel::channel;
            room.postPolicy = *row.policy;
            room.membership = row.membership;
            state.room = room;
        }
        vm.setState(state);
        vm.setReplyTo(target);
        EXPECT_EQ(vm.state().replyTo.has_value(), row.taken) << row.name;
    }
    vm.setReplyTo(std::nullopt);
    EXPECT_FALSE(vm.state().replyTo.has_value());
}

TEST_F(ChatRoomOperationsTest, AnEmptyLocalDraftWinsOverTheServersDraft)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    ChatDraftModel server;
    server.body = QStringLiteral("from the server");
    // Sets the server draft directly; with no local entry for the room yet, it is the one shown.
    vm.publish({.serverDraft = server});
    EXPECT_EQ(vm.draftFor(groupRoom()), QStringLiteral("from the server"));
    // Another room's server draft is never shown for it.
    EXPECT_EQ(vm.draftFor(convoRoom()), QString());
    // The entry exists but its text is empty, as after the user cleared the field. Its presence
    // decides, not its length; otherwise the text the user removed would come back from the
    // server.
    cache.saveResource(vm.draftsCacheKey(), {{groupRoom(), QString()}});
    EXPECT_EQ(vm.draftFor(groupRoom()), QString());
}

TEST_F(ChatRoomOperationsTest, UpdateMessageChangesOneRoomAndKeepsEachIdOnce)
{
    ChatRoomViewModel &vm = makeRoom();
    ChatMessageModel a;
    a.id = QStringLiteral("temp-1");
    a.status = ChatMessageStatusModel::sending;
    ChatMessageModel b;
    b.id = QStringLiteral("s1");
    ChatRoomState state = ChatRoomState::forRoom(groupRoom());
    // This is the moment when the server's copy has already arrived, for instance over the socket,
    // while the temporary message still waits for its answer.
    state.messages = {a, b};
    vm.setState(state);

    const auto toServerCopy = [](const ChatMessageModel &m) {
        return m.copyWith({.id = QStringLiteral("s1"), .status = ChatMessageStatusModel::sent});
    };
    // The first call names a room that is not open, the second an id that is not in the list. Both
    // must leave the messages as they were.
    vm.updateMessage(convoRoom(), QStringLiteral("temp-1"), toServerCopy);
    vm.updateMessage(groupRoom(), QStringLiteral("unknown"), toServerCopy);
    EXPECT_EQ(vm.state().messages, state.messages);

    // The server copy takes the temporary message's place; the later copy goes.
    vm.updateMessage(groupRoom(), QStringLiteral("temp-1"), toServerCopy);
    // After the change both entries would have the id s1. The one at the place of temp-1 stays, so
    // the message does not jump in the list.
    ASSERT_EQ(vm.state().messages.size(), 1);
    EXPECT_EQ(vm.state().messages.at(0).status, ChatMessageStatusModel::sent);
    // The cache is written with the same single entry, so the duplicate cannot return from there.
    EXPECT_EQ(chatCache.loadMessages(groupRoom()).value_or(QList<ChatMessageModel>()).size(), 1);
}

TEST_F(ChatRoomOperationsTest, TypingSignalAtMostOnceEveryTwoAndAHalfSeconds)
{
    ChatRoomViewModel &vm = openReady(groupRoom());
    // Commands sent while the room was opening must not count.
    server->chatSockets().resetLog();
    // The user's own entry is planted to show that notifyTyping() removes it and leaves the other
    // person's alone.
    vm.publish({.typingUsers = QMap<QString, QString>{
                    {ownId(), QStringLiteral("Me")}, {QStringLiteral("u2"), QStringLiteral("B")}}});
    const auto typingSent = [&] {
        return std::count_if(server->chatSockets().commands().cbegin(),
                             server->chatSockets().commands().cend(), [](const QJsonObject &c) {
                                 return c.value(QStringLiteral("type")).toString() ==
                                        QStringLiteral("typing");
                             });
    };
    vm.notifyTyping();
    EXPECT_EQ(vm.state().typingUsers.keys(), QStringList{QStringLiteral("u2")});
    EXPECT_TRUE(waitUntil([&] { return typingSent() == 1; }));
    vm.notifyTyping();
    // One millisecond short of the interval. Neither this call nor the one just before it may send
    // anything.
    clock->advance(ChatRoomViewModel::kTypingThrottle - std::chrono::milliseconds(1));
    vm.notifyTyping();
    settle();
    EXPECT_EQ(typingSent(), 1);
    // The interval is now complete, counted from the signal that was sent. Had the swallowed calls
    // restarted it, this call would be held back too and the count would stay at 1.
    clock->advance(std::chrono::milliseconds(1));
    vm.notifyTyping();
    EXPECT_TRUE(waitUntil([&] { return typingSent() == 2; }));
}

} // namespace
} // namespace vesk::test
