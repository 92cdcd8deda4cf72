#include "chat/screens/chat_project_rooms.h"
#include "chat/screens/sidebar/chat_sidebar_list.h"
#include "chat_sidebar_fixture.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

using Type = ChatRoomTypeModel;

QString displayTitle(const ChatRoomModel &room)
{
    return room.peer ? room.peer->name : room.title;
}

ChatSidebarListInput input(QList<ChatRoomModel> rooms)
{
    ChatSidebarListInput made;
    made.rooms = std::move(rooms);
    made.currentUserId = QStringLiteral("me");
    made.workspaceId = QStringLiteral("ws");
    made.now = at(100);
    made.displayTitle = displayTitle;
    static const ChatProjectRooms projectRules(
        {}, [](const QString &name) { return QStringLiteral("Chat of ") + name; });
    made.titleNamesProject = [](const QString &title, const QString &name) {
        return projectRules.titleNamesProject(title, name);
    };
    return made;
}

TEST(ChatSidebarListTest, OnePersonIsOneEntryWithTheSumOfUnreadCounts)
{
    ChatRoomModel noMembership = sidebarRoom("c2", Type::convo, 1, "u1");
    const QList<ChatRoomModel> rooms{sidebarRoom("d", Type::direct, 5, "u1", 2),
                                     sidebarRoom("g", Type::group, 8, nullptr, 4),
                                     sidebarRoom("c1", Type::convo, 9, "u1", 1), noMembership,
                                     sidebarRoom("d2", Type::direct, 3, "u2", 1)};
    const QList<ChatRoomModel> grouped = groupRoomsByPeer(rooms);
    // The person keeps the place of their first room, shown as their most recent room.
    EXPECT_EQ(ids(grouped), (QStringList{"c1", "g", "d2"}));
    EXPECT_EQ(grouped.at(0).membership->unreadCount, 3);
    EXPECT_EQ(grouped.at(1).membership->unreadCount, 4);

    // A missing membership counts nothing and becomes a plain one carrying the sum; of two
    // equal times the later room wins.
    const QList<ChatRoomModel> tied = groupRoomsByPeer(
        {sidebarRoom("x", Type::direct, 4, "u3"), sidebarRoom("y", Type::convo, 4, "u3")});
    ASSERT_EQ(ids(tied), QStringList{"y"});
    ASSERT_TRUE(tied.at(0).membership);
    EXPECT_EQ(tied.at(0).membership->unreadCount, 0);
    EXPECT_EQ(tied.at(0).membership->role, QStringLiteral("member"));
    EXPECT_TRUE(tied.at(0).membership->canPost);

    // A project's direct room has no person and stands alone.
    ChatRoomModel projectDirect = sidebarRoom("pd", Type::direct, 2, "u3");
    projectDirect.projectId = QStringLiteral("p");
    EXPECT_EQ(ids(groupRoomsByPeer({sidebarRoom("x", Type::direct, 4, "u3"), projectDirect})),
              (QStringList{"x", "pd"}));
}

TEST(ChatSidebarListTest, CategoriesKeepTheirRoomsInInboxOrder)
{
    ChatRoomModel project = sidebarRoom("proj", Type::group, 1);
    project.projectId = QStringLiteral("p-gone");
    ChatRoomModel pinned = sidebarRoom("pinned", Type::channel, 0);
    pinned.membership = ChatRoomMembershipModel{};
    pinned.membership->isPinned = true;
    const QList<ChatRoomModel> rooms{sidebarRoom("d", Type::direct, 2, "u1"),
                                     sidebarRoom("g", Type::group, 6),
                                     sidebarRoom("c", Type::convo, 4, "u2"),
                                     pinned,
                                     project,
                                     sidebarRoom("s", Type::self, 3)};
    const struct
    {
        ChatFilterCategory category;
        QStringList expected;
    } cases[] = {
        {ChatFilterCategory::all, {"pinned", "g", "c", "s", "d", "proj"}},
        {ChatFilterCategory::direct, {"c", "d"}},
        {ChatFilterCategory::groups, {"g", "proj"}},
        {ChatFilterCategory::channels, {"pinned"}},
        // Without shell projects the projects chip keeps rooms that name a project.
        {ChatFilterCategory::projects, {"proj"}},
    };
    for (const auto &testCase : cases) {
        ChatSidebarListInput in = input(rooms);
        in.category = testCase.category;
        EXPECT_EQ(ids(buildChatSidebarList(in)), testCase.expected)
            << static_cast<int>(testCase.category);
    }
}

TEST(ChatSidebarListTest, ProjectsViewFindsEachProjectsRoomOrAPlaceholder)
{
    const QString joined = QStringLiteral("گفت\u200cوگوی پروژه: ");
    const QString plain = QStringLiteral("گفتگوی پروژه: ");
    for (const QString &prefix : {joined, plain}) {
        ChatRoomModel empty = sidebarRoom("site-empty", Type::group, 9);
        empty.projectId = QStringLiteral("p1");
        ChatRoomModel busy = sidebarRoom("site-busy", Type::group, 1);
        busy.projectId = QStringLiteral("p1");
        busy.lastSeq = 4;
        ChatRoomModel byTitle = sidebarRoom("app-room", Type::group, 2);
        byTitle.title = prefix + QStringLiteral("App");
        ChatRoomModel stray = sidebarRoom("stray", Type::group, 3);
        stray.projectId = QStringLiteral("p-elsewhere");
        ChatSidebarListInput in =
            input({stray, empty, sidebarRoom("g", Type::group, 5), busy, byTitle});
        in.category = ChatFilterCategory::projects;
        in.projects = {{QStringLiteral("p1"), QStringLiteral("Site")},
                       {QStringLiteral("p2"), QStringLiteral("App")},
                       {QStringLiteral("p3"), QStringLiteral("Docs"), QStringLiteral("notes")}};

        const QList<ChatRoomModel> list = buildChatSidebarList(in);
        ASSERT_EQ(ids(list), (QStringList{"site-busy", "app-room", "pending-project-p3", "stray"}))
            << prefix.toStdString();
        EXPECT_EQ(list.at(0).title, QStringLiteral("Site"));
        EXPECT_EQ(list.at(1).title, QStringLiteral("App"));
        EXPECT_EQ(list.at(1).projectId, QStringLiteral("p2"));
        const ChatRoomModel &placeholder = list.at(2);
        EXPECT_EQ(placeholder.title, QStringLiteral("Docs"));
        EXPECT_EQ(placeholder.description, QStringLiteral("notes"));
        EXPECT_EQ(placeholder.projectId, QStringLiteral("p3"));
        EXPECT_EQ(placeholder.type, Type::group);
        EXPECT_EQ(placeholder.businessId, QStringLiteral("ws"));
        EXPECT_EQ(placeholder.createdAt, at(100));

        // The search narrows the projects view too.
        in.query = QStringLiteral("doc");
        EXPECT_EQ(ids(buildChatSidebarList(in)), QStringList{"pending-project-p3"});
    }
}

TEST(ChatSidebarListTest, SearchOffersRoomsThenPeopleWithoutARow)
{
    ChatRoomModel archived = sidebarRoom("archived-with-alina", Type::direct, 1, "u2");
    archived.archivedAt = at(2);
    ChatRoomModel sharedGroup = sidebarRoom("team", Type::group, 7);
    sharedGroup.lastMessagePreview = QStringLiteral("hello");
    ChatRoomModel withAli = sidebarRoom("with-ali", Type::direct, 5, "u1");
    withAli.peer->name = QStringLiteral("Ali Karimi");
    const QList<ChatRoomModel> rooms{withAli, sharedGroup, archived};
    WorkspaceMember flaggedMe = workspaceMember("m0", "Ali Me");
    flaggedMe.isCurrentUser = true;
    WorkspaceMember meById = workspaceMember("me", "Ali Myself");
    const QList<WorkspaceMember> members{
        flaggedMe,
        meById,
        workspaceMember("u1", "Ali"),
        workspaceMember("u2", "Alina"),
        workspaceMember("u3", "Reza", "r@x", "ALI's designer"),
        workspaceMember("u4", "Sam", "sam.ali@x"),
        workspaceMember("u5", "Nobody"),
    };
    ChatSidebarListInput in = input(rooms);
    in.members = members;
    // The category does not hide a person's room from the people search.
    in.category = ChatFilterCategory::channels;
    in.query = QStringLiteral("ALI");

    const QList<ChatRoomModel> list = buildChatSidebarList(in);
    EXPECT_EQ(ids(list), (QStringList{"with-ali", "archived-with-alina", "pending-direct-u3",
                                      "pending-direct-u4"}));
    EXPECT_EQ(list.at(2).lastMessagePreview, QStringLiteral("ALI's designer"));
    EXPECT_EQ(list.at(2).peer->id, QStringLiteral("u3"));
    EXPECT_EQ(list.at(2).peer->name, QStringLiteral("Reza"));
    EXPECT_EQ(list.at(2).type, Type::direct);
    EXPECT_EQ(list.at(3).lastMessagePreview, QStringLiteral("sam.ali@x"));

    // The matching rooms come first; a person who has a row already is not offered again, and
    // a person who shares a room (even an archived one) is offered that room, never a
    // placeholder.
    in.category = ChatFilterCategory::all;
    in.members.append(workspaceMember("u1", "Ali"));
    EXPECT_EQ(
        ids(buildChatSidebarList(in)),
        (QStringList{"with-ali", "archived-with-alina", "pending-direct-u3", "pending-direct-u4"}));

    // The preview is searched too; without a query nobody is offered.
    in.query = QStringLiteral("hello");
    EXPECT_EQ(ids(buildChatSidebarList(in)), QStringList{"team"});
    in.query.clear();
    EXPECT_EQ(ids(buildChatSidebarList(in)),
              (QStringList{"team", "with-ali", "archived-with-alina"}));
}

TEST(ChatSidebarListTest, PersonFocusListsThatPersonsRooms)
{
    ChatRoomModel archivedDirect = sidebarRoom("old-direct", Type::direct, 9, "u1");
    archivedDirect.membership = ChatRoomMembershipModel{};
    archivedDirect.membership->archivedAt = at(9);
    ChatRoomModel topic = sidebarRoom("topic-b", Type::convo, 7, "u1", 2);
    topic.lastMessagePreview = QStringLiteral("latest");
    const QList<ChatRoomModel> rooms{sidebarRoom("topic-a", Type::convo, 3, "u1"), topic,
                                     archivedDirect, sidebarRoom("other", Type::direct, 8, "u2")};
    ChatSidebarListInput in = input(rooms);
    in.focusedPeerId = QStringLiteral("u1");
    in.members = {workspaceMember("u9", "topic person")};

    const QList<ChatRoomModel> list = buildChatSidebarList(in);
    ASSERT_EQ(ids(list), (QStringList{"pending-direct-u1", "topic-b", "topic-a"}));
    const ChatRoomModel &placeholder = list.first();
    EXPECT_EQ(placeholder.type, Type::direct);
    EXPECT_TRUE(placeholder.title.isEmpty());
    EXPECT_TRUE(placeholder.lastMessagePreview.isEmpty());
    EXPECT_EQ(placeholder.membership->unreadCount, 2);

    // The search keeps direct rooms and matches stored titles; people are not offered.
    in.query = QStringLiteral("TOPIC-A");
    EXPECT_EQ(ids(buildChatSidebarList(in)), (QStringList{"pending-direct-u1", "topic-a"}));

    // With a direct room no placeholder is made, and the direct room leads.
    in.query.clear();
    in.rooms.append(sidebarRoom("direct", Type::direct, 1, "u1"));
    EXPECT_EQ(ids(buildChatSidebarList(in)), (QStringList{"direct", "topic-b", "topic-a"}));

    // The people rail lists everyone once, in inbox order, with no category.
    EXPECT_EQ(ids(buildChatPeopleList(in.rooms)), (QStringList{"old-direct", "other"}));
}

TEST(ChatSidebarListTest, NarrowWidthCollapsesUntilTheUserExpands)
{
    EXPECT_EQ(ChatSidebarCollapse::availableWidth(923, true), 699);
    EXPECT_EQ(ChatSidebarCollapse::availableWidth(923, false), 883);

    enum Step
    {
        width,
        toggle
    };
    const struct
    {
        Step step;
        int value;
        bool collapsed;
    } steps[] = {
        {width, 900, false},
        {width, 699, true},
        {toggle, 0, false},
        // Expanded by the user: stays while the width stays narrow or grows.
        {width, 650, false},
        {width, 720, false},
        // Falling below again collapses.
        {width, 690, true},
        // A wider window never expands.
        {width, 1200, true},
        {toggle, 0, false},
        {width, 1200, false},
    };
    ChatSidebarCollapse collapse;
    for (const auto &entry : steps) {
        if (entry.step == toggle)
            collapse.toggle();
        else
            collapse.applyWidth(entry.value);
        EXPECT_EQ(collapse.isCollapsed, entry.collapsed) << entry.value;
    }
}

} // namespace
