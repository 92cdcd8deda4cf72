// Where a clicked notification leads, for the payloads the notifications socket and the task
// reminders build and for foreign ones.

#include "desktop/notifications/notification_opener.h"
#include "desktop/notifications/notification_target.h"

#include <QStringList>

#include <gtest/gtest.h>

using vesk::NotificationOpener;
using vesk::NotificationTarget;

namespace {

// One row of the table: a payload as it arrives with a click, and the module, address and room it
// must resolve to. The name ends up in the test's own name through the generator at the suite's
// instantiation, so it has to be unique and made of letters, digits and underscores.
struct Case
{
    const char *name;
    const char *payload;
    const char *module; // nullptr: no module is selected
    const char *location;
    // Rows that lead to no chat room leave this out, and so also check that no room identifier is
    // reported.
    const char *room = "";
};

class NotificationTargetTable : public testing::TestWithParam<Case>
{};

TEST_P(NotificationTargetTable, resolves)
{
    const Case &c = GetParam();
    const NotificationTarget target = NotificationTarget::resolve(QString::fromUtf8(c.payload));
    // No module and an empty module name are different results, so the null pointer is checked as
    // an absent value. The dereference in the failure message is reached only when the expectation
    // fails, which is when the value exists.
    if (c.module)
        EXPECT_EQ(target.module, QString::fromLatin1(c.module));
    else
        EXPECT_FALSE(target.module.has_value()) << target.module->toStdString();
    EXPECT_EQ(target.location, QString::fromUtf8(c.location));
    EXPECT_EQ(target.roomId, QString::fromLatin1(c.room));
}

// Each row changes one thing, so a failing name points at the rule. For addressBeforeKeys the
// address gives "abc" and the key gives "zz": the result is /chat?room=abc. A project identifier
// puts chat and task routes under /projects/p1, but a letter stays at /mail?letter=55. An unsafe
// identifier is dropped, not escaped: the bad projectId loses just the project prefix and keeps
// room r1, while a bad roomId leaves plain /chat. A payload that is not JSON but reads as a path
// is taken as the address itself.
const Case kCases[] = {
    {"chatObjectId", R"({"source":"chat","url":"","objectId":42})", "chat", "/chat?room=42", "42"},
    // The address comes before the keys.
    {"addressBeforeKeys", R"({"source":"veskchat","url":"/app/zozizoro/rooms/abc/","roomId":"zz"})",
     "chat", "/chat?room=abc", "abc"},
    {"chatUnderProject", R"({"source":"chat","roomId":"r1","projectId":"p1"})", "chat",
     "/projects/p1/chat?room=r1", "r1"},
    // A task reminder: "/tasks?task=7" has no slash after "tasks", so the key gives the id.
    {"taskReminder", R"({"source":"tasks","taskId":7,"workspaceId":"w1","url":"/tasks?task=7"})",
     "tasks", "/tasks?task=7"},
    {"taskUnderProject", R"({"source":"task","taskId":"7","projectId":"p1"})", "tasks",
     "/projects/p1/tasks?task=7"},
    {"letterFromAddress", R"({"source":"letters","url":"/api/letters/items/55/","projectId":"p"})",
     "mail", "/mail?letter=55"},
    {"emailWithoutId", R"({"source":"email"})", "mail", "/mail"},
    {"conversationUnderInnerProject",
     R"({"source":"ai","url":"/x/conversation/x1","payload":{"project_id":"p2"}})", "ai",
     "/projects/p2/ai/conversation/x1"},
    {"projectSettings", R"({"source":"project","url":"/projects/p9/settings"})", "projects",
     "/projects/p9"},
    {"inAppAddress", R"({"source":"system","url":"/profile"})", nullptr, "/profile"},
    {"businessesPath", R"({"source":"system","url":"/businesses/3/"})", "ai", "/ai"},
    {"relativeAddress", R"({"source":"system","url":"profile"})", "ai", "/ai"},
    {"plainTextProjectPath", "/projects/p3/overview", "projects", "/projects/p3"},
    {"brokenJson", R"({"source":"chat")", "ai", "/ai"},
    {"capitalSource", R"({"source":"CHAT","objectId":"r5"})", "chat", "/chat?room=r5", "r5"},
    // The address tests are case-sensitive; "/CHAT" is only an in-app address.
    {"capitalAddress", R"({"source":"x","url":"/CHAT/r1"})", nullptr, "/CHAT/r1"},
    {"nullRoomKey", R"({"source":"x","roomId":null})", "chat", "/chat"},
    // Identifiers from keys cannot carry a path or a query into the route.
    {"unsafeRoomId", R"({"source":"chat","roomId":"r1&task=2"})", "chat", "/chat"},
    {"unsafeTaskId", R"({"source":"tasks","taskId":"../../mail?letter=1"})", "tasks", "/tasks"},
    {"unsafeLetterId", R"({"source":"mail","letterId":"5#x"})", "mail", "/mail"},
    {"unsafeProjectId", R"({"source":"chat","roomId":"r1","projectId":"p/../../x"})", "chat",
     "/chat?room=r1", "r1"},
    {"unsafeFallback", R"({"source":"chat","objectId":"a b"})", "chat", "/chat"},
};

INSTANTIATE_TEST_SUITE_P(Payloads, NotificationTargetTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                             // Without this generator the cases would be numbered. Now a failure
                             // reads Payloads/NotificationTargetTable.resolves/chatObjectId.
                             return std::string(info.param.name);
                         });

TEST(NotificationOpener, bringsTheWindowForwardSelectsTheModuleOpensTheRoomAndNavigates)
{
    QStringList calls;
    // The callbacks are, in order: is the layout mounted, bring the window forward, select a
    // module, open a room, navigate. They write into one list, so comparing it checks the order as
    // well as the arguments.
    NotificationOpener opener({[] { return true; }, [&] { calls << "forward"; },
                               [&](const QString &m) { calls << "module " + m; },
                               [&](const QString &r) { calls << "room " + r; },
                               [&](const QString &l) { calls << "go " + l; }});
    opener.open(R"({"source":"chat","objectId":"r7"})");
    EXPECT_EQ(calls, (QStringList{"forward", "module chat", "room r7", "go /chat?room=r7"}));

    calls.clear();
    // This address resolves to no module and no room, so those two steps are left out while the
    // window still comes forward first.
    opener.open(QStringLiteral("/profile"));
    EXPECT_EQ(calls, (QStringList{"forward", "go /profile"}));
}

TEST(NotificationOpener, doesNothingForAnEmptyPayloadOrAnUnmountedLayout)
{
    bool mounted = true;
    int calls = 0;
    NotificationOpener opener(
        {[&] { return mounted; }, [&] { ++calls; }, {}, {}, [&](const QString &) { ++calls; }});
    // The two reasons are tried apart: first an empty payload with the layout mounted, then a good
    // payload with the layout gone. One shared counter covers both the window and the navigation.
    opener.open(QString());
    mounted = false;
    opener.open(QStringLiteral("/profile"));
    EXPECT_EQ(calls, 0);
}

TEST(NotificationOpener, aFailureOnTheWayEndsAtTheAssistant)
{
    QStringList locations;
    // An absent mounted check counts as mounted, or the fallback could not be reached. The module
    // step throws before navigation, so /tasks?task=3 is not visited and /ai is the single entry.
    NotificationOpener opener({{},
                               {},
                               [](const QString &) { throw std::runtime_error("no shell"); },
                               {},
                               [&](const QString &l) { locations << l; }});
    opener.open(R"({"source":"tasks","taskId":"3"})");
    EXPECT_EQ(locations, QStringList{"/ai"});
}

} // namespace
