/*
 * Pins down how a location string becomes a page on screen, and how the pages visited are
 * remembered. A location passes the redirects, which depend on the signed-in flag and on the mail
 * and board guards, then the route table, which yields a page and its arguments. The place where
 * it finally lands is recorded in the history, and back and forward send recorded locations
 * through the same path again. Most checks are tables of rows run in a loop, with a trace naming
 * the failing row. Time in the history checks comes from a replaceable clock counting
 * microseconds, so the wait between moves is tested without sleeping.
 */
#include "core/logging/app_logger.h"
#include "core/navigation/app_router.h"
#include "core/navigation/navigation_history_view_model.h"
#include "core/navigation/navigation_redirect.h"
#include "core/navigation/page_transitions.h"
#include "core/navigation/route_table.h"
#include "core/navigation/sidebar_module_item.h"
#include "core/providers/core_providers.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// Gives an absent value a visible marker, so that a table row can tell it from an empty text.
// Other values use their text form, which is how the flag openComposer becomes "true" or "false"
// in the expected pairs.
QString str(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

// ---------------------------------------------------------------------------------------
// Module catalogue

TEST(SidebarModules, ProviderListsTheSixModulesInSidebarOrder)
{
    ProviderContainer container;
    // The ids are compared as a list, so a changed order fails just as a missing module does. The
    // index checks further down rely on that order: 0 is "ai", 1 is "chat" and 5 is "notes".
    const auto modules = container.read(sidebarModulesProvider);
    QStringList ids;
    for (const auto &m : modules)
        ids << m.id;
    EXPECT_EQ(ids, QStringList({"ai", "chat", "tasks", "mail", "cloud", "notes"}));

    QStringList comingSoon;
    for (const auto &m : modules) {
        if (m.isComingSoon()) {
            comingSoon << m.id;
            EXPECT_EQ(m.badgeVariant, QStringLiteral("warning"));
            EXPECT_EQ(m.badgeLabel, QStringLiteral("بزودی"));
        } else {
            // A module that is ready must have no badge key at all. The id is streamed into the
            // failure text because the loop sets no trace of its own.
            EXPECT_FALSE(m.badgeKey.has_value()) << m.id.toStdString();
        }
        EXPECT_EQ(m.badgeCount, 0);
    }
    EXPECT_EQ(comingSoon, QStringList({"cloud", "notes"}));

    // The new-conversation caption carries a zero-width non-joiner.
    EXPECT_TRUE(modules.at(0).ctaLabel.contains(QChar(0x200C)));
    // The assistant and the chat module share one caption key, so a change of that key has to be
    // made for both.
    EXPECT_EQ(modules.at(0).ctaKey, modules.at(1).ctaKey);
    EXPECT_EQ(modules.at(5).icon, modules.at(5).activeIcon);
    EXPECT_NE(modules.at(0).icon, modules.at(0).activeIcon);
}

TEST(SidebarModules, ItemsAreEqualByIdAndLookedUpById)
{
    // The copy differs from its source in the label key alone and must still compare equal. Code
    // that needs to notice a changed label therefore can't rely on comparing items.
    SidebarModuleItem a = *findSidebarModule("mail");
    SidebarModuleItem b = a;
    b.labelKey = "other";
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.route, "/mail");
    EXPECT_FALSE(findSidebarModule("board").has_value());
}

// ---------------------------------------------------------------------------------------
// Route table: which route and screen a location shows, with which arguments.

TEST(RouteTable, LocationsResolveToTheirScreensAndArguments)
{
    // One row gives a location and the route name, page name and arguments it must resolve to. An
    // empty page name, as in the "projectLink" row, stands for a route that has no page of its
    // own.
    struct Case
    {
        const char *location;
        const char *route;
        const char *page;
        // Expected arguments as "name=value" pairs ("<null>" for an absent value).
        QStringList arguments;
    };
    const Case cases[] = {
        {"/login", "login", "SignInScreen", {}},
        {"/ai", "ai", "ProjectAiChatPage", {"projectId=<null>"}},
        {"/ai/", "ai", "ProjectAiChatPage", {"projectId=<null>"}},
        {"/projects", "projects", "ProjectsPage", {}},
        // The project and its AI location show the same start page of the project.
        {"/projects/p1", "project", "ProjectAiChatPage", {"projectId=p1"}},
        {"/projects/p1/ai", "projectAi", "ProjectAiChatPage", {"projectId=p1"}},
        {"/ai/conversation/c7",
         "aiConversation",
         "AiChatPage",
         {"conversationId=c7", "projectId=<null>"}},
        {"/ai/conversation/new",
         "aiConversation",
         "AiChatPage",
         {"conversationId=new", "projectId=<null>"}},
        {"/projects/p1/ai/conversation/c7",
         "projectAiConversation",
         "AiChatPage",
         {"conversationId=c7", "projectId=p1"}},
        {"/chat", "chat", "ChatPage", {"projectId=<null>", "initialRoomId=<null>"}},
        {"/chat?room=r9", "chat", "ChatPage", {"projectId=<null>", "initialRoomId=r9"}},
        {"/projects/p1/chat?room=r9",
         "projectChat",
         "ChatPage",
         {"projectId=p1", "initialRoomId=r9"}},
        {"/tasks?task=t1", "tasks", "TasksPage", {"projectId=<null>", "taskId=t1"}},
        // A project's task list takes no task to open.
        {"/projects/p1/tasks?task=t1",
         "projectTasks",
         "TasksPage",
         {"projectId=p1", "taskId=<null>"}},
        {"/projects/p1/board", "projectBoard", "TaskBoardScreen", {"projectId=p1"}},
        {"/projects/p1/calendar", "projectCalendar", "ProjectCalendarPlaceholderPage", {}},
        {"/mail?letter=42&compose=1", "mail", "MailPage", {"letterId=42", "openComposer=true"}},
        // Only "1" opens the composer.
        {"/mail?letter=42&compose=true", "mail", "MailPage", {"letterId=42", "openComposer=false"}},
        {"/mail", "mail", "MailPage", {"letterId=<null>", "openComposer=false"}},
        {"/cloud", "cloud", "CloudPlaceholderPage", {}},
        {"/profile", "profile", "ProfilePage", {}},
        // Identifiers are decoded: an encoded slash stays inside its one segment.
        {"/projects/a%2Fb/chat",
         "projectChat",
         "ChatPage",
         {"projectId=a/b", "initialRoomId=<null>"}},
        {"/businesses/b1/projects/p1", "projectLink", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        const auto match = RouteTable::match(c.location);
        // The lines below dereference the match, so a missing one has to end the test here instead
        // of merely being noted.
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->name, c.route);
        EXPECT_EQ(match->page(), c.page);
        // The page is available both as a name and as an enum value. Turning the enum value back
        // into a name shows that the two agree for this route.
        EXPECT_EQ(RoutePage::name(match->pageKind), c.page);
        QStringList arguments;
        for (auto it = match->arguments.cbegin(); it != match->arguments.cend(); ++it)
            arguments << it.key() + "=" + str(*it);
        QStringList expected = c.arguments;
        // Both sides are sorted because the match hands out its arguments in its container's
        // order, while the rows list them in reading order. Comparing whole lists also catches an
        // argument that no row expects.
        arguments.sort();
        expected.sort();
        EXPECT_EQ(arguments, expected);
    }

    // These must stay without a match so that the fallback for unknown locations can take over. An
    // empty segment in the middle, as in "/projects//chat", is refused, although the trailing
    // slash of "/ai/" is accepted above.
    for (const char *unknown :
         {"/notes", "/projects/p1/notes", "/ai/conversation", "/x//y", "/projects//chat"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(RouteTable::match(unknown).has_value());
    }
}

TEST(RouteTable, ConversationPagesShareOneKeySoThePageKeepsItsState)
{
    // A conversation inside a project and one outside it must give the same key, even though their
    // routes differ. The start page and the chat page need keys of their own, or a switch between
    // them would look like staying on one page.
    const auto global = RouteTable::match("/ai/conversation/c1");
    const auto inProject = RouteTable::match("/projects/p1/ai/conversation/new");
    const auto start = RouteTable::match("/ai");
    EXPECT_EQ(global->pageKey, "ai_conversation_page");
    EXPECT_EQ(inProject->pageKey, "ai_conversation_page");
    EXPECT_NE(start->pageKey, "ai_conversation_page");
    EXPECT_NE(RouteTable::match("/chat")->pageKey, start->pageKey);
}

// ---------------------------------------------------------------------------------------
// Redirects and deep links: where a location finally lands, signed in and out.

struct Landing
{
    bool signedIn;
    const char *asked;
    const char *lands; // final location, or the unmatched page's target when unmatched
    // Rows that leave this out expect a real match, and "lands" is then compared with the matched
    // location. When it is true, "lands" is compared with the guessed target instead.
    bool unmatched = false;
};

// GoogleTest builds a new fixture for every test, so the guard settings below start from their
// defaults each time, whatever an earlier test did to them.
class RouterFixture : public ::testing::Test
{
protected:
    void SetUp() override { LogFacility::instance().setPrinting(false); }

    // Mail-gate and board seams that tests switch per case.
    bool mailBlocked = false;
    // Counts the calls to the mail gate, which lets a test tell "asked and allowed" from "never
    // asked".
    int mailChecks = 0;
    QString boardTarget = "/projects/p1/board";

    // The order matters: the mail gate comes first, the board target second. Both lambdas capture
    // the fixture and read its members when they are called, so a test can flip mailBlocked after
    // setGuards and the router sees the new answer on its next navigation. They must not be called
    // after the fixture is gone.
    NavigationGuards guards()
    {
        return {[this] {
                    ++mailChecks;
                    return mailBlocked;
                },
                [this] { return boardTarget; }};
    }
};

TEST_F(RouterFixture, LocationsLandWhereTheRedirectsSendThem)
{
    // A row may take several passes through the redirects. For example "/businesses/b1/letters/99"
    // is first rewritten to "/mail?letter=99", and that location then has to pass the mail gate,
    // which is open here because mailBlocked keeps its default of false.
    const Landing cases[] = {
        // Signed out: everything but the sign-in page goes to it, deep links included.
        {false, "/projects", "/login"},
        {false, "/ai", "/login"},
        {false, "/login", "/login"},
        {false, "/login?next=x", "/login?next=x"},
        {false, "/businesses/b1/zozizoro/rooms/r-42", "/login"},
        {false, "/nowhere", "/login"},
        // Signed in: off the sign-in page and off the two never-shown locations.
        {true, "/login", "/ai"},
        {true, "/", "/ai"},
        {true, "/search", "/ai"},
        {true, "/search?q=x", "/ai"},
        {true, "/chat?room=r9", "/chat?room=r9"},
        {true, "/projects/p1/tasks", "/projects/p1/tasks"},
        // Backend links open the objects they name.
        {true, "/businesses/b1/zozizoro/rooms/r-42/messages/m9", "/chat?room=r-42"},
        {true, "/businesses/b1/zozizoro/rooms/r-42", "/chat?room=r-42"},
        {true, "/businesses/b1/tasks/items/t_7", "/tasks?task=t_7"},
        {true, "/businesses/b1/letters/items/99", "/mail?letter=99"},
        {true, "/businesses/b1/letters/99", "/mail?letter=99"},
        // An identifier is cut at the first character outside the safe set, so nothing
        // after it (a query of its own, a path) reaches the target.
        {true, "/businesses/b1/zozizoro/rooms/r1&x=y", "/chat?room=r1"},
        {true, "/businesses/b1/tasks/items/t1.json", "/tasks?task=t1"},
        // A workspace's project link opens the project; the trailing slash is ignored.
        {true, "/businesses/b1/projects/p-5", "/projects/p-5"},
        {true, "/businesses/b1/projects/p-5/", "/projects/p-5"},
        // An encoded identifier stays one segment when it is put back into a path.
        {true, "/businesses/b1/projects/a%2F..%2Fmail", "/projects/a%2F..%2Fmail"},
        // Other backend links land on the assistant.
        {true, "/businesses/b1/notes/n1", "/ai"},
        {true, "/businesses/b1/projects/p-5/settings", "/ai"},
        {true, "/businesses/b1", "/ai"},
        // "/board" asks the shell which project's board to open.
        {true, "/board", "/projects/p1/board"},
        // Locations no route knows: the spinner page, then the best guess.
        {true, "/notes", "/ai", true},
        {true, "/old/mail/items/abc", "/mail?letter=abc", true},
        {true, "/old/rooms/r5/x", "/chat?room=r5", true},
        {true, "/mytasks/t9", "/tasks?task=t9", true},
        // Backend-looking fragments in ordinary locations are taken as links too.
        {true, "/old/tasks/t9/x", "/tasks?task=t9"},
        {true, "/old/zozizoro", "/ai", true},
    };
    for (const Landing &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.signedIn ? "in" : "out", c.asked).toStdString());
        // A new router for each row keeps the signed-in flag and the stack of one row from
        // influencing the next.
        AppRouter router(c.signedIn);
        router.setGuards(guards());
        const auto resolution = router.resolve(c.asked);
        // The flag is checked before the location because it decides which field holds the answer.
        // "/old/mail/items/abc" must be unmatched with the target "/mail?letter=abc", while
        // "/old/tasks/t9/x" must match directly at "/tasks?task=t9".
        EXPECT_EQ(resolution.unmatched, c.unmatched);
        if (c.unmatched)
            EXPECT_EQ(resolution.unmatchedTarget, c.lands);
        else
            EXPECT_EQ(resolution.match.location, c.lands);
    }
}

TEST_F(RouterFixture, MailGateAsksTheWorkspaceOnlyForSignedInMailLocations)
{
    struct Case
    {
        const char *asked;
        bool blocked;
        const char *lands;
        // Tells whether the gate has to be consulted at all. The "/chat" row has a blocked gate
        // and still lands on "/chat", so a blocked workspace loses mail and nothing else.
        bool asks;
    };
    const Case cases[] = {
        {"/mail?letter=5", true, "/ai", true},
        {"/mail", false, "/mail", true},
        // Letter links go through the gate on their second pass.
        {"/businesses/b1/letters/7", true, "/ai", true},
        {"/mailbox", true, "/ai", false}, // unmatched; guessed target, gate never asked
        {"/chat", true, "/chat", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        mailBlocked = c.blocked;
        mailChecks = 0;
        AppRouter router(true);
        router.setGuards(guards());
        // The counter is cleared again once the router is built and wired, so that only calls made
        // by resolve() are counted.
        mailChecks = 0;
        const auto resolution = router.resolve(c.asked);
        EXPECT_EQ(resolution.unmatched ? resolution.unmatchedTarget : resolution.match.location,
                  c.lands);
        // What matters is whether the gate was asked, not how often, since a location can go
        // through the redirects more than once.
        EXPECT_EQ(mailChecks > 0, c.asks);
    }

    // Without a wired gate (no current workspace known) mail is let through.
    AppRouter unwired(true);
    // Leaving out setGuards must not lock the user out of mail or call an empty function.
    EXPECT_EQ(unwired.resolve("/mail").match.location, "/mail");
}

TEST_F(RouterFixture, BoardWithoutProjectsAndEndlessRedirectsEndSafely)
{
    AppRouter router(true);
    boardTarget = "/projects";
    router.setGuards(guards());
    // The answer of the board guard may be any location, not just a board. With no project to
    // open, "/projects" is resolved like a location the user asked for.
    EXPECT_EQ(router.resolve("/board").match.location, "/projects");

    // A board seam that answers "/board" again would loop forever: the chain is cut.
    boardTarget = "/board";
    router.setGuards(guards());
    // Each pass turns "/board" into "/board" again, so no pass would ever settle. The router has
    // to give up and report the location as unmatched with "/ai" as the target, rather than hang.
    const auto looped = router.resolve("/board");
    EXPECT_TRUE(looped.unmatched);
    EXPECT_EQ(looped.unmatchedTarget, "/ai");
}

// ---------------------------------------------------------------------------------------
// The router object the root view binds to.

TEST_F(RouterFixture, StartsAtTheLocationOfTheSignedInFlagAndStartsOverWhenItTurns)
{
    // Declared before the router, which keeps a pointer to it. Locals are destroyed in reverse
    // order, so the history outlives the router.
    NavigationHistoryViewModel history;
    AppRouter router(false, &history);
    EXPECT_EQ(router.location(), "/login");
    EXPECT_EQ(router.page(), "SignInScreen");
    EXPECT_EQ(router.pageKind(), RoutePage::SignInScreen);
    EXPECT_FALSE(router.inShell());
    // The router already shows "/login" here, yet nothing is recorded. Otherwise back could lead a
    // signed-in user to the sign-in page.
    EXPECT_TRUE(history.state().isEmpty());

    int rebuilt = 0;
    QObject::connect(&router, &AppRouter::rebuilt, [&] { ++rebuilt; });
    router.setSignedIn(true);
    // The signal has arrived by the time setSignedIn returns, so the new location can be read
    // straight away without running the event loop.
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(router.location(), "/ai");
    EXPECT_TRUE(router.inShell());
    router.go("/chat?room=r1");
    EXPECT_EQ(router.arguments().value("initialRoomId"), "r1");
    // The entry keeps its query, so going back to it can open the same room again. "/ai" comes
    // from the rebuild after signing in, not from a call in this test.
    EXPECT_EQ(history.state().locations, QStringList({"/ai", "/chat?room=r1"}));

    // The same flag again is no turn.
    router.setSignedIn(true);
    EXPECT_EQ(rebuilt, 1);

    router.push("/profile");
    // Signing out while a page is pushed has to drop the whole stack. The depth goes from 2 back
    // to 1, so no page of the signed-in session is left underneath the sign-in page.
    router.setSignedIn(false);
    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(router.location(), "/login");
    EXPECT_EQ(router.depth(), 1);
    // Showing the sign-in page clears the history.
    EXPECT_TRUE(history.state().isEmpty());
}

TEST_F(RouterFixture, ContainerWiresTheRouterToItsHistoryAndObserver)
{
    // The overrides replace the sign-in state and the logger before anything is read, so the
    // router is built for a signed-in user. Without the first one the expected start at "/ai"
    // would depend on the default state.
    ProviderContainer container(
        {overrideWithValue(isAuthenticatedProvider, std::make_shared<bool>(true)),
         overrideWithValue(appLoggerProvider, std::shared_ptr<AppLogger>(AppLogger::create()))});
    AppRouter &router = container.read(appRouterProvider);
    EXPECT_EQ(router.location(), "/ai");
    // Addresses are compared, not contents: the router and other readers of the container must use
    // the very same history object. With a second copy, the buttons would show a history that
    // never changes.
    EXPECT_EQ(router.history(), &container.read(navigationHistoryProvider));
    EXPECT_EQ(router.routeTracking(), &container.read(routeTrackingObserverProvider));
    // The start location is recorded without any navigation call by the test, so back from the
    // first page opened later has somewhere to go.
    EXPECT_EQ(container.read(navigationHistoryProvider).state().locations, QStringList({"/ai"}));
}

TEST_F(RouterFixture, PushAndPopKeepTheStackAndNeverPopTheLastPage)
{
    AppRouter router(true);
    router.push("/profile");
    EXPECT_EQ(router.depth(), 2);
    EXPECT_TRUE(router.canPop());
    EXPECT_EQ(router.page(), "ProfilePage");
    EXPECT_EQ(router.pageKind(), RoutePage::ProfilePage);
    // The result tells the caller whether a page was removed. The second call finds a single page,
    // returns false and leaves the location as it was.
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.location(), "/ai");
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(router.location(), "/ai");
    router.push("/chat");
    // go() replaces the stack where push() adds to it: the push of "/chat" made the depth 2, and
    // this call brings it back to 1.
    router.go("/tasks");
    EXPECT_EQ(router.depth(), 1);
}

TEST_F(RouterFixture, UnmatchedLocationShowsTheSpinnerThenMovesOnUnlessTheUserMovedFirst)
{
    NavigationHistoryViewModel history;
    AppRouter router(true, &history);
    router.go("/old/mail/items/abc");
    EXPECT_EQ(router.routeName(), "unmatched");
    EXPECT_EQ(router.page(), "UnmatchedLocationPage");
    EXPECT_EQ(router.pageKind(), RoutePage::UnmatchedLocationPage);
    // The move away from the spinner happens after go() has returned, so the test waits for it,
    // for two seconds at most. The checks below need the mail page, hence the assertion that ends
    // the test.
    ASSERT_TRUE(test::waitUntil([&] { return router.routeName() == "mail"; }, 2s));
    EXPECT_EQ(router.location(), "/mail?letter=abc");
    // The spinner never enters the history: back from the mail page must not bounce forward.
    EXPECT_EQ(history.state().locations, QStringList({"/ai", "/mail?letter=abc"}));

    router.go("/nowhere");
    // The user navigates while the move away from "/nowhere" is still pending. The 50 ms that
    // follow give a leftover move the chance to run, and it must not pull the user off "/profile".
    router.go("/profile");
    test::spin(50ms);
    EXPECT_EQ(router.location(), "/profile");
}

TEST_F(RouterFixture, RedirectedLocationsAreNotHistoryOnlyWhereTheUserLanded)
{
    NavigationHistoryViewModel history;
    AppRouter router(true, &history);
    router.setGuards(guards());
    router.go("/board");
    router.go("/businesses/b1/letters/7");
    // Neither "/board" nor the letter link appears. Were they entries, going back to one would
    // redirect the user forward again.
    EXPECT_EQ(history.state().locations,
              QStringList({"/ai", "/projects/p1/board", "/mail?letter=7"}));
    EXPECT_EQ(history.state().currentIndex, 2);
}

TEST_F(RouterFixture, BackAndForwardWalkTheHistoryWithoutRecordingTheMove)
{
    NavigationHistoryViewModel history;
    // The clock counts microseconds and stands still until a test advances it. The steps of
    // 350'000 are 350 ms, just more than the 300 ms within which a second move is ignored.
    qint64 now = 1'000'000;
    history.setClock([&] { return now; });
    AppRouter router(true, &history);
    router.go("/chat");
    router.go("/ai/conversation/new");
    router.go("/tasks");
    EXPECT_TRUE(router.history()->canGoBack());

    // The entries are "/ai", "/chat", "/ai/conversation/new" and "/tasks", with the index at 3.
    // Back passes over entry 2 and stops at 1, and the later forward passes over it again on its
    // way to 3.
    router.back();
    // The new-conversation page is skipped.
    EXPECT_EQ(router.location(), "/chat");
    EXPECT_EQ(history.state().currentIndex, 1);
    // All four entries are still there. Had the arrival at "/chat" been recorded as a new visit,
    // "/tasks" would have been cut off and forward would have nowhere to go.
    EXPECT_EQ(history.state().locations.size(), 4);

    now += 350'000;
    router.forward();
    EXPECT_EQ(router.location(), "/tasks");
    EXPECT_EQ(history.state().currentIndex, 3);
    // The mark for a running move must be cleared on arrival, or the next ordinary navigation
    // would be taken for part of it.
    EXPECT_FALSE(history.isHistoryMove());
}

// A move back or forward whose entry is now redirected elsewhere leaves the history naming the
// page on screen, so that the next move goes where the buttons say.
TEST_F(RouterFixture, AMoveIntoARedirectedLocationKeepsTheIndexOnThePageShown)
{
    NavigationHistoryViewModel history;
    qint64 now = 1'000'000;
    history.setClock([&] { return now; });
    AppRouter router(true, &history);
    router.setGuards(guards());
    router.go("/chat");
    router.go("/mail");
    router.go("/tasks");
    ASSERT_EQ(history.state().locations, QStringList({"/ai", "/chat", "/mail", "/tasks"}));

    // The workspace lost its mail plan meanwhile: back lands on "/ai" instead of "/mail".
    mailBlocked = true;
    router.back();
    EXPECT_EQ(router.location(), "/ai");
    EXPECT_EQ(history.state().currentLocation(), "/ai");
    // Back aimed at entry 2, "/mail", and landed on "/ai", so that entry is rewritten in place.
    // The index stays at 2 and "/tasks" remains reachable by forward.
    EXPECT_EQ(history.state().locations, QStringList({"/ai", "/chat", "/ai", "/tasks"}));
    EXPECT_FALSE(history.isHistoryMove());

    now += 350'000;
    // Walks the repaired list to show that the index is right: back goes from 2 to "/chat" at 1,
    // then two moves forward pass 2 and reach "/tasks" at 3.
    router.back();
    EXPECT_EQ(router.location(), "/chat");
    now += 350'000;
    router.forward();
    now += 350'000;
    router.forward();
    EXPECT_EQ(router.location(), "/tasks");
    EXPECT_EQ(history.state().currentIndex, 3);

    // Redirected onto its neighbour, the entry merges with it.
    NavigationHistoryViewModel second;
    second.setClock([&] { return now; });
    AppRouter other(true, &second);
    mailBlocked = false;
    other.setGuards(guards());
    other.go("/mail");
    other.go("/chat");
    mailBlocked = true;
    now += 350'000;
    other.back();
    EXPECT_EQ(other.location(), "/ai");
    // Back from "/chat" aims at "/mail" and lands on "/ai". Rewriting alone would give "/ai",
    // "/ai", "/chat", and a back that seems to do nothing. The two equal neighbours become one
    // entry at index 0, with "/chat" still ahead.
    EXPECT_EQ(second.state().locations, QStringList({"/ai", "/chat"}));
    EXPECT_EQ(second.state().currentIndex, 0);
    EXPECT_TRUE(second.state().canGoForward());
    mailBlocked = false;
}

// ---------------------------------------------------------------------------------------
// Navigation history

TEST(NavigationHistory, RecordingKeepsOneEntryPerVisitAndDropsTheForwardPart)
{
    struct Case
    {
        const char *name;
        NavigationHistoryState before;
        const char *visit;
        NavigationHistoryState after;
    };
    const Case cases[] = {
        {"first visit", {}, "/ai", {{"/ai"}, 0}},
        {"append", {{"/ai", "/chat"}, 1}, "/tasks", {{"/ai", "/chat", "/tasks"}, 2}},
        {"after back", {{"/ai", "/chat", "/tasks"}, 0}, "/mail", {{"/ai", "/mail"}, 1}},
        {"repeat", {{"/ai", "/chat"}, 1}, "/chat", {{"/ai", "/chat"}, 1}},
        {"new conversation becomes the opened one",
         {{"/ai", "/ai/conversation/new"}, 1},
         "/ai/conversation/c1",
         {{"/ai", "/ai/conversation/c1"}, 1}},
        {"project's new conversation too",
         {{"/ai", "/projects/p/ai/conversation/new"}, 1},
         "/projects/p/ai/conversation/c2",
         {{"/ai", "/projects/p/ai/conversation/c2"}, 1}},
        {"an ordinary page after a new conversation is appended",
         {{"/ai/conversation/new"}, 0},
         "/chat",
         {{"/ai/conversation/new", "/chat"}, 1}},
        {"sign-in page clears", {{"/ai", "/chat"}, 1}, "/login", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NavigationHistoryViewModel history;
        qint64 now = 0;
        // Every reading of the clock moves it on by a full second, so none of the moves in the
        // loop below is ignored for coming too soon.
        history.setClock([&now] { return now += 1'000'000; });
        // Build the starting state through the public operations.
        for (const QString &l : c.before.locations)
            history.recordLocation(l);
        // Steps back until the index of the row is reached. goBack changes the index but has no
        // router to carry out the move, so recordLocation plays the arrival and ends it. For
        // "after back" the index goes from 2 to 0 in two rounds, and visiting "/mail" then drops
        // "/chat" and "/tasks".
        while (history.state().currentIndex > c.before.currentIndex) {
            const int before = history.state().currentIndex;
            history.goBack({});
            history.recordLocation(history.state().locations.at(history.state().currentIndex));
            // A step that does not lower the index would repeat forever, so the test stops here
            // instead.
            ASSERT_LT(history.state().currentIndex, before);
        }
        // Makes sure the steps above really produced the starting state of the row. Otherwise a
        // fault there would look like one in the visit being tested.
        ASSERT_EQ(history.state(), c.before);
        history.recordLocation(c.visit);
        EXPECT_EQ(history.state().locations, c.after.locations);
        EXPECT_EQ(history.state().currentIndex, c.after.currentIndex);
    }
}

TEST(NavigationHistory, BackAndForwardTestsSkipTransientEntries)
{
    struct Case
    {
        // The states are written down directly, not built through the view model, so that they can
        // hold combinations such as an index of 5 in a list of one. That index must give no
        // current location and no possible move.
        NavigationHistoryState state;
        bool back;
        bool forward;
        std::optional<QString> current;
    };
    const Case cases[] = {
        {{}, false, false, std::nullopt},
        {{{"/ai", "/chat", "/tasks"}, 2}, true, false, "/tasks"},
        {{{"/ai", "/chat", "/tasks"}, 0}, false, true, "/ai"},
        {{{"/login", "/ai"}, 1}, false, false, "/ai"},
        {{{"/ai/conversation/new", "/chat", "/projects/p/ai/conversation/new"}, 1},
         false,
         false,
         "/chat"},
        {{{"/ai"}, 5}, false, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state.locations.join(',').toStdString());
        // An entry to the left is not enough for going back: it must be one that can be shown
        // again. In the row with "/chat" between two new-conversation pages, both directions are
        // therefore closed.
        EXPECT_EQ(c.state.canGoBack(), c.back);
        EXPECT_EQ(c.state.canGoForward(), c.forward);
        EXPECT_EQ(c.state.currentLocation(), c.current);
    }
}

TEST(NavigationHistory, MovesWithin300MsOfTheLastAreIgnoredEvenWhenNothingMoved)
{
    NavigationHistoryViewModel history;
    qint64 now = 10'000'000;
    history.setClock([&] { return now; });
    QStringList went;
    const auto navigate = [&](const QString &l) { went << l; };
    for (const char *l : {"/ai", "/chat", "/tasks"})
        history.recordLocation(l);

    history.goBack(navigate); // moves to "/chat"
    now += 200'000;
    history.goBack(navigate); // too soon
    now += 99'999;            // 299.999 ms after the first
    history.goBack(navigate); // still too soon
    // Now 400 ms after the first move, but just about 100 ms after the last ignored try. That this
    // one succeeds shows that ignored tries do not restart the wait, so impatient clicking can't
    // block the button for good.
    now += 100'001;
    history.goBack(navigate); // moves to "/ai"
    EXPECT_EQ(went, QStringList({"/chat", "/ai"}));
    EXPECT_EQ(history.state().currentIndex, 0);

    // A refused back (nothing before "/ai") still stamps the time, so a quick forward waits.
    now += 400'000;
    // The index is already 0, so the callback isn't run. The forward 100 ms later is ignored
    // because of this try, and the one 400 ms after it goes through.
    history.goBack(navigate);
    now += 100'000;
    history.goForward(navigate);
    EXPECT_EQ(went.size(), 2);
    now += 300'000;
    history.goForward(navigate);
    EXPECT_EQ(went.last(), "/chat");

    // reset forgets the moves and keeps only a real location.
    history.reset(QStringLiteral("/tasks"));
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_EQ(history.state(), (NavigationHistoryState{{"/tasks"}, 0}));
    EXPECT_FALSE(history.isHistoryMove());
    // With the time of the last move gone, a move right after a reset does not have to wait.
    EXPECT_FALSE(history.lastMoveAt().has_value());
    history.reset(QStringLiteral("/login"));
    EXPECT_TRUE(history.state().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Layout helpers and the module slide

TEST(PageTransitions, CompactWidthAndModulePositions)
{
    // The limit itself is not compact: 599.9 is, 600 is not. A width that is not a number also
    // counts as not compact.
    EXPECT_TRUE(PageTransitions::isCompactWidth(599.9));
    EXPECT_FALSE(PageTransitions::isCompactWidth(600));
    EXPECT_FALSE(PageTransitions::isCompactWidth(std::numeric_limits<qreal>::quiet_NaN()));

    // A location inside a project takes the position of the module it shows, so
    // "/projects/p1/tasks" has 2 like "/tasks", while the project's start page has 7 like the
    // project list. Locations without a module of their own, such as "/profile", fall back to 0.
    const std::pair<const char *, int> positions[] = {
        {"/ai", 0},
        {"/chat?room=r1", 1},
        {"/tasks", 2},
        {"/board", 3},
        {"/mail", 5},
        {"/cloud", 6},
        {"/projects", 7},
        {"/projects/p1", 7},
        {"/projects/p1/tasks", 2},
        {"/projects/p1/calendar", 4},
        {"/profile", 0},
        {"/", 0},
    };
    for (const auto &[location, position] : positions) {
        SCOPED_TRACE(location);
        EXPECT_EQ(PageTransitions::modulePositionOf(location), position);
    }
}

TEST(PageTransitions, OnlyAModuleChangeSlidesAndLaterModulesComeInFromTheStart)
{
    // Both locations have position 2, so changing from a project's tasks to all tasks is not a
    // change of module and nothing slides.
    const auto same = PageTransitions::moduleSlide("/projects/p1/tasks", "/tasks");
    EXPECT_FALSE(same.slide);
    EXPECT_FALSE(PageTransitions::moduleSlide("/ai", "/ai/conversation/c1").slide);

    // From position 0 to 5 is forward. The old page leaves by its full width to the right while
    // the new one enters from the left, so the two offsets are always opposite.
    const auto forward = PageTransitions::moduleSlide("/ai", "/mail");
    EXPECT_TRUE(forward.slide);
    EXPECT_TRUE(forward.forward);
    EXPECT_EQ(forward.outgoingTo, QPointF(1, 0));
    EXPECT_EQ(forward.incomingFrom, QPointF(-1, 0));

    // From position 5 back to 1, which swaps the signs of both offsets.
    const auto backward = PageTransitions::moduleSlide("/mail", "/chat");
    EXPECT_FALSE(backward.forward);
    EXPECT_EQ(backward.outgoingTo, QPointF(-1, 0));
    EXPECT_EQ(backward.incomingFrom, QPointF(1, 0));
}

TEST(PageTransitions, TabSlidesFollowTheOrderOfTheKeysAndTheTextDirection)
{
    const QVariantList keys = {QStringLiteral("overview"), QStringLiteral("members"),
                               QStringLiteral("billing")};
    struct Row
    {
        const char *name;
        QVariant from;
        QVariant to;
        QVariantList keys;
        bool rightToLeft;
        bool forward;
        // Horizontal offset of the tab that leaves, as a fraction. The tab that enters starts at
        // the same distance on the other side, so rows need not state it.
        qreal outgoingTo;
    };
    // The direction comes from the places in the key list, and the sign from the direction
    // together with the text direction. From "overview" to "billing" is place 0 to 2, so forward
    // and -0.3 left to right. The same direction gives 0.3 right to left.
    const Row rows[] = {
        {"later tab, left to right", keys[0], keys[2], keys, false, true, -0.3},
        {"earlier tab, left to right", keys[2], keys[1], keys, false, false, 0.3},
        {"later tab, right to left", keys[0], keys[1], keys, true, true, 0.3},
        {"earlier tab, right to left", keys[1], keys[0], keys, true, false, -0.3},
        // A key missing from the list counts as the first tab, and equal places go forward.
        {"unknown key slides as to the first tab", keys[1], QStringLiteral("gone"), keys, false,
         false, 0.3},
        {"unknown to first is forward", QStringLiteral("gone"), keys[0], keys, false, true, -0.3},
        // Without keys whole numbers are their own places (QML hands them over as doubles).
        {"numbers without keys", QVariant(2.0), QVariant(1), {}, false, false, 0.3},
        {"text without keys counts as 0",
         QStringLiteral("a"),
         QVariant(3.0),
         {},
         false,
         true,
         -0.3},
        {"a fraction counts as 0", QVariant(2.0), QVariant(1.5), {}, false, false, 0.3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const SlideMotion motion =
            PageTransitions::tabSlide(row.from, row.to, row.keys, row.rightToLeft);
        EXPECT_TRUE(motion.slide);
        EXPECT_EQ(motion.forward, row.forward);
        EXPECT_EQ(motion.outgoingTo, QPointF(row.outgoingTo, 0));
        EXPECT_EQ(motion.incomingFrom, QPointF(-row.outgoingTo, 0));
    }
    EXPECT_FALSE(PageTransitions::tabSlide(keys[1], keys[1], keys, false).slide);
    // A double and an int naming the same tab must count as equal, since QML and C++ may hand over
    // different number types for one index.
    EXPECT_FALSE(PageTransitions::tabSlide(QVariant(1.0), QVariant(1), {}, false).slide);
}

} // namespace

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// The root view binds to the router from QML: its properties, arguments and history must be
// reachable there and follow navigation.
TEST(RouterInQml, BindingsFollowNavigation)
{
    LogFacility::instance().setPrinting(false);
    QQmlEngine engine;
    // Built without a history argument, and the bindings below still read router.history, so the
    // router has to offer one in that case too.
    AppRouter router(true);
    // Must come before create(), because the bindings look up the name "router" while the object
    // is built. The context does not take ownership of the router.
    engine.rootContext()->setContextProperty("router", &router);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        QtObject {
            property string page: router.page
            property var room: router.arguments.initialRoomId
            property bool back: router.history.canGoBack
            function open(location) { router.go(location) }
        })",
                      QUrl());
    // Declared last and so destroyed first, which means that no binding is left watching the
    // router when the router goes away.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("page").toString(), "ProjectAiChatPage");
    EXPECT_FALSE(object->property("back").toBool());

    // Functions written in QML take their parameters as QVariant, so the argument has to be passed
    // as one for the call to find the function.
    QMetaObject::invokeMethod(object.get(), "open", Q_ARG(QVariant, "/chat?room=r9"));
    // Read straight after the call, without running the event loop: the change signals of the
    // router update the bindings before open() returns. A property that lacked its signal would
    // still show the old page here.
    EXPECT_EQ(object->property("page").toString(), "ChatPage");
    EXPECT_EQ(object->property("room").toString(), "r9");
    EXPECT_TRUE(object->property("back").toBool());
}

} // namespace
