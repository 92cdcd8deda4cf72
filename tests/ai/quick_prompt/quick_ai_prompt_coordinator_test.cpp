// The main instance's coordinator with a scripted worker port and stand-in worker programs:
// when it shows, hides and starts workers, and that it never leaves a worker it started
// running behind a new one.

#include "ai/quick_prompt/quick_ai_prompt_coordinator.h"
#include "core/logging/app_logger.h"

#include "support/run_task.h"
#include "support/temp_home.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

class CoordinatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogFacility::instance().setPrinting(false);
        // A stand-in worker: it starts and keeps running, answering nothing.
        program = folder.filePath("worker.sh");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 30\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override { LogFacility::instance().setPrinting(true); }

    std::unique_ptr<QuickAiPromptCoordinator> make()
    {
        QuickAiPromptCoordinator::Hooks hooks;
        hooks.signedIn = [this] { return signedIn; };
        hooks.releaseBlocked = [this] { return blocked; };
        QuickAiPromptCoordinator::Settings settings;
        settings.program = program;
        settings.stopWait = 2s;
        settings.send =
            [this](QJsonObject command,
                   std::chrono::milliseconds timeout) -> QCoro::Task<std::optional<QString>> {
            sent << command.value("action").toString();
            timeouts << timeout;
            co_return replies.value(command.value("action").toString());
        };
        return std::make_unique<QuickAiPromptCoordinator>(hooks, settings, AppLogger::create());
    }

    QTemporaryDir folder;
    test::TempHome home;
    QString program;
    bool signedIn = true;
    bool blocked = false;
    QStringList sent;
    QList<std::chrono::milliseconds> timeouts;
    QHash<QString, std::optional<QString>> replies;
};

TEST_F(CoordinatorTest, signedOutOrHeldByTheReleaseCheckItSendsNothing)
{
    auto coordinator = make();
    signedIn = false;
    test::runTask(coordinator->showQuickPrompt());
    signedIn = true;
    blocked = true;
    test::runTask(coordinator->showQuickPrompt());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(coordinator->state().isVisible);
    EXPECT_EQ(coordinator->workerProcess(), nullptr);
}

TEST_F(CoordinatorTest, theSameTriggerShowsThenHides)
{
    replies["SHOW"] = R"({"status":"OK"})";
    auto coordinator = make();
    test::runTask(coordinator->showQuickPrompt());
    EXPECT_TRUE(coordinator->state().isVisible);
    test::runTask(coordinator->showQuickPrompt());
    EXPECT_FALSE(coordinator->state().isVisible);
    EXPECT_EQ(sent, QStringList({"SHOW", "HIDE"}));
    EXPECT_EQ(timeouts.last(), 500ms);
    // The worker's own hide is heard: the next press shows again.
    test::runTask(coordinator->showQuickPrompt());
    test::runTask(coordinator->handleIpcMessage({{"action", "ON_HIDE"}}));
    EXPECT_FALSE(coordinator->state().isVisible);
}

TEST_F(CoordinatorTest, aWorkerThatAnswersPingIsNotStartedAgain)
{
    replies["PING"] = R"({"status":"PONG"})";
    auto coordinator = make();
    test::runTask(coordinator->prewarmSubWindow());
    EXPECT_EQ(coordinator->workerProcess(), nullptr);
}

TEST_F(CoordinatorTest, overlappingPrewarmsStartOneHiddenWorker)
{
    auto coordinator = make();
    auto first = coordinator->prewarmSubWindow();
    auto second = coordinator->prewarmSubWindow();
    test::runTask(std::move(first));
    test::runTask(std::move(second));
    QProcess *worker = coordinator->workerProcess();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->arguments(),
              QStringList({"--mode=quick_prompt", "--hidden", "--theme=system", "--lang=fa"}));
    EXPECT_EQ(sent, QStringList({"PING"}));
    EXPECT_EQ(coordinator->findChildren<QProcess *>().size(), 1);
}

// A worker of ours that does not answer SHOW is ended before the visible one starts, so that
// presses never pile up hidden workers.
TEST_F(CoordinatorTest, anUnansweredShowEndsOurWorkerBeforeStartingAVisibleOne)
{
    auto coordinator = make();
    test::runTask(coordinator->prewarmSubWindow());
    QPointer<QProcess> hung = coordinator->workerProcess();
    ASSERT_TRUE(hung);
    ASSERT_TRUE(test::waitUntil([&] { return hung->state() == QProcess::Running; }));
    const qint64 hungPid = hung->processId();

    test::runTask(coordinator->showQuickPrompt());
    EXPECT_TRUE(!hung || hung->state() == QProcess::NotRunning);
    QProcess *visible = coordinator->workerProcess();
    ASSERT_NE(visible, nullptr);
    EXPECT_NE(visible->processId(), hungPid);
    EXPECT_EQ(visible->arguments(),
              QStringList({"--mode=quick_prompt", "--theme=system", "--lang=fa"}));
    EXPECT_TRUE(coordinator->state().isVisible);

    // The visible worker's end is heard.
    visible->kill();
    EXPECT_TRUE(test::waitUntil([&] { return !coordinator->state().isVisible; }));
    EXPECT_EQ(coordinator->workerProcess(), nullptr);
}

TEST_F(CoordinatorTest, disposeSendsTerminateAndEndsItsWorker)
{
    auto coordinator = make();
    test::runTask(coordinator->prewarmSubWindow());
    QPointer<QProcess> worker = coordinator->workerProcess();
    ASSERT_TRUE(worker);
    ASSERT_TRUE(worker->waitForStarted(5000));
    coordinator->dispose();
    EXPECT_TRUE(sent.contains("TERMINATE"));
    EXPECT_TRUE(
        test::waitUntil([&] { return !worker || worker->state() == QProcess::NotRunning; }));
}

} // namespace
