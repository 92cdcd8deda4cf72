/*
 * Pins down how a room list is reduced to one room per project, and which of the removed rooms may
 * also be deleted on the server. Both tests build small room lists with the room() helper and pass
 * them to dedupe() on the shared rules object, which returns the surviving rooms and reports
 * dropped ones through an output list. The first test compares both lists; the second feeds the
 * single dropped room to mayDeleteOnServer() with "me" as the current user.
 */
#include "chat/screens/chat_project_rooms.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The defaults describe an empty room: sequence 0, no preview, no last message time, creator "me".
// A case therefore spells out only what should decide its outcome. Without a project id, a room
// can be tied to a project only through its title.
ChatRoomModel room(const char *id, std::optional<QString> project = {}, qint64 lastSeq = 0,
                   const char *title = "", const char *created = "2024-03-01T09:00:00Z",
                   const char *lastAt = nullptr)
{
    ChatRoomModel made;
    made.id = QString::fromLatin1(id);
    made.projectId = project;
    made.lastSeq = lastSeq;
    // UTF-8 is needed here because one case uses a Persian title; ids and dates are plain ASCII.
    made.title = QString::fromUtf8(title);
    made.createdAt = QDateTime::fromString(QString::fromLatin1(created), Qt::ISODate);
    if (lastAt)
        made.lastMessageAt = QDateTime::fromString(QString::fromLatin1(lastAt), Qt::ISODate);
    made.createdBy = QStringLiteral("me");
    return made;
}

QStringList ids(const QList<ChatRoomModel> &rooms)
{
    QStringList list;
    for (const ChatRoomModel &entry : rooms)
        list.append(entry.id);
    return list;
}

// The callback supplies the translated title, so for project "p" both "Site" and "Chat of Site"
// should match.
const ChatProjectRooms rules({{QStringLiteral("p"), QStringLiteral("Site")}},
                             [](const QString &name) { return QStringLiteral("Chat of ") + name; });

TEST(ChatProjectRoomsTest, KeepsOneRoomPerProjectInThePlaceOfTheFirst)
{
    const QString p = QStringLiteral("p");
    struct Case
    {
        const char *name;
        QList<ChatRoomModel> rooms;
        QStringList kept;
        QStringList dropped;
    };
    ChatRoomModel withPreview = room("b", p);
    withPreview.lastMessagePreview = QStringLiteral("hi");
    // In the first case b (sequence 5) beats the empty a but takes a's slot, giving x, b, y. A
    // loser that has messages appears in neither list: with sequences 9 and 4, a is kept and
    // nothing is reported as dropped.
    const Case cases[] = {
        {"messages win, in the first one's place",
         {room("x"), room("a", p), room("y"), room("b", p, 5)},
         {"x", "b", "y"},
         {"a"}},
        {"a preview counts as messages", {room("a", p), withPreview}, {"b"}, {"a"}},
        {"the higher sequence wins; a room with messages is never dropped",
         {room("a", p, 9), room("b", p, 4)},
         {"a"},
         {}},
        {"the later last message wins",
         {room("a", p, 3, "", "2024-03-01T09:00:00Z", "2024-03-02T09:00:00Z"),
          room("b", p, 3, "", "2024-03-01T09:00:00Z", "2024-03-03T09:00:00Z")},
         {"b"},
         {}},
        {"both empty: the earlier created stays",
         {room("a", p, 0, "", "2024-03-05T09:00:00Z"), room("b", p, 0, "", "2024-03-01T09:00:00Z")},
         {"b"},
         {"a"}},
        {"titles name projects: the name, the translated and the Persian title",
         {room("a", p, 2), room("b", {}, 0, "Site"), room("c", {}, 0, "Chat of Site"),
          room("d", {}, 0, "گفت\u200cوگوی پروژه: Site"), room("e", {}, 0, "Other")},
         {"a", "e"},
         {"b", "c", "d"}},
        {"a repeated id is taken once", {room("a"), room("a")}, {"a"}, {}},
    };
    for (const Case &c : cases) {
        QList<ChatDroppedRoom> dropped;
        EXPECT_EQ(ids(rules.dedupe(c.rooms, &dropped)), c.kept) << c.name;
        QStringList droppedIds;
        for (const ChatDroppedRoom &entry : dropped)
            droppedIds.append(entry.room.id);
        EXPECT_EQ(droppedIds, c.dropped) << c.name;
    }
}

TEST(ChatProjectRoomsTest, OnlyAnEmptyRoomOfTheUserThatNamesItsProjectIsDeletedOnTheServer)
{
    const QString p = QStringLiteral("p");
    ChatRoomModel others = room("b", p);
    others.createdBy = QStringLiteral("someone else");
    ChatRoomModel unknownCreator = room("b", p);
    // An unset creator is a separate case from a different one; neither may count as "me".
    unknownCreator.createdBy.reset();
    struct Case
    {
        const char *name;
        QList<ChatRoomModel> rooms;
        bool deleted;
    };
    // Room a has sequence 3 throughout, so the empty b is the one dropped and only its project
    // link or creator varies.
    const Case cases[] = {
        {"explicit, empty, mine", {room("a", p, 3), room("b", p)}, true},
        {"matched by title only", {room("a", p, 3), room("b", {}, 0, "Site")}, false},
        {"created by someone else", {room("a", p, 3), others}, false},
        {"creator unknown", {room("a", p, 3), unknownCreator}, false},
    };
    for (const Case &c : cases) {
        QList<ChatDroppedRoom> dropped;
        rules.dedupe(c.rooms, &dropped);
        // Must be an ASSERT: first() on an empty list is invalid, so the test has to stop here.
        ASSERT_EQ(dropped.size(), 1) << c.name;
        EXPECT_EQ(ChatProjectRooms::mayDeleteOnServer(dropped.first(), QStringLiteral("me")),
                  c.deleted)
            << c.name;
    }
}

} // namespace
