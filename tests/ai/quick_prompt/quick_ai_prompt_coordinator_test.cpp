// The main instance's coordinator with a scripted worker port and stand-in worker programs:
// when it shows, hides and starts workers, that it never leaves a worker it started running
// behind a new one, and what it does when a worker cannot be started, when its secret cannot
// be shared and when the process ends.

#include "ai/quick_prompt/quick_ai_prompt_coordinator.h"
#include "ai/quick_prompt/quick_prompt_worker_server.h"
#include "core/logging/app_logger.h"
#include "desktop/single_instance_service.h"

#include "support/captured_log.h"
#include "support/loopback.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace vesk;
using namespace std::chrono_literals;
namespace P = QuickPromptProtocol;

namespace {

// A worker's port served on a thread of its own, as the worker process serves it: it answers
// while this thread is blocked or runs no event loop. It takes the commands that carry the
// secret in the test's home folder.
class WorkerPortThread
{
public:
    WorkerPortThread()
    {
        thread_.start();
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                QuickPromptWorkerServer::Hooks hooks;
                hooks.secret = [] { return SingleInstanceService::readSecret(); };
                hooks.show = [this](const QJsonObject &) { record("SHOW"); };
                hooks.hide = [this] { record("HIDE"); };
                hooks.terminate = [this] { record("TERMINATE"); };
                server_ = new QuickPromptWorkerServer(hooks, AppLogger::create(), &context_);
                if (server_->listen(0))
                    port_ = server_->port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~WorkerPortThread()
    {
        QMetaObject::invokeMethod(
            &context_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    quint16 port() const { return port_; }

    // Waits, without running this thread's event loop, until the worker took the action.
    bool waitFor(const QString &action, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return taken_.contains(action); });
    }

private:
    void record(const QString &action)
    {
        {
            std::lock_guard lock(mutex_);
            taken_ << action;
        }
        changed_.notify_all();
    }

    QThread thread_;
    QObject context_;
    QuickPromptWorkerServer *server_ = nullptr;
    quint16 port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList taken_;
};

class CoordinatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogFacility::instance().setPrinting(false);
        sink = LogFacility::instance().addSink(log);
        // A stand-in worker: it starts and keeps running, answering nothing.
        program = folder.filePath("worker.sh");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 30\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        LogFacility::instance().removeSink(sink);
        LogFacility::instance().setPrinting(true);
    }

    // The per-user secret in its file, where the real commands and the worker read it.
    void writeSecret()
    {
        QDir().mkpath(home.filePath(".vesk"));
        QFile secret(SingleInstanceService::secretFilePath());
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("s3cret");
    }

    // With the scripted port, or with the real commands to `port` when one is given.
    std::unique_ptr<QuickAiPromptCoordinator>
    make(std::optional<quint16> port = std::nullopt,
         std::function<void(QuickAiPromptCoordinator::Hooks &)> adjust = {})
    {
        QuickAiPromptCoordinator::Hooks hooks;
        hooks.signedIn = [this] { return signedIn; };
        hooks.releaseBlocked = [this] { return blocked; };
        if (adjust)
            adjust(hooks);
        QuickAiPromptCoordinator::Settings settings;
        settings.program = program;
        settings.stopWait = 2s;
        if (port) {
            settings.workerPort = *port;
        } else {
            settings.secret = [] { return QStringLiteral("s3cret"); };
            settings.send =
                [this](QJsonObject command,
                       std::chrono::milliseconds timeout) -> QCoro::Task<std::optional<QString>> {
                const QString action = command.value("action").toString();
                sent << action;
                timeouts << timeout;
                if (action == QLatin1String("PING") && workerAnswers)
                    co_return P::pongReply(command, QStringLiteral("s3cret"));
                co_return replies.value(action);
            };
            settings.deliver = [this](QJsonObject command, std::chrono::milliseconds) {
                sent << command.value("action").toString();
            };
        }
        return std::make_unique<QuickAiPromptCoordinator>(hooks, settings, AppLogger::create());
    }

    QTemporaryDir folder;
    test::TempHome home;
    std::shared_ptr<test::CapturedLog> log = std::make_shared<test::CapturedLog>();
    int sink = 0;
    QString program;
    bool signedIn = true;
    bool blocked = false;
    // The scripted port answers PING as this user's worker does.
    bool workerAnswers = false;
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
    workerAnswers = true;
    replies["SHOW"] = R"({"status":"OK"})";
    auto coordinator = make();
    test::runTask(coordinator->showQuickPrompt());
    EXPECT_TRUE(coordinator->state().isVisible);
    test::runTask(coordinator->showQuickPrompt());
    EXPECT_FALSE(coordinator->state().isVisible);
    EXPECT_EQ(sent, QStringList({"PING", "SHOW", "HIDE"}));
    EXPECT_EQ(timeouts.last(), 500ms);
    // The worker's own hide is heard: the next press shows again.
    test::runTask(coordinator->showQuickPrompt());
    test::runTask(coordinator->handleIpcMessage({{"action", "ON_HIDE"}}));
    EXPECT_FALSE(coordinator->state().isVisible);
}

TEST_F(CoordinatorTest, aWorkerThatAnswersPingIsNotStartedAgain)
{
    workerAnswers = true;
    auto coordinator = make();
    test::runTask(coordinator->prewarmSubWindow());
    EXPECT_EQ(coordinator->workerProcess(), nullptr);
    EXPECT_TRUE(log->contains("worker process already active"));
}

// Whatever holds the worker's port without the secret hears a PING and nothing else: no
// metadata (the user's projects and models) goes to it, and no worker is started that could
// not take the port.
TEST_F(CoordinatorTest, aPortHeldByAStrangerIsSentNoMetadataAndGetsNoWorkerBeside)
{
    int tried = 0;
    for (const char *pong : {R"({"status":"PONG"})", R"({"status":"PONG","proof":"00"})",
                             R"({"status":"UNAUTHORISED"})", "OK"}) {
        SCOPED_TRACE(pong);
        ++tried;
        sent.clear();
        replies["PING"] = QString::fromLatin1(pong);
        replies["SHOW"] = R"({"status":"OK"})";
        auto coordinator = make();
        test::runTask(coordinator->prewarmSubWindow());
        test::runTask(coordinator->showQuickPrompt());
        EXPECT_EQ(sent, QStringList({"PING", "PING"}));
        EXPECT_FALSE(coordinator->state().isVisible);
        EXPECT_TRUE(coordinator->findChildren<QProcess *>().isEmpty());
        EXPECT_EQ(log->count("no worker started"), tried);
        EXPECT_EQ(log->count("the quick prompt is not shown"), tried);
    }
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

    QCoro::Task<> showing = coordinator->showQuickPrompt();
    // The hung worker's end is awaited with the event loop running.
    EXPECT_FALSE(showing.isReady()) << "the GUI thread waited for the worker to end";
    test::runTask(std::move(showing));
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
    // Ended by the time dispose returns: the teardown that follows a quit would otherwise destroy
    // the process object while its program still runs.
    EXPECT_TRUE(!worker || worker->state() == QProcess::NotRunning);
}

// The worker holds the signed-out user's draft (text, files, tagged project) and projects: the
// sign-out ends it, and the one that does not answer TERMINATE is ended by the coordinator.
TEST_F(CoordinatorTest, aSignOutEndsTheWorkerThatHoldsTheDraft)
{
    replies["SHOW"] = R"({"status":"OK"})";
    auto coordinator = make();
    test::runTask(coordinator->prewarmSubWindow());
    workerAnswers = true;
    QPointer<QProcess> worker = coordinator->workerProcess();
    ASSERT_TRUE(worker);
    ASSERT_TRUE(test::waitUntil([&] { return worker->state() == QProcess::Running; }));
    test::runTask(coordinator->showQuickPrompt());
    ASSERT_TRUE(coordinator->state().isVisible);

    test::runTask(coordinator->endSession());
    EXPECT_EQ(sent.last(), "TERMINATE");
    EXPECT_FALSE(coordinator->state().isVisible);
    EXPECT_TRUE(!worker || worker->state() == QProcess::NotRunning);
    EXPECT_EQ(coordinator->workerProcess(), nullptr);

    // The next sign-in starts a fresh hidden worker.
    workerAnswers = false;
    test::runTask(coordinator->prewarmSubWindow());
    ASSERT_NE(coordinator->workerProcess(), nullptr);
    EXPECT_TRUE(coordinator->workerProcess()->arguments().contains("--hidden"));
}

// The next user can sign in while the worker told to end still runs: their worker starts once
// it has gone, not at the next hotkey press.
TEST_F(CoordinatorTest, aSignInWhileTheOldWorkerEndsStartsTheNextOneWhenItHasGone)
{
    replies["TERMINATE"] = R"({"status":"EXITING"})";
    auto coordinator = make();
    test::runTask(coordinator->prewarmSubWindow());
    QPointer<QProcess> ending = coordinator->workerProcess();
    ASSERT_TRUE(ending);
    ASSERT_TRUE(test::waitUntil([&] { return ending->state() == QProcess::Running; }));

    test::runTask(coordinator->endSession());
    test::runTask(coordinator->prewarmSubWindow());
    EXPECT_EQ(coordinator->workerProcess(), ending.data()) << "none beside the one that ends";

    ending->kill();
    EXPECT_TRUE(test::waitUntil([&] {
        return coordinator->workerProcess() && coordinator->workerProcess() != ending.data();
    }));
    EXPECT_TRUE(coordinator->workerProcess()->arguments().contains("--hidden"));
}

// The real command reaches a worker that holds the port, with the secret.
TEST_F(CoordinatorTest, aSignOutTellsTheWorkerOnThePortToEnd)
{
    ASSERT_NO_FATAL_FAILURE(writeSecret());
    WorkerPortThread worker;
    ASSERT_NE(worker.port(), 0);
    auto coordinator = make(worker.port());
    test::runTask(coordinator->endSession());
    EXPECT_TRUE(worker.waitFor("TERMINATE", 3s));
    EXPECT_TRUE(log->contains("the worker was ended at sign-out"));
}

// The real worker's server proves the secret in its PONG, and the SHOW that follows reaches it.
TEST_F(CoordinatorTest, theWorkerOnThePortIsShownOnceItProvedTheSecret)
{
    ASSERT_NO_FATAL_FAILURE(writeSecret());
    WorkerPortThread worker;
    ASSERT_NE(worker.port(), 0);
    auto coordinator = make(worker.port());
    test::runTask(coordinator->prewarmSubWindow());
    EXPECT_EQ(coordinator->workerProcess(), nullptr);
    test::runTask(coordinator->showQuickPrompt());
    EXPECT_TRUE(worker.waitFor("SHOW", 3s));
    EXPECT_TRUE(coordinator->state().isVisible);
}

// Disposal runs as the main instance quits, after which no event loop runs again: TERMINATE
// has reached the worker by the time dispose returns, with no loop run here to carry it.
TEST_F(CoordinatorTest, disposeDeliversTerminateWithoutAnEventLoop)
{
    ASSERT_NO_FATAL_FAILURE(writeSecret());
    WorkerPortThread worker;
    ASSERT_NE(worker.port(), 0);
    auto coordinator = make(worker.port());
    coordinator->dispose();
    EXPECT_TRUE(worker.waitFor("TERMINATE", 3s));
}

// A worker program that cannot be started ends without `finished`: the prompt must not stay
// believed shown, or every later press would only send HIDE.
TEST_F(CoordinatorTest, aFallbackThatCannotStartLeavesThePromptHiddenSoTheNextPressShowsAgain)
{
    program = folder.filePath("missing-worker");
    auto coordinator = make(test::closedPort());
    test::runTask(coordinator->showQuickPrompt());
    EXPECT_TRUE(test::waitUntil([&] { return !coordinator->state().isVisible; }));
    EXPECT_EQ(coordinator->workerProcess(), nullptr);
    EXPECT_TRUE(log->contains("QuickAiPromptCoordinator.showQuickPrompt error: "));

    test::runTask(coordinator->showQuickPrompt());
    EXPECT_EQ(log->count("launching standalone process fallback"), 2);
    EXPECT_TRUE(test::waitUntil([&] { return !coordinator->state().isVisible; }));

    // The same for the hidden worker: nothing claims a start that did not happen, and no
    // worker is held that would keep a later prewarm from trying again.
    test::runTask(coordinator->prewarmSubWindow());
    EXPECT_TRUE(test::waitUntil([&] { return coordinator->workerProcess() == nullptr; }));
    EXPECT_TRUE(log->contains("QuickAiPromptCoordinator.prewarmSubWindow error: "));
    EXPECT_FALSE(log->contains("pre-warmed standalone Quick Prompt worker"));
}

// Without the secret in its file the worker would refuse every command and the main instance
// every one of the worker's, so each press would start another deaf worker: the quick prompt
// stays off instead, and says so once.
TEST_F(CoordinatorTest, withoutItsSecretOnDiskTheQuickPromptStaysOffAndSaysSoOnce)
{
    // "~/.vesk" is a file: neither the folder nor the secret in it can be written.
    QFile blocker(home.filePath(".vesk"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstanceService instance(AppLogger::create(), 0);
    ASSERT_TRUE(test::runTask(instance.ensureSingleInstance([] {})));
    ASSERT_TRUE(instance.isServing());

    auto coordinator = make(test::closedPort(), [&](QuickAiPromptCoordinator::Hooks &hooks) {
        hooks.secretShared = [&] { return instance.shareSecret(); };
    });
    test::runTask(coordinator->prewarmSubWindow());
    test::runTask(coordinator->showQuickPrompt());
    test::runTask(coordinator->showQuickPrompt());
    EXPECT_TRUE(coordinator->findChildren<QProcess *>().isEmpty());
    EXPECT_FALSE(coordinator->state().isVisible);
    EXPECT_EQ(log->count("the quick prompt stays off"), 1);
}

} // namespace
