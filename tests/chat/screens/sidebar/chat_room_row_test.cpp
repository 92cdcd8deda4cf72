#include "chat/screens/chat_project_rooms.h"
#include "chat/screens/sidebar/chat_room_row.h"
#include "chat_sidebar_fixture.h"
#include "core/locale/bidi_text.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

using Type = ChatRoomTypeModel;

ChatUserModel person(const char *id, const char *name = "")
{
    ChatUserModel user;
    user.id = QString::fromLatin1(id);
    user.displayNameText = QString::fromUtf8(name);
    return user;
}

const ChatRowTexts texts{QStringLiteral("You: message"), QStringLiteral("Message")};

TEST(ChatRoomRowTest, ProjectRoomsGoByTheProjectsName)
{
    const ChatProjectRooms rules(
        {}, [](const QString &name) { return QStringLiteral("Chat of ") + name; });
    const auto names = [&rules](const QString &title, const QString &name) {
        return rules.titleNamesProject(title, name);
    };
    const auto display = [](const ChatRoomModel &room) { return room.title + QStringLiteral("*"); };
    const ChatShellProject site{QStringLiteral("p"), QStringLiteral("Site")};
    const struct
    {
        const char *title;
        bool withProject;
        const char *expected;
    } cases[] = {
        {"  ", true, "Site"},
        {"Site", true, "Site"},
        {"Chat of Site", true, "Site"},
        {"گفت\u200cوگوی پروژه: Site", true, "Site"},
        {"گفتگوی پروژه: Site", true, "Site"},
        {"Launch plans", true, "Launch plans*"},
        {"Site", false, "Site*"},
    };
    for (const auto &testCase : cases) {
        ChatRoomModel room = sidebarRoom("r", Type::group);
        room.title = QString::fromUtf8(testCase.title);
        const std::optional<ChatShellProject> project =
            testCase.withProject ? std::optional(site) : std::nullopt;
        EXPECT_EQ(chatEntryTitle(room, project, display, names),
                  QString::fromUtf8(testCase.expected))
            << testCase.title;
    }
}

TEST(ChatRoomRowTest, TickShowsWhetherThePeerHasSeenMyLastMessage)
{
    const auto direct = [](const char *sender, std::optional<qint64> peerRead,
                           std::optional<ChatMessageStatusModel> status = {}) {
        ChatRoomModel room = sidebarRoom("d", Type::direct, 1, "peer");
        room.lastSeq = 5;
        if (sender)
            room.lastMessageSender = person(sender);
        room.peerLastReadSeq = peerRead;
        room.lastMessageStatus = status;
        return room;
    };
    const ChatRowOpenRoom nothingOpen;
    const struct
    {
        const char *name;
        ChatRoomModel room;
        ChatRowTick tick;
    } cases[] = {
        {"mine, read by the peer", direct("me", 5), ChatRowTick::seen},
        {"mine, not read yet", direct("me", 4), ChatRowTick::sent},
        {"mine, delivered", direct("me", 1, ChatMessageStatusModel::delivered), ChatRowTick::seen},
        {"the peer's message", direct("peer", 5), ChatRowTick::none},
        {"someone else than the peer counts as me", direct("old-me", 2), ChatRowTick::sent},
        {"no sender", direct(nullptr, 5), ChatRowTick::none},
        {"a self room is always seen", sidebarRoom("s", Type::self, 1), ChatRowTick::none},
    };
    for (const auto &testCase : cases) {
        const ChatRoomRowRules rules(testCase.room, nothingOpen, QStringLiteral("me"));
        EXPECT_EQ(rules.tick(), testCase.tick) << testCase.name;
    }
    ChatRoomModel self = sidebarRoom("s", Type::self, 1);
    self.lastSeq = 3;
    EXPECT_EQ(ChatRoomRowRules(self, nothingOpen, QStringLiteral("me")).tick(), ChatRowTick::seen);

    // The open room's record and newest message count for their own room only.
    ChatRowOpenRoom open;
    open.roomId = QStringLiteral("d");
    open.record = direct("me", 9);
    EXPECT_EQ(ChatRoomRowRules(direct("me", 1), open, QStringLiteral("me")).tick(),
              ChatRowTick::seen);
    open.roomId = QStringLiteral("other");
    open.record->id = QStringLiteral("other");
    EXPECT_EQ(ChatRoomRowRules(direct("me", 1), open, QStringLiteral("me")).tick(),
              ChatRowTick::sent);
}

TEST(ChatRoomRowTest, PreviewAndTimeFollowTheNewerOfRecordAndOpenRoom)
{
    ChatRoomModel room = sidebarRoom("r", Type::group, 5);
    room.lastSeq = 4;
    room.lastMessagePreview = QStringLiteral("  stored  ");
    room.lastMessageSender = person("u2", "Reza");

    ChatMessageModel newer;
    newer.seq = 6;
    newer.sender = person("u2");
    newer.createdAt = at(30);
    ChatRowOpenRoom open{QStringLiteral("r"), newer, QStringLiteral("newer text"), std::nullopt};
    const ChatRowOpenRoom nothingOpen;
    const QString me = QStringLiteral("me");

    EXPECT_EQ(ChatRoomRowRules(room, nothingOpen, me).preview(texts), QStringLiteral("stored"));
    EXPECT_EQ(ChatRoomRowRules(room, nothingOpen, me).time(),
              at(5).toLocalTime().toString(QStringLiteral("HH:mm")));
    EXPECT_EQ(ChatRoomRowRules(room, open, me).preview(texts), QStringLiteral("newer text"));
    EXPECT_EQ(ChatRoomRowRules(room, open, me).time(),
              at(30).toLocalTime().toString(QStringLiteral("HH:mm")));
    // A record as new as the open room keeps its own text.
    room.lastSeq = 6;
    EXPECT_EQ(ChatRoomRowRules(room, open, me).preview(texts), QStringLiteral("stored"));

    // Without any text: who wrote last (the name isolated, so that a Persian name in an
    // English line or a name's direction override leaves the line's order alone), or nothing
    // at all for an empty room.
    room.lastMessagePreview.clear();
    EXPECT_EQ(ChatRoomRowRules(room, nothingOpen, me).preview(texts),
              isolatedText(QStringLiteral("Reza")) + QStringLiteral(": Message"));
    room.lastMessageSender = person("me");
    EXPECT_EQ(ChatRoomRowRules(room, nothingOpen, me).preview(texts), texts.yourMessage);
    room.lastMessageSender.reset();
    EXPECT_EQ(ChatRoomRowRules(room, nothingOpen, me).preview(texts), texts.message);
    room.lastSeq = 0;
    EXPECT_EQ(ChatRoomRowRules(room, nothingOpen, me).preview(texts), QString());

    room.id = QStringLiteral("pending-direct-u1");
    EXPECT_EQ(ChatRoomRowRules(room, nothingOpen, me).time(), QString());
}

TEST(ChatRoomRowTest, MenuEntriesFollowTheRoomKind)
{
    using Action = ChatRoomMenuAction;
    const auto room = [](Type type, const char *project = nullptr) {
        ChatRoomModel made = sidebarRoom("r", type);
        if (project)
            made.projectId = QString::fromLatin1(project);
        return made;
    };
    const struct
    {
        const char *name;
        ChatRoomModel room;
        QList<Action> actions;
        QStringList labels;
        double height;
    } cases[] = {
        {"project chat", room(Type::group, "p"), {Action::leave}, {"chat.leave_group"}, 92},
        {"group",
         room(Type::group, ""),
         {Action::roomInfo, Action::leave},
         {"chat.room_info", "chat.leave_group"},
         92},
        {"channel",
         room(Type::channel),
         {Action::roomInfo, Action::leave},
         {"chat.room_info", "chat.leave_channel"},
         92},
        {"direct", room(Type::direct), {Action::deleteChat}, {"chat.delete_chat"}, 52},
        {"convo", room(Type::convo), {Action::deleteChat}, {"chat.delete_chat"}, 52},
        {"self", room(Type::self), {Action::deleteChat}, {"chat.delete_chat"}, 52},
    };
    for (const auto &testCase : cases) {
        const bool leave = chatRoomOffersLeave(testCase.room);
        const QList<ChatRoomMenuEntry> entries = chatRoomMenuEntries(testCase.room, !leave, leave);
        QList<Action> actions;
        QStringList labels;
        for (const ChatRoomMenuEntry &entry : entries) {
            actions.append(entry.action);
            labels.append(entry.labelKey);
            EXPECT_EQ(entry.isError, entry.action != Action::roomInfo) << testCase.name;
        }
        EXPECT_EQ(actions, testCase.actions) << testCase.name;
        EXPECT_EQ(labels, testCase.labels) << testCase.name;
        EXPECT_EQ(chatRoomMenuHeight(testCase.room), testCase.height) << testCase.name;
    }
    // Delete stands in for a leave action that is not given; without either only the details.
    EXPECT_EQ(chatRoomMenuEntries(room(Type::group), true, false).last().action,
              Action::deleteChat);
    EXPECT_EQ(chatRoomMenuEntries(room(Type::channel), false, false).size(), 1);
    EXPECT_TRUE(chatRoomMenuEntries(room(Type::direct), false, true).isEmpty());
}

TEST(ChatRoomRowTest, RemovalConfirmationsDeleteOrLeave)
{
    const ChatRoomRemovalTexts direct = chatRoomRemovalTexts(sidebarRoom("d", Type::direct));
    EXPECT_EQ(direct.dialogId, QStringLiteral("delete_chat"));
    EXPECT_EQ(direct.successKey, QStringLiteral("chat.chat_deleted"));
    EXPECT_TRUE(direct.forAll);
    const ChatRoomRemovalTexts channel = chatRoomRemovalTexts(sidebarRoom("c", Type::channel));
    EXPECT_EQ(channel.dialogId, QStringLiteral("leave_chat"));
    EXPECT_EQ(channel.titleKey, QStringLiteral("chat.leave_channel"));
    EXPECT_EQ(channel.messageKey, QStringLiteral("chat.leave_channel_confirm"));
    EXPECT_FALSE(channel.forAll);
    EXPECT_EQ(chatRoomRemovalTexts(sidebarRoom("g", Type::group)).titleKey,
              QStringLiteral("chat.leave_group"));

    EXPECT_EQ(chatRemovalDialogTitle(QStringLiteral("Delete"), QStringLiteral(" Ali ")),
              QStringLiteral("Delete «Ali»"));
    EXPECT_EQ(chatRemovalDialogTitle(QStringLiteral("Delete"), QStringLiteral("  ")),
              QStringLiteral("Delete"));
}

TEST(ChatRoomRowTest, ASecondRightClickWithinTheQuietTimeOpensNothing)
{
    ChatMenuOpenGuard guard;
    const struct
    {
        qint64 at;
        bool opens;
    } clicks[] = {{1000, true}, {1000, false}, {1249, false},
                  {1250, true}, {1300, false}, {2000, true}};
    for (const auto &click : clicks)
        EXPECT_EQ(guard.tryOpen(click.at), click.opens) << click.at;
}

} // namespace
