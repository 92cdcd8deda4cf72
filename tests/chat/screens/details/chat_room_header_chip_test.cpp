/*
 * Checks what a chat room's header shows: title, picture, topic, presence, typing and what a tap
 * does. ChatRoomHeaderChip::of works all of it out from the room, the state of the open room, the
 * user's own id and the translations. The tests build rooms and people by hand and compare the
 * result, so no server or window is involved. The state counts only when its room id matches the
 * room's, and text written by members has to come out isolated for mixed writing directions.
 */
#include "chat/screens/details/chat_room_header_chip.h"
#include "chat/screens/room/chat_room_state.h"
#include "core/locale/bidi_text.h"
#include "support/bidi_contained.h"
#include "support/translate.h"

#include <gtest/gtest.h>

using namespace vesk;
using Tap = ChatRoomHeaderChip::Tap;

namespace {

// Without the last two arguments the person has no picture and is offline.
ChatUserModel person(const char *id, const char *name, const char *avatar = "", bool online = false)
{
    ChatUserModel user;
    user.id = QString::fromLatin1(id);
    user.displayNameText = QString::fromLatin1(name);
    user.avatar = QString::fromLatin1(avatar);
    user.online = online;
    return user;
}

// The id is the same for all rooms made here. A state belongs to such a room only if its roomId is
// set to it.
ChatRoomModel room(ChatRoomTypeModel type, const char *title = "", const char *img = "")
{
    ChatRoomModel made;
    made.id = QStringLiteral("r");
    made.type = type;
    made.title = QString::fromLatin1(title);
    made.img = QString::fromLatin1(img);
    return made;
}

TEST(ChatRoomHeaderChipTest, TitlePictureAndTapFollowTheRoomKind)
{
    using Type = ChatRoomTypeModel;
    // A project room is an ordinary group with a project id. That id alone turns the tap from
    // opening details into nothing, as the last two rows show.
    ChatRoomModel project = room(Type::group, "Site");
    project.projectId = QStringLiteral("p");
    ChatRoomModel withPeer = room(Type::direct);
    withPeer.peer = person("u1", "Reza", "/media/reza.png", true);
    ChatRoomModel peerWithoutPicture = room(Type::direct);
    peerWithoutPicture.peer = person("u1", "Reza");
    // A picture decides the tap for direct rooms: with one, a tap previews it; without one, there
    // is nothing to open. With neither peer nor members to go by, the room's own title and picture
    // are used.
    const struct
    {
        const char *name;
        ChatRoomModel room;
        QString title;
        QString avatar;
        Tap tap;
        bool online;
    } cases[] = {
        {"no peer, no members: the room itself", room(Type::direct, "Old chat", "/media/room.png"),
         "Old chat", "/media/room.png", Tap::avatarPreview, false},
        {"a peer with a picture", withPeer, "Reza", "/media/reza.png", Tap::avatarPreview, true},
        {"a peer without a picture", peerWithoutPicture, "Reza", "", Tap::none, false},
        {"a project room ignores taps", project, "Site", "", Tap::none, false},
        {"a group opens its details", room(Type::group, "Team"), "Team", "", Tap::roomDetails,
         false},
    };
    // An empty state, so the online flag in these rows can only come from the room's own peer.
    const ChatRoomState noState;
    for (const auto &testCase : cases) {
        const ChatRoomHeaderChip chip = ChatRoomHeaderChip::of(
            testCase.room, noState, QStringLiteral("me"), test::translations());
        // The header wraps the title in isolation marks, so comparing it with the bare title would
        // fail.
        EXPECT_EQ(chip.title, isolatedText(testCase.title)) << testCase.name;
        EXPECT_EQ(chip.avatarUrl, testCase.avatar) << testCase.name;
        EXPECT_EQ(chip.tap, testCase.tap) << testCase.name;
        EXPECT_EQ(chip.tappable, testCase.tap != Tap::none) << testCase.name;
        EXPECT_EQ(chip.online, testCase.online) << testCase.name;
        EXPECT_TRUE(chip.presenceText.isEmpty()) << testCase.name;
    }
}

// The room names no peer of its own here, so the chip has to look through the state's members for
// the one who is not the user.
TEST(ChatRoomHeaderChipTest, AConvoNamesItsTopicAndFindsThePeerAmongTheMembers)
{
    ChatRoomModel convo = room(ChatRoomTypeModel::convo, "Budget");
    ChatRoomState state;
    state.roomId = convo.id;
    ChatMemberModel me;
    me.user = person("me", "Sara");
    ChatMemberModel other;
    other.user = person("u2", "Maryam", "/media/maryam.png", true);
    // The user comes first on purpose: taking simply the first member would give Sara instead of
    // Maryam.
    state.members = {me, other};
    state.typingUsers.insert(QStringLiteral("u2"), QStringLiteral("Maryam"));

    const ChatRoomHeaderChip chip =
        ChatRoomHeaderChip::of(convo, state, QStringLiteral("me"), test::translations());
    EXPECT_EQ(chip.topic, isolatedText(QStringLiteral("Budget")));
    // Stops the test here if no peer was found, since the next line reads through it.
    ASSERT_TRUE(chip.peer);
    EXPECT_EQ(chip.peer->id, QStringLiteral("u2"));
    EXPECT_TRUE(chip.online);
    EXPECT_EQ(chip.avatarUrl, QStringLiteral("/media/maryam.png"));
    EXPECT_FALSE(chip.typingText.isEmpty());

    // Another room's state says nothing about this one.
    state.roomId = QStringLiteral("other");
    const ChatRoomHeaderChip elsewhere =
        ChatRoomHeaderChip::of(convo, state, QStringLiteral("me"), test::translations());
    EXPECT_TRUE(elsewhere.typingText.isEmpty());
    EXPECT_FALSE(elsewhere.online);
}

// The room's title and a convo's topic are its members' words: in the header they are shown
// isolated, while the peer made from the title keeps the plain name.
TEST(ChatRoomHeaderChipTest, TheTitleAndTopicAreShownIsolated)
{
    // The three kinds get their title in different ways, so each is checked on its own.
    for (const ChatRoomTypeModel type :
         {ChatRoomTypeModel::group, ChatRoomTypeModel::convo, ChatRoomTypeModel::direct}) {
        ChatRoomModel made = room(type);
        made.title = test::hostileBidiText();
        const ChatRoomHeaderChip chip = ChatRoomHeaderChip::of(
            made, ChatRoomState(), QStringLiteral("me"), test::translations());
        EXPECT_TRUE(test::firstStrongIsolated(chip.title)) << qPrintable(chip.title);
        if (type == ChatRoomTypeModel::convo) {
            EXPECT_TRUE(test::firstStrongIsolated(chip.topic)) << qPrintable(chip.topic);
        }
        // Not each kind has to yield a peer. Where there is one, its name must be free of
        // isolation marks, as they would otherwise become part of the name itself.
        if (chip.peer) {
            EXPECT_EQ(chip.peer->displayNameText, test::hostileBidiText());
        }
    }
}

} // namespace
