// The shell's state against the stand-in backend: the first state from the caches and the
// initial load, the workspace switch, invitations, pinning, the generations that drop
// superseded results, and the full refresh.

#include "shell_fixture.h"

#include "core/i18n/translation_service.h"
#include "shell/shell_state.h"

#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>

using namespace std::chrono_literals;

using namespace vesk;
using namespace vesk::test;

namespace {

QString tr(const TranslationService &translations, const char *key)
{
    return translations.translate(QString::fromLatin1(key));
}

ProjectModel project(const char *id, bool pinned, const char *status = "active")
{
    ProjectModel p;
    p.id = QString::fromLatin1(id);
    p.isPinned = pinned;
    p.status = QString::fromLatin1(status);
    return p;
}

TEST(ShellState, CopiesKeepWhatTheyAreNotGivenAndDerivePinnedProjects)
{
    ShellState state;
    state.error = QStringLiteral("old");
    WorkspaceModel w;
    w.id = QStringLiteral("w");
    state.currentWorkspace = w;
    state.selectedProject = project("p", true);

    const ShellState same = state.copyWith({});
    EXPECT_EQ(same.error, state.error);
    EXPECT_EQ(same.currentWorkspace, state.currentWorkspace);

    ShellState::Changes clearing;
    clearing.currentWorkspace = w;
    clearing.selectedProject = project("q", false);
    clearing.clearCurrentWorkspace = true;
    clearing.clearSelectedProject = true;
    clearing.error = std::optional<QString>();
    const ShellState cleared = state.copyWith(clearing);
    EXPECT_FALSE(cleared.currentWorkspace);
    EXPECT_FALSE(cleared.selectedProject);
    EXPECT_FALSE(cleared.error);

    ShellState::Changes listing;
    listing.projects =
        QList<ProjectModel>{project("a", true), project("b", false), project("c", true, "archived"),
                            project("d", true, "paused"), project("e", true)};
    QStringList pinned;
    for (const ProjectModel &p : state.copyWith(listing).pinnedProjects)
        pinned.append(p.id);
    EXPECT_EQ(pinned, QStringList({"a", "e"}));
}

TEST_F(ShellTest, FirstStateComesFromTheCachesAndTheLoadReplacesItWithTheServers)
{
    seedCaches();
    runTask(storage.setLastActiveWorkspaceId(memberOf()));
    // The server renamed the workspace since the caches were written.
    store().workspace(memberOf())->insert(QStringLiteral("name"), QStringLiteral("Renamed"));
    server->resetCounters();

    shellContainer();
    const ShellState &first = shell().state();
    EXPECT_FALSE(first.isLoading);
    EXPECT_EQ(ids(first.workspaces), QStringList({own(), memberOf()}));
    ASSERT_TRUE(first.currentWorkspace);
    EXPECT_EQ(first.currentWorkspace->id, memberOf());
    EXPECT_EQ(first.currentWorkspace->name, "Northwind Studio");
    EXPECT_EQ(first.projects.size(), 1);
    EXPECT_TRUE(server->requests().isEmpty());

    // Scheduled by the build; a caller while it runs shares it.
    QList<bool> loading;
    QObject::connect(&shell(), &ShellViewModel::stateChanged,
                     [&] { loading.append(shell().state().isLoading); });
    runTask(shell().loadInitialData());
    EXPECT_FALSE(loading.contains(true));
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/")), 1);
    const ShellState &loaded = shell().state();
    EXPECT_EQ(loaded.currentWorkspace->name, "Renamed");
    EXPECT_EQ(loaded.currentUser->id, Store::kDemoUserId);
    EXPECT_EQ(loaded.pendingInvitations.size(), 1);
    EXPECT_FALSE(loaded.hasNoWorkspaces);
    EXPECT_FALSE(loaded.error);
    EXPECT_TRUE(logger->allText().contains(
        QStringLiteral("Shell initialized: User \"سارا احمدی\", Workspace \"Renamed\", 1 projects, "
                       "1 pending invitations.")))
        << qPrintable(logger->allText());
    // The heartbeat went out for the workspace the shell settled on, once: the load's second
    // beat follows the start's within 30 s and is dropped.
    EXPECT_EQ(server->callCount(heartbeatOf(memberOf())), 1);
    EXPECT_EQ(server->callCount(heartbeatOf(own())), 0);

    // A load after the last one ended is a new one.
    runTask(shell().loadInitialData());
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/")), 2);
}

TEST_F(ShellTest, WithNothingCachedTheShellLoadsAndAnUnreachableBackendIsALoadFailure)
{
    // Nothing cached: loading until the server's answer, then the default workspace.
    shellContainer();
    EXPECT_TRUE(shell().state().isLoading);
    EXPECT_FALSE(shell().state().currentWorkspace);
    runTask(shell().loadInitialData());
    EXPECT_FALSE(shell().state().isLoading);
    EXPECT_EQ(shell().currentWorkspaceId(), own());
    EXPECT_EQ(shell().state().pinnedProjects.size(), 1);

    // A first start on another machine: no copy of anything, and no server.
    container.reset();
    runTask(storage.clearCachedWorkspaces());
    runTask(storage.clearLastActiveWorkspaceId());
    // The first start's queued writes are dropped with its folder: another machine never had
    // them.
    cache.discardPending();
    cache.clear();
    QDir(*cache.cacheDirectory()).removeRecursively();
    repository = std::make_unique<DioShellRepository>(*client, storage, cache, *connectivity,
                                                      translations, logger);
    server.reset();
    shellContainer();
    runTask(shell().loadInitialData());
    const ShellState &state = shell().state();
    EXPECT_FALSE(state.isLoading);
    EXPECT_FALSE(state.hasNoWorkspaces);
    ASSERT_TRUE(state.error);
    EXPECT_TRUE(state.error->startsWith(tr(translations, "errors.load_data_failed") + ' '))
        << qPrintable(*state.error);
    EXPECT_TRUE(logger->allText().contains("Failed to load initial shell data"));
}

TEST_F(ShellTest, LoadWaitsForTheStartUpApprovalAndAnAccountWithoutWorkspacesSaysSo)
{
    gate.block(QStringLiteral("maintenance"));
    shellContainer();
    runTask(shell().loadInitialData());
    EXPECT_TRUE(logger->allText().contains(
        "ShellViewModel: Aborting loadInitialData because app startup check is not approved."));
    EXPECT_TRUE(shell().state().isLoading);
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/")), 0);

    container.reset();
    gate.approve();
    failNext(QStringLiteral("businesses/"), 200, R"({"workspaces": []})");
    shellContainer();
    runTask(shell().loadInitialData());
    const ShellState &state = shell().state();
    EXPECT_TRUE(state.hasNoWorkspaces);
    EXPECT_FALSE(state.currentWorkspace);
    EXPECT_EQ(state.pendingInvitations.size(), 1);
    EXPECT_TRUE(logger->allText().contains("User has no workspaces. Pending invitations: 1"));
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(server->callCount(heartbeatOf(own())), 0);
}

// A signed-in start shows the cached state while the release check runs; its approval builds
// the state again and starts the first load without anyone asking, a refusal loads nothing.
TEST_F(ShellTest, ASignedInStartLoadsOnceTheReleaseCheckApproves)
{
    seedCaches();
    const int listedBefore = server->callCount(QStringLiteral("businesses/"));
    gate.reset();
    shellContainer();
    EXPECT_EQ(shell().currentWorkspaceId(), own());
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/")), listedBefore);

    gate.block(QStringLiteral("maintenance"));
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/")), listedBefore);

    ASSERT_NO_FATAL_FAILURE(approveAndAwaitTheFirstLoad(listedBefore));
    EXPECT_EQ(shell().currentWorkspaceId(), own());
}

// A window that signs in while the release check still runs (a sign-in, or a session taken
// up after a signed-out start) loads once the check approves, as a signed-in start does.
TEST_F(ShellTest, ASignInBeforeTheReleaseCheckApprovesLoadsOnceItDoes)
{
    const int listedBefore = server->callCount(QStringLiteral("businesses/"));
    gate.reset();
    shellContainer(false);
    signedInNow = true;
    runTask(shell().loadInitialData());
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/")), listedBefore);

    ASSERT_NO_FATAL_FAILURE(approveAndAwaitTheFirstLoad(listedBefore));
}

TEST(ShellViewModelRules, ASwitchLeavesOnlyThePagesOfTheOldWorkspace)
{
    const struct
    {
        const char *from;
        const char *to;
    } cases[] = {
        {"/projects/p1/chat", "/chat"},
        {"/chat", "/chat"},
        {"/projects/p1/chat/r2", "/chat"},
        {"/projects/p1/tasks", "/ai"},
        {"/projects/p1/", "/ai"},
        {"/ai/conversation/c1", "/ai"},
        {"/projects", "/projects"},
        {"/projects/", "/projects/"},
        {"/tasks", "/tasks"},
        {"/ai", "/ai"},
        {"/chat?room=r9", "/chat?room=r9"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShellViewModel::locationAfterSwitch(QString::fromLatin1(c.from)),
                  QString::fromLatin1(c.to))
            << c.from;
}

TEST_F(ShellTest, SwitchShowsCachedProjectsAtOnceThenTheServersAndLeavesOldPages)
{
    seedCaches();
    shellContainer();
    runTask(shell().loadInitialData());
    ASSERT_EQ(shell().currentWorkspaceId(), own());
    router().go(QStringLiteral("/projects/") + QString::fromLatin1(Store::kWebsiteProjectId) +
                QStringLiteral("/tasks"));

    struct Seen
    {
        bool loading;
        qsizetype projects;
        bool inProgress;
    };
    QList<Seen> seen;
    QObject::connect(&shell(), &ShellViewModel::stateChanged, [&] {
        seen.append(
            {shell().state().isLoading, shell().state().projects.size(), progress().inProgress()});
    });
    server->resetCounters();
    runTask(shell().switchWorkspace(serverWorkspace(memberOf())));
    EXPECT_EQ(router().location(), "/ai");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_FALSE(seen[0].loading);
    EXPECT_EQ(seen[0].projects, 1);
    EXPECT_TRUE(seen[0].inProgress);
    EXPECT_FALSE(progress().inProgress());
    EXPECT_EQ(shell().currentWorkspaceId(), memberOf());
    EXPECT_FALSE(shell().state().selectedProject);
    EXPECT_EQ(runTask(storage.getLastActiveWorkspaceId()), memberOf());
    ASSERT_TRUE(waitUntil([&] { return server->callCount(heartbeatOf(memberOf())) == 1; }));

    // The current workspace again: nothing happens at all.
    seen.clear();
    runTask(shell().switchWorkspace(serverWorkspace(memberOf())));
    EXPECT_TRUE(seen.isEmpty());

    // A workspace without cached projects loads in view.
    cache.saveProjects(own(), {});
    runTask(shell().switchWorkspace(serverWorkspace(own())));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].loading);
    EXPECT_EQ(seen[0].projects, 0);
    EXPECT_FALSE(seen[1].loading);
    EXPECT_EQ(seen[1].projects, 2);
    EXPECT_FALSE(shell().state().error);
}

// A repository whose project list fails outright, as the stand-in's never does.
class FailingProjects : public DioShellRepository
{
public:
    using DioShellRepository::DioShellRepository;
    QCoro::Task<QList<ProjectModel>> getProjects(QString) override
    {
        throw ApiException(QStringLiteral("boom"));
        co_return {};
    }
};

TEST_F(ShellTest, AFailedSwitchSaysSoOnlyWhenNoProjectsAreHeld)
{
    seedCaches();
    repository = std::make_unique<FailingProjects>(*client, storage, cache, *connectivity,
                                                   translations, logger);
    shellContainer(false);
    // Cached projects of the target stay on screen; no error.
    runTask(shell().switchWorkspace(serverWorkspace(memberOf())));
    EXPECT_EQ(shell().state().projects.size(), 1);
    EXPECT_FALSE(shell().state().error);
    EXPECT_FALSE(shell().state().isLoading);
    EXPECT_TRUE(logger->allText().contains("Failed to switch workspace"));

    WorkspaceModel unknown = serverWorkspace(own());
    unknown.id = QStringLiteral("no-cache");
    runTask(shell().switchWorkspace(unknown));
    EXPECT_EQ(shell().state().error,
              tr(translations, "errors.switch_workspace_failed") + QStringLiteral(" boom"));
    EXPECT_FALSE(shell().state().isLoading);
    EXPECT_FALSE(progress().inProgress());
}

TEST_F(ShellTest, InvitationsLeaveTheListOnlyOnceTheServerAgreed)
{
    shellContainer();
    runTask(shell().loadInitialData());
    ASSERT_EQ(shell().state().pendingInvitations.size(), 1);
    const QString base = QStringLiteral("businesses/") + inviting();

    // Refused answers keep the invitation, switch nowhere and say why.
    failNext(base + QStringLiteral("/invite/accept/"));
    runTask(shell().acceptInvitation(inviting()));
    EXPECT_EQ(shell().state().pendingInvitations.size(), 1);
    EXPECT_EQ(shell().currentWorkspaceId(), own());
    EXPECT_EQ(ids(shell().state().workspaces), QStringList({own(), memberOf()}));
    EXPECT_EQ(shell().error(), tr(translations, "errors.accept_invitation_failed") + " boom");

    failNext(base + QStringLiteral("/invite/decline/"));
    runTask(shell().declineInvitation(inviting()));
    EXPECT_EQ(shell().state().pendingInvitations.size(), 1);
    EXPECT_EQ(shell().error(), tr(translations, "errors.decline_invitation_failed") + " boom");

    // Accepted: the workspace joins the end of the list and becomes the current one.
    runTask(shell().acceptInvitation(inviting()));
    EXPECT_TRUE(shell().state().pendingInvitations.isEmpty());
    EXPECT_EQ(ids(shell().state().workspaces), QStringList({own(), memberOf(), inviting()}));
    EXPECT_EQ(shell().currentWorkspaceId(), inviting());
    EXPECT_TRUE(logger->allText().contains("Successfully joined workspace: \"Atlas Logistics\""));

    // Declined once the server agreed.
    store() = Store::demo();
    runTask(shell().loadInitialData());
    ASSERT_EQ(shell().state().pendingInvitations.size(), 1);
    runTask(shell().declineInvitation(inviting()));
    EXPECT_TRUE(shell().state().pendingInvitations.isEmpty());
}

TEST_F(ShellTest, PinningChangesOnlyThePinFlagAndARefusalTurnsItBack)
{
    shellContainer();
    runTask(shell().loadInitialData());
    ASSERT_TRUE(shell().state().currentWorkspace->isPinned);
    // The caller shows an older copy: another name, and the pin it saw.
    WorkspaceModel shown = serverWorkspace(own());
    shown.name = QStringLiteral("Stale name");
    const QString held = shell().currentWorkspaceName();

    runTask(shell().togglePinWorkspace(shown));
    EXPECT_FALSE(shell().state().currentWorkspace->isPinned);
    EXPECT_FALSE(shell().state().workspaces.first().isPinned);
    EXPECT_EQ(shell().currentWorkspaceName(), held);
    EXPECT_FALSE(store().workspace(own())->value("is_pinned").toBool());

    failNext(QStringLiteral("businesses/") + own() + QStringLiteral("/"));
    QList<bool> flags;
    QObject::connect(&shell(), &ShellViewModel::stateChanged,
                     [&] { flags.append(shell().state().currentWorkspace->isPinned); });
    runTask(shell().togglePinWorkspace(shown));
    EXPECT_EQ(flags, QList<bool>({true, false}));
    EXPECT_EQ(shell().currentWorkspaceName(), held);
    EXPECT_EQ(shell().state().workspaces.first().name, held);
    EXPECT_FALSE(shell().state().error);
    EXPECT_TRUE(logger->allText().contains("Failed to persist pin status for workspace"));
}

TEST_F(ShellTest, SupersededSwitchesAndLoadsDropTheirResults)
{
    seedCaches();
    shellContainer();
    runTask(shell().loadInitialData());

    // A slow switch overtaken by a quick one: the last asked for wins.
    server->script(QStringLiteral("businesses/") + memberOf() + QStringLiteral("/projects/"),
                   {200, R"({"projects": []})", 400, false, "application/json", 1});
    auto slow = shell().switchWorkspace(serverWorkspace(memberOf()));
    spin(std::chrono::milliseconds(50));
    runTask(shell().switchWorkspace(serverWorkspace(own())));
    runTask(std::move(slow));
    EXPECT_EQ(shell().currentWorkspaceId(), own());
    EXPECT_EQ(shell().state().projects.size(), 2);

    // A load overtaken by a switch keeps the switch's workspace but brings its news.
    store().workspace(memberOf())->insert(QStringLiteral("name"), QStringLiteral("Renamed"));
    server->script(QStringLiteral("businesses/"),
                   {200, workspaceListBody(), 400, false, "application/json", 1});
    auto load = shell().loadInitialData();
    spin(std::chrono::milliseconds(50));
    runTask(shell().switchWorkspace(serverWorkspace(memberOf())));
    runTask(std::move(load));
    EXPECT_EQ(shell().currentWorkspaceId(), memberOf());
    EXPECT_EQ(shell().state().projects.size(), 1);
    EXPECT_EQ(shell().state().workspaces.last().name, "Renamed");
}

// A sign-out empties the shell at once, caches or not, and the load that was on its way for
// the user who left stores nothing when its answers arrive.
TEST_F(ShellTest, ASignOutEmptiesTheShellAndDropsTheLoadUnderWay)
{
    seedCaches();
    shellContainer();
    runTask(shell().loadInitialData());
    ASSERT_TRUE(shell().state().currentWorkspace);
    const bool sidebar = shell().state().isSidebarExpanded;

    server->script(QStringLiteral("businesses/"),
                   {200, workspaceListBody(), 400, false, "application/json", 1});
    auto load = shell().loadInitialData();
    spin(std::chrono::milliseconds(50));
    shell().resetForSignOut();
    runTask(std::move(load));
    const ShellState &state = shell().state();
    EXPECT_TRUE(state.workspaces.isEmpty());
    EXPECT_FALSE(state.currentWorkspace);
    EXPECT_FALSE(state.currentUser);
    EXPECT_TRUE(state.projects.isEmpty());
    EXPECT_FALSE(state.selectedProject);
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.isSidebarExpanded, sidebar);
}

TEST_F(ShellTest, RefreshRunsOneAtATimeCountingSwitchesAndNeedsTheBackend)
{
    seedCaches();
    shellContainer();
    runTask(shell().loadInitialData());

    // A switch that ends while a refresh runs leaves the refresh marked: a second refresh is
    // still refused.
    server->script(QStringLiteral("businesses/"),
                   {200, workspaceListBody(), 400, false, "application/json", 1});
    auto refresh = refresher().refreshAllAppData();
    ASSERT_TRUE(waitUntil([&] { return server->callCount(QStringLiteral("businesses/")) > 0; }));
    runTask(shell().switchWorkspace(serverWorkspace(memberOf())));
    EXPECT_TRUE(progress().inProgress());
    EXPECT_FALSE(runTask(refresher().refreshAllAppData()));
    EXPECT_TRUE(runTask(std::move(refresh)));
    EXPECT_FALSE(progress().inProgress());
    EXPECT_TRUE(
        logger->allText().contains("Full application data refresh completed successfully."));

    // A failing module reload fails the refresh, after the shell's own load.
    moduleReloads = {[]() -> QCoro::Task<> { co_return; },
                     []() -> QCoro::Task<> {
                         throw ApiException(QStringLiteral("rooms"));
                         co_return;
                     }};
    container.reset();
    shellContainer();
    EXPECT_FALSE(runTask(refresher().refreshAllAppData()));
    EXPECT_TRUE(logger->allText().contains("Failed to complete full application data refresh"));

    // Signed out: nothing to refresh.
    signedInNow = false;
    logger->records.clear();
    EXPECT_TRUE(runTask(refresher().refreshAllAppData()));
    EXPECT_FALSE(logger->allText().contains("Loading shell initial data..."));

    // Unreachable: refused before anything is asked.
    signedInNow = true;
    server.reset();
    logger->records.clear();
    EXPECT_FALSE(runTask(refresher().refreshAllAppData()));
    EXPECT_TRUE(logger->allText().contains("App refresh aborted: Network connection is offline."));
    EXPECT_FALSE(logger->allText().contains("Loading shell initial data..."));
    EXPECT_FALSE(progress().inProgress());
}

// The load waits for the chosen workspace's heartbeat before it settles, so that the server
// counts the workspace active before its projects are shown.
TEST_F(ShellTest, TheLoadWaitsForTheHeartbeatOfTheChosenWorkspace)
{
    for (const QString &id : {own(), memberOf()})
        server->script(heartbeatOf(id), {.delayMs = 400, .passThrough = true});
    shellContainer();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(runTask(shell().loadInitialData()));
    EXPECT_GE(clock.elapsed(), 400);
    ASSERT_TRUE(shell().state().currentWorkspace);
    EXPECT_EQ(server->callCount(heartbeatOf(shell().state().currentWorkspace->id)), 1);
}

// The modules reload side by side once the shell's own data is in, and the mail after all of
// them, so that each reads the refreshed workspace and project.
TEST_F(ShellTest, RefreshReloadsTheModulesAfterTheShellAndTheMailLast)
{
    QStringList steps;
    const auto reload = [this, &steps](QString name, std::chrono::milliseconds takes) {
        return [this, &steps, name, takes]() -> QCoro::Task<> {
            steps.append(name + QStringLiteral(" from ") +
                         (shell().state().isLoading ? QStringLiteral("a loading shell")
                                                    : QStringLiteral("the loaded shell")));
            co_await QCoro::sleepFor(takes);
            steps.append(name + QStringLiteral(" done"));
        };
    };
    moduleReloads = {reload(QStringLiteral("rooms"), 60ms), reload(QStringLiteral("boards"), 20ms)};
    mailReload = [&steps]() -> QCoro::Task<> {
        steps.append(QStringLiteral("mail"));
        co_return;
    };
    shellContainer();
    EXPECT_TRUE(runTask(refresher().refreshAllAppData()));
    EXPECT_EQ(steps, (QStringList{"rooms from the loaded shell", "boards from the loaded shell",
                                  "boards done", "rooms done", "mail"}));
}

// A refresh whose shell data did not arrive (no copy to fall back on either) is a failed
// refresh: the refresh control must not report it as done. The modules and the mail reload
// all the same.
TEST_F(ShellTest, RefreshFailsWhenTheShellsOwnDataDoesNotArrive)
{
    server->script(QStringLiteral("businesses/"),
                   {500, R"({"error": "down"})", 0, false, "application/json", -1});
    int reloaded = 0;
    moduleReloads = {[&reloaded]() -> QCoro::Task<> {
        ++reloaded;
        co_return;
    }};
    mailReload = [&reloaded]() -> QCoro::Task<> {
        ++reloaded;
        co_return;
    };
    shellContainer();
    EXPECT_FALSE(runTask(refresher().refreshAllAppData()));
    EXPECT_EQ(reloaded, 2);
    EXPECT_TRUE(logger->allText().contains("Failed to complete full application data refresh"));
    EXPECT_FALSE(logger->allText().contains("completed successfully"));
    EXPECT_FALSE(progress().inProgress());

    // Once the list arrives again, the same refresh succeeds.
    server->clearScripts();
    EXPECT_TRUE(runTask(refresher().refreshAllAppData()));
}

TEST_F(ShellTest, SidebarFlagAndUserChangesAreKept)
{
    shellContainer(false);
    const bool before = shell().isSidebarExpanded();
    shell().toggleSidebarExpanded();
    EXPECT_EQ(storage.isSidebarExpanded(), !before);
    shell().toggleSidebarExpanded();
    EXPECT_EQ(shell().isSidebarExpanded(), before);
    EXPECT_EQ(storage.isSidebarExpanded(), before);

    // Only a replaced picture leaves the image cache.
    const struct
    {
        const char *held;
        const char *next;
        bool evicts;
    } cases[] = {{"", "/media/a.png", false},
                 {"/media/a.png", "/media/a.png", false},
                 {"/media/a.png", "/media/b.png", true},
                 {"  ", "/media/b.png", false}};
    for (const auto &c : cases) {
        UserProfile held;
        held.avatarUrl = QString::fromLatin1(c.held);
        shell().updateCurrentUser(held);
        evicted.clear();
        UserProfile next;
        next.displayName = QStringLiteral("Sara");
        next.avatarUrl = QString::fromLatin1(c.next);
        shell().updateCurrentUser(next);
        EXPECT_EQ(evicted, c.evicts ? QStringList{c.held} : QStringList()) << c.held;
        EXPECT_EQ(shell().state().currentUser->avatarUrl, next.avatarUrl);
    }

    shell().selectModule(QStringLiteral("chat"));
    EXPECT_EQ(shell().selectedModule(), "chat");
    EXPECT_TRUE(logger->allText().contains("Selected module: \"chat\""));
}

} // namespace
