// The shell's workspace operations against the stand-in: a changed record put in place, a
// workspace left or deleted (the list, the cache, the current workspace and the no-workspace
// state), a workspace created and made current, and invitations answered with a result.

#include "shell_fixture.h"

#include "core/storage/local_cache_service.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// Runs the shell's workspace calls against the fake server and checks that what they touch agrees
// afterwards: the shell's state, the cached list, the stored last-active id and, in places, the
// server's own records. Each test first builds the container and completes the initial load, since
// the calls act on the loaded list and current workspace. Tasks are run to their end before
// anything is checked. Failures show in two ways: leaving and creating throw and keep an error
// text, while answering an invitation returns false.
class WorkspaceOperationsTest : public ShellTest
{
protected:
    void loaded()
    {
        shellContainer();
        // A fatal assertion returns from this helper alone, which is why it has to be void.
        ASSERT_TRUE(runTask(shell().loadInitialData()));
    }

    QStringList cachedIds()
    {
        // A cache with no list and a cached empty list both come back as an empty list here.
        return ids(cachedWorkspaceModels(cache).value_or(QList<WorkspaceModel>()));
    }

    QString currentId() { return shell().currentWorkspaceId(); }

    // Reads through the container, so loaded() has to come first.
    WorkspaceHeartbeatService &heartbeat() { return container->read(workspaceHeartbeatProvider); }
};

TEST_F(WorkspaceOperationsTest, AChangedRecordReplacesTheHeldOneAndDropsTheOldPicture)
{
    loaded();
    WorkspaceModel renamed = *shell().state().currentWorkspace;
    const QString oldPicture = renamed.avatarUrl.value_or(QString());
    // Without an old picture the eviction check at the end would have no real address to look for.
    ASSERT_FALSE(oldPicture.isEmpty());
    renamed.name = QStringLiteral("Renamed");
    renamed.avatarUrl = QStringLiteral("/media/new.png");
    shell().updateWorkspace(renamed);
    EXPECT_EQ(shell().currentWorkspaceName(), "Renamed");
    EXPECT_EQ(shell().state().workspaces.first().name, "Renamed");
    // Exact equality also shows that the new picture was not evicted.
    EXPECT_EQ(evicted, QStringList{oldPicture});
}

TEST_F(WorkspaceOperationsTest, LeavingAnotherWorkspaceOnlyDropsItFromTheListAndTheCache)
{
    loaded();
    const QString current = currentId();
    // Picks whichever of the two is not current, so the test holds whichever one the load selects.
    const QString other = current == own() ? memberOf() : own();
    runTask(shell().leaveWorkspace(other));
    EXPECT_EQ(currentId(), current);
    EXPECT_EQ(ids(shell().state().workspaces), QStringList{current});
    EXPECT_EQ(cachedIds(), QStringList{current});
}

TEST_F(WorkspaceOperationsTest, LeavingTheCurrentWorkspaceMovesToTheDefaultOrTheFirstLeft)
{
    // Three workspaces: the demo user joins the inviting one, which is not the default.
    loaded();
    runTask(shell().acceptInvitation(inviting()));
    // Accepting has made the joined workspace current, so the next leave takes the path that must
    // choose a successor.
    ASSERT_EQ(currentId(), inviting());
    runTask(shell().leaveWorkspace(inviting()));
    EXPECT_EQ(currentId(), own()); // the default one
    EXPECT_EQ(storage.lastActiveWorkspaceId(), own());

    runTask(shell().leaveWorkspace(own()));
    EXPECT_EQ(currentId(), memberOf()); // no default left: the first
}

TEST_F(WorkspaceOperationsTest, LeavingTheLastWorkspaceEmptiesTheShellForTheOnboardingScreen)
{
    loaded();
    ASSERT_EQ(storage.lastActiveWorkspaceId(), own());
    // The current workspace is kept for last, so that deleting it leaves nothing to move to.
    runTask(shell().leaveWorkspace(memberOf()));
    runTask(shell().deleteWorkspace(own()));
    const ShellState &state = shell().state();
    EXPECT_TRUE(state.workspaces.isEmpty());
    EXPECT_FALSE(state.currentWorkspace);
    EXPECT_TRUE(state.projects.isEmpty());
    EXPECT_FALSE(state.selectedProject);
    EXPECT_TRUE(state.hasNoWorkspaces);
    EXPECT_EQ(cachedIds(), QStringList());
    EXPECT_EQ(storage.lastActiveWorkspaceId().value_or(QString()), QString());
    EXPECT_FALSE(heartbeat().isTimerRunning());
    EXPECT_FALSE(store().workspace(own()));
}

TEST_F(WorkspaceOperationsTest, AFailedLeaveKeepsEverythingAndStoresTheServersText)
{
    loaded();
    // Leaving removes the user's own membership, so the failure is set on that member's path.
    failNext(QStringLiteral("businesses/%1/members/%2/")
                 .arg(memberOf(), QString::fromLatin1(Store::kDemoUserId)),
             403, R"({"detail": "Exception: owners cannot leave"})");
    const QStringList before = ids(shell().state().workspaces);
    // outcomeOf catches the throw, letting the test go on to compare the state with the snapshot.
    EXPECT_TRUE(outcomeOf(shell().leaveWorkspace(memberOf())).threw);
    EXPECT_EQ(ids(shell().state().workspaces), before);
    EXPECT_EQ(cachedIds(), before);
    EXPECT_FALSE(shell().error().startsWith(QLatin1String("Exception")))
        << shell().error().toStdString();
    // An empty error would also pass the prefix check above.
    EXPECT_FALSE(shell().error().isEmpty());
}

TEST_F(WorkspaceOperationsTest, ACreatedWorkspaceJoinsTheListAndBecomesCurrent)
{
    shellContainer();
    ASSERT_TRUE(runTask(shell().loadInitialData()));
    const WorkspaceModel created = runTask(shell().createWorkspace(
        QStringLiteral("Atlas"), QStringLiteral("notes"), {QString::fromLatin1(Store::kRezaId)}));
    EXPECT_EQ(currentId(), created.id);
    // The new workspace goes to the end of the list.
    EXPECT_EQ(shell().state().workspaces.last().id, created.id);
    EXPECT_FALSE(shell().hasNoWorkspaces());
    EXPECT_EQ(store().workspace(created.id)->value("instructions").toString(), "notes");

    // A refused member: the error is kept and the call fails.
    EXPECT_TRUE(outcomeOf(shell().createWorkspace(QStringLiteral("B"), std::nullopt,
                                                  {QStringLiteral("nobody-at-all")}))
                    .threw);
    EXPECT_FALSE(shell().error().isEmpty());
    EXPECT_EQ(currentId(), created.id);
}

TEST_F(WorkspaceOperationsTest, AnsweringAnInvitationSaysWhetherTheServerAgreed)
{
    loaded();
    failNext(QStringLiteral("businesses/%1/invite/accept/").arg(inviting()));
    EXPECT_FALSE(runTask(shell().acceptInvitation(inviting())));
    // A refused accept keeps the invitation pending, so it can still be declined next.
    EXPECT_EQ(shell().state().pendingInvitations.size(), 1);
    EXPECT_TRUE(runTask(shell().declineInvitation(inviting())));
    EXPECT_TRUE(shell().state().pendingInvitations.isEmpty());
    // The invitation was already answered, so a second decline reports false.
    EXPECT_FALSE(runTask(shell().declineInvitation(inviting())));
}

} // namespace
