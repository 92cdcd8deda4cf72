// The workspace heartbeat against the stand-in backend, on a clock the test moves: spacing per
// workspace, the 45-second rhythm, the foreground rules, and its silence on failure.

#include "support/manual_clock.h"
#include "workspaces/data/shell_repository_fixture.h"

#include "shell/app_lifecycle.h"
#include "shell/workspace_heartbeat_service.h"

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

class HeartbeatTest : public ShellRepositoryTest
{
protected:
    void SetUp() override
    {
        ShellRepositoryTest::SetUp();
        heartbeat =
            std::make_unique<WorkspaceHeartbeatService>(WorkspaceHeartbeatService::Dependencies{
                *client, gate, [this] { return signedIn; }, clock, &lifecycle});
    }

    void TearDown() override
    {
        heartbeat.reset();
        ShellRepositoryTest::TearDown();
    }

    int sentFor(const QString &workspaceId)
    {
        return server->callCount(WorkspaceHeartbeatService::heartbeatPath(workspaceId));
    }

    // Waits until the server has seen `count` heartbeats for the workspace, then a little
    // longer, so that one too many would show.
    bool settlesAt(const QString &workspaceId, int count)
    {
        const bool reached = waitUntil([&] { return sentFor(workspaceId) >= count; }, 5s);
        spin(30ms);
        return reached && sentFor(workspaceId) == count;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AppLifecycle lifecycle;
    bool signedIn = true;
    std::unique_ptr<WorkspaceHeartbeatService> heartbeat;
};

TEST_F(HeartbeatTest, BeatsAtStartThenEvery45SecondsNeverTwiceIn30PerWorkspace)
{
    runTask(heartbeat->start(own()));
    EXPECT_TRUE(settlesAt(own(), 1));
    EXPECT_EQ(clock->pendingTimers(), 1);

    // Again within 30 s: no request, but the rhythm starts over.
    clock->advance(20s);
    runTask(heartbeat->start(QStringLiteral("  ") + own() + QStringLiteral(" ")));
    EXPECT_TRUE(settlesAt(own(), 1));
    clock->advance(44s);
    EXPECT_TRUE(settlesAt(own(), 1));
    clock->advance(1s);
    EXPECT_TRUE(settlesAt(own(), 2));
    clock->advance(90s);
    EXPECT_TRUE(settlesAt(own(), 4));

    // A to B and back within 30 s: each switch goes to a workspace other than the last one.
    runTask(heartbeat->start(memberOf()));
    clock->advance(5s);
    runTask(heartbeat->start(own()));
    EXPECT_TRUE(settlesAt(memberOf(), 1));
    EXPECT_TRUE(settlesAt(own(), 5));

    // Stopped: no ticks; the last time stays, so a quick restart sends nothing at once.
    heartbeat->stop();
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_FALSE(heartbeat->isListening());
    clock->advance(10s);
    runTask(heartbeat->start(own()));
    EXPECT_TRUE(settlesAt(own(), 5));
}

TEST_F(HeartbeatTest, NothingLeavesForABlankWorkspaceAnUnapprovedBuildOrWhenSignedOut)
{
    runTask(heartbeat->start(QStringLiteral("  ")));
    EXPECT_EQ(clock->pendingTimers(), 0);

    ReleaseGate pending;
    WorkspaceHeartbeatService held({*client, pending, [] { return true; }, clock, &lifecycle});
    runTask(held.start(own()));
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_FALSE(held.isListening());

    gate.block();
    runTask(heartbeat->sendHeartbeat(own()));
    gate.approve();
    signedIn = false;
    runTask(heartbeat->start(own()));
    // Signed out: silent, yet the timer keeps its rhythm until the service is stopped.
    EXPECT_EQ(clock->pendingTimers(), 1);
    clock->advance(100s);
    spin(30ms);
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(HeartbeatTest, HiddenAppStopsTheRhythmAndResumingBeatsAtOnce)
{
    runTask(heartbeat->start(own()));
    ASSERT_TRUE(settlesAt(own(), 1));

    lifecycle.setState(AppLifecycleState::hidden);
    EXPECT_EQ(clock->pendingTimers(), 0);
    clock->advance(200s);
    EXPECT_TRUE(settlesAt(own(), 1));
    // Inactive (a focus change) changes nothing.
    lifecycle.setState(AppLifecycleState::inactive);
    EXPECT_EQ(clock->pendingTimers(), 0);

    lifecycle.setState(AppLifecycleState::resumed);
    EXPECT_TRUE(settlesAt(own(), 2));
    // The rhythm counts from the resume.
    clock->advance(44s);
    EXPECT_TRUE(settlesAt(own(), 2));
    clock->advance(1s);
    EXPECT_TRUE(settlesAt(own(), 3));

    // Resumed within 30 s of the last heartbeat: the timer restarts, no extra request.
    lifecycle.setState(AppLifecycleState::paused);
    clock->advance(10s);
    lifecycle.setState(AppLifecycleState::resumed);
    EXPECT_TRUE(settlesAt(own(), 3));
    EXPECT_EQ(clock->pendingTimers(), 1);
}

TEST_F(HeartbeatTest, AFailedHeartbeatIsSilentAndNeverMarksTheAppOffline)
{
    // Refused, then no server at all.
    failNext(WorkspaceHeartbeatService::heartbeatPath(own()), 503);
    runTask(heartbeat->start(own()));
    EXPECT_EQ(sentFor(own()), 1);
    server.reset();
    runTask(heartbeat->sendHeartbeat(memberOf()));
    EXPECT_FALSE(connectivity->isOffline());
    EXPECT_TRUE(logger->records.isEmpty());
}

} // namespace
