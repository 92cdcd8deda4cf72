// The refresh pill and the window chrome's refresh against the stand-in backend: the pill
// widens into "offline" when the backend goes away, checks again on a tap, and turns back into
// the round button once the backend is there again; the refresh says "refreshed" only for a
// refresh that ran.

#include "shell_fixture.h"

#include "shell/refresh_pill_state.h"
#include "shell/shell_chrome.h"

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

class RefreshPillTest : public ShellTest
{
protected:
    ShellChrome &chrome() { return container->read(shellChromeProvider); }

    // What the pill shows, in one line for comparing.
    static QString look(const RefreshPillState &pill)
    {
        return QStringLiteral("%1 %2 label=%3 tip=%4 keys=%5 busy=%6")
            .arg(pill.pillWidth())
            .arg(pill.offline() ? "offline" : "online", pill.labelKey(), pill.tooltipKey(),
                 pill.shortcut())
            .arg(pill.busy());
    }

    // Probes until the service counts the backend as gone (two failed probes in a row).
    void waitOffline()
    {
        for (int i = 0; i < 3 && !connectivity->isOffline(); ++i)
            runTask(connectivity->checkNow());
        ASSERT_TRUE(connectivity->isOffline());
    }
};

TEST_F(RefreshPillTest, WidensWhileTheBackendIsAwayAndComesBackWithIt)
{
    shellContainer();
    runTask(shell().loadInitialData());
    RefreshPillState pill;
    pill.setChrome(&chrome());
    RefreshPillState headerPill;
    headerPill.setChrome(&chrome());
    headerPill.setOnlyWhenOffline(true);

    EXPECT_EQ(look(pill), "28 online label= tip=shell.refresh keys=Ctrl R busy=0");
    EXPECT_TRUE(headerPill.absent());

    // The backend goes away.
    const quint16 port = server->port();
    server.reset();
    waitOffline();
    EXPECT_EQ(look(pill),
              "196 offline label=shell.offline_warning_pill tip=sidebar.offline_tooltip keys= "
              "busy=0");
    EXPECT_FALSE(headerPill.absent());
    connectivity->setInterfaceLister([] { return QStringList{"lo", "tun0"}; });
    connectivity->refreshVpnState();
    EXPECT_EQ(pill.labelKey(), "shell.offline_warning_pill_vpn");
    connectivity->setInterfaceLister([] { return QStringList{"lo"}; });

    // A tap while it is away: checked again, still away; the refresh is not reported as done,
    // and the pill can be tapped again.
    toasts.clear();
    auto tap = pill.refresh();
    EXPECT_TRUE(pill.busy());
    EXPECT_FALSE(pill.clickable());
    runTask(std::move(tap));
    EXPECT_EQ(toasts, QStringList({"common.network_error"}));
    EXPECT_TRUE(pill.offline());
    EXPECT_TRUE(pill.clickable());
    EXPECT_FALSE(pill.refreshing());

    // While the service re-checks on its own, the pill says so, turns and ignores taps.
    connectivity->refreshVpnState();
    auto probe = connectivity->checkNow();
    EXPECT_EQ(look(pill),
              "196 offline label=sidebar.offline_checking tip=sidebar.offline_checking keys= "
              "busy=1");
    toasts.clear();
    runTask(pill.refresh());
    EXPECT_TRUE(toasts.isEmpty());
    runTask(std::move(probe));

    // The backend comes back on its address: a tap checks, finds it and refreshes.
    server = std::make_unique<dev::DevServer>();
    ASSERT_EQ(server->listenLocal(port), port);
    signInDemo();
    toasts.clear();
    runTask(pill.refresh());
    EXPECT_EQ(look(pill), "28 online label= tip=shell.refresh keys=Ctrl R busy=0");
    EXPECT_TRUE(headerPill.absent());
    EXPECT_EQ(toasts, QStringList({"shell.refreshed"}));
}

TEST_F(RefreshPillTest, BusyWhileTheShellLoadsOrAnotherRefreshRuns)
{
    seedCaches();
    shellContainer();
    RefreshPillState pill;
    pill.setChrome(&chrome());
    runTask(shell().loadInitialData());
    ASSERT_FALSE(pill.busy());

    // Another pill's refresh (or Ctrl R) runs: every pill turns, none can be tapped, and the
    // online tooltip is empty.
    server->script(QStringLiteral("businesses/"),
                   {200, workspaceListBody(), 300, false, "application/json", 1});
    auto running = chrome().refreshWithToast();
    EXPECT_TRUE(pill.busy());
    EXPECT_EQ(pill.tooltipKey(), "");
    pill.setHovered(true);
    EXPECT_FALSE(pill.hovered());
    toasts.clear();
    runTask(pill.refresh());
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(runTask(std::move(running)));
    EXPECT_EQ(toasts, QStringList({"shell.refreshed"}));
    EXPECT_FALSE(pill.busy());
    pill.setHovered(true);
    EXPECT_TRUE(pill.highlighted());
}

TEST_F(RefreshPillTest, NoNoticeWhenTheSessionEndsBeforeTheRefreshDoes)
{
    seedCaches();
    shellContainer();
    runTask(shell().loadInitialData());
    server->script(QStringLiteral("businesses/"),
                   {200, workspaceListBody(), 300, false, "application/json", 1});
    toasts.clear();
    auto running = chrome().refreshWithToast();
    ASSERT_TRUE(waitUntil([&] { return server->callCount(QStringLiteral("businesses/")) > 0; }));
    signedInNow = false;
    runTask(std::move(running));
    EXPECT_TRUE(toasts.isEmpty());

    // Signed out there is nothing to refresh and nothing to report.
    EXPECT_FALSE(runTask(chrome().refreshWithToast()));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(RefreshPillTest, SearchAndTheGuardsReachTheWindowsToasts)
{
    shellContainer();
    runTask(shell().loadInitialData());
    chrome().search();
    EXPECT_EQ(toasts, QStringList({"sidebar.coming_soon"}));
    EXPECT_EQ(chrome().moduleTarget("notes"), "");
    EXPECT_EQ(chrome().moduleTarget("chat"), "/chat");
    EXPECT_EQ(toasts, QStringList({"sidebar.coming_soon", "sidebar.coming_soon"}));
}

} // namespace
