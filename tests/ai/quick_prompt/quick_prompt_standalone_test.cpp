// The worker's window state with a window and a main instance of the test's own: metadata,
// showing and hiding, the blur rule, submitting (taken or not), the watchdog and the port.

#include "ai/quick_prompt/quick_prompt_standalone.h"
#include "ai/quick_prompt/quick_prompt_worker_server.h"
#include "core/logging/app_logger.h"
#include "desktop/instance_proof.h"
#include "desktop/single_instance_service.h"

#include "fake_prompt_window.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

class StandaloneTest : public ::testing::Test
{
protected:
    void SetUp() override { LogFacility::instance().setPrinting(false); }
    void TearDown() override { LogFacility::instance().setPrinting(true); }

    std::unique_ptr<QuickPromptStandalone> make(bool hidden = true, quint16 port = 0)
    {
        QuickPromptStandalone::Hooks hooks;
        hooks.sendToMain =
            [this](QJsonObject command,
                   std::chrono::milliseconds timeout) -> QCoro::Task<std::optional<QString>> {
            toMain.append(command);
            if (mainPort) {
                const std::optional<QString> reply =
                    co_await SingleInstanceService::sendJsonCommand(
                        command, timeout, *AppLogger::create(), *mainPort);
                co_return reply;
            }
            const QString action = command.value("action").toString();
            if (action == QLatin1String("PING") && !mainReplies.contains(action))
                co_return InstanceProof::pingReply(command, QStringLiteral("s"));
            co_return mainReplies.value(action);
        };
        hooks.probeMain = [this](std::chrono::milliseconds) -> QCoro::Task<bool> {
            co_return mainReachable;
        };
        hooks.exit = [this](int code) { exitCode = code; };
        hooks.now = [this] { return clock; };
        hooks.applyTheme = [this](const QString &mode) { theme = mode; };
        hooks.switchLanguage = [this](const QString &code) { language = code; };
        hooks.currentLanguage = [this] { return language; };
        // The secret the test's main instance wrote, or the scripted one.
        hooks.secret = [this] {
            return mainPort ? SingleInstanceService::readSecret() : QStringLiteral("s");
        };
        QuickPromptStandalone::Options options;
        options.hidden = hidden;
        options.workerPort = port;
        options.handOverFolder = home.filePath(".vesk/quick_prompt");
        return std::make_unique<QuickPromptStandalone>(window, hooks, options, AppLogger::create());
    }

    QStringList actionsToMain() const
    {
        QStringList actions;
        for (const QJsonObject &command : toMain)
            actions << command.value("action").toString();
        return actions;
    }

    test::TempHome home;
    test::FakePromptWindow window;
    QList<QJsonObject> toMain;
    QHash<QString, std::optional<QString>> mainReplies{{"SUBMIT_PROMPT", "OK"}};
    // Commands go to a real main instance's port instead.
    std::optional<quint16> mainPort;
    bool mainReachable = true;
    std::optional<int> exitCode;
    QDateTime clock = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    QString theme;
    QString language = "fa";
};

TEST_F(StandaloneTest, metadataReplacesWhatItCarriesAndLeavesTheRest)
{
    auto prompt = make();
    const QJsonObject chosen{{"id", "gemini-x"}, {"name", "Gemini X"}};
    prompt->selectModelById(prompt->models().at(1).id);
    prompt->applyMetadata(
        {{"selectedModel", chosen},
         {"projects",
          QJsonArray{QJsonObject{{"id", "p1"}, {"title", "Atlas"}, {"share_token", "tok"}}}},
         {"themeMode", "sepia"},
         {"languageCode", "en"}});
    EXPECT_EQ(prompt->selectedModel().id, "gemini-x");
    EXPECT_EQ(prompt->models(), builtInAiModels());
    ASSERT_EQ(prompt->projects().size(), 1);
    EXPECT_FALSE(prompt->projects().first().contains("share_token"));
    EXPECT_EQ(theme, "system");
    EXPECT_EQ(language, "en");

    // Absent members and members of another kind change nothing.
    prompt->applyMetadata({{"models", "none"}, {"selectedModel", 3}});
    EXPECT_EQ(prompt->selectedModel().id, "gemini-x");
    EXPECT_EQ(prompt->models(), builtInAiModels());
}

TEST_F(StandaloneTest, showsAtTheBottomCentreOfTheWorkAreaOrInTheMiddle)
{
    auto prompt = make();
    prompt->positionAndShow();
    EXPECT_EQ(window.shownAt, QRect(460, 900 - 440 - 24, 680, 440));
    EXPECT_TRUE(prompt->windowShown());
    window.area.reset();
    window.shownAt.reset();
    prompt->positionAndShow();
    EXPECT_TRUE(window.visible);
    EXPECT_FALSE(window.shownAt);
}

struct BlurCase
{
    const char *name;
    int secondsShown;
    QString text;
    bool withAttachment;
    bool hides;
};

class BlurTest : public StandaloneTest, public ::testing::WithParamInterface<BlurCase>
{};

TEST_P(BlurTest, hidesOnLosingFocusOnlyWhenEmptyAndShownLongEnough)
{
    const BlurCase &c = GetParam();
    auto prompt = make();
    prompt->positionAndShow();
    prompt->setPromptText(c.text);
    if (c.withAttachment) {
        AiPromptAttachment attachment;
        attachment.id = "file_1";
        prompt->addAttachment(QVariant::fromValue(attachment));
    }
    clock = clock.addSecs(c.secondsShown);
    prompt->windowActiveChanged(false);
    EXPECT_EQ(!window.visible, c.hides) << c.name;
    EXPECT_EQ(actionsToMain().contains("ON_HIDE"), c.hides) << c.name;
    EXPECT_EQ(prompt->promptText(), c.text) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, BlurTest,
                         ::testing::Values(BlurCase{"shown_a_second_ago", 1, "", false, false},
                                           BlurCase{"shown_three_seconds_ago", 3, "", false, true},
                                           BlurCase{"with_text", 30, "hi", false, false},
                                           BlurCase{"blank_text_counts_as_empty", 3, "   ", false,
                                                    true},
                                           BlurCase{"with_attachment", 30, "", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StandaloneTest, escapeClearsATapBesideKeepsAndHideFromTheMainInstanceTellsNobody)
{
    auto prompt = make();
    prompt->positionAndShow();
    prompt->setPromptText("draft");
    prompt->tapOutside();
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(prompt->promptText(), "draft");
    prompt->positionAndShow();
    prompt->escape();
    EXPECT_EQ(prompt->promptText(), "");
    EXPECT_EQ(actionsToMain(), QStringList({"ON_HIDE", "ON_HIDE"}));

    // HIDE from the main instance, through the worker's port.
    prompt->positionAndShow();
    prompt->setPromptText("kept");
    test::runTask(prompt->server()->handleLine(
        QString::fromUtf8(QJsonDocument(InstanceProof::seal({{"action", "HIDE"}}, "s"))
                              .toJson(QJsonDocument::Compact))));
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(prompt->promptText(), "kept");
    EXPECT_EQ(actionsToMain().size(), 2);
}

TEST_F(StandaloneTest, aTakenSubmitClearsTheInputAndSendsNoOnHide)
{
    auto prompt = make();
    prompt->applyMetadata(
        {{"projects", QJsonArray{QJsonObject{{"id", "p1"}, {"title", "Atlas"}}}}});
    prompt->positionAndShow();
    prompt->tagProject({{"id", "p1"}});
    // A tagged project alone is a prompt: its text is empty.
    EXPECT_TRUE(test::runTask(prompt->handleSubmit()));
    ASSERT_EQ(actionsToMain(), QStringList({"PING", "SUBMIT_PROMPT"}));
    const QJsonObject submit = toMain.last();
    EXPECT_EQ(submit.value("prompt"), QJsonValue(""));
    EXPECT_EQ(submit.value("projectId").toString(), "p1");
    EXPECT_EQ(submit.value("modelId").toString(), prompt->selectedModel().id);
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(prompt->taggedProjectValue().isEmpty());
    EXPECT_EQ(prompt->noticeKey(), "");

    // Nothing to send: nothing happens.
    EXPECT_FALSE(test::runTask(prompt->handleSubmit()));
    EXPECT_EQ(toMain.size(), 2);
}

AiPromptAttachment namedAttachment(const QString &id)
{
    AiPromptAttachment attachment;
    attachment.id = id;
    attachment.name = id + ".txt";
    return attachment;
}

struct InFlightCase
{
    const char *name;
    std::optional<QString> typedMeanwhile;
    bool attachedMeanwhile;
    QString textAfter;
    QStringList attachmentsAfter;
};

class SubmitInFlightTest : public StandaloneTest, public ::testing::WithParamInterface<InFlightCase>
{};

// The main instance takes its time to answer a submit (it prepares the main window first);
// meanwhile the window can be shown again and typed in. Its "OK" clears what was sent only.
TEST_P(SubmitInFlightTest, theAnswerClearsWhatWasSentAndKeepsWhatCameSince)
{
    const InFlightCase &c = GetParam();
    SingleInstanceService main(AppLogger::create(), 0);
    ASSERT_TRUE(test::runTask(main.ensureSingleInstance([] {})));
    mainPort = main.port();
    int submits = 0;
    bool answer = false;
    SingleInstanceService::commandHandler() =
        [&](QJsonObject command) -> QCoro::Task<std::optional<QString>> {
        if (command.value("action") == QLatin1String("SUBMIT_PROMPT")) {
            ++submits;
            while (!answer)
                co_await QCoro::sleepFor(10ms);
        }
        co_return std::nullopt;
    };
    auto prompt = make();
    prompt->positionAndShow();
    prompt->setPromptText("first thought");
    prompt->addAttachment(QVariant::fromValue(namedAttachment("sent")));

    QCoro::Task<bool> submitting = prompt->handleSubmit();
    ASSERT_TRUE(test::waitUntil([&] { return submits == 1; }));
    prompt->positionAndShow();
    if (c.typedMeanwhile)
        prompt->setPromptText(*c.typedMeanwhile);
    if (c.attachedMeanwhile)
        prompt->addAttachment(QVariant::fromValue(namedAttachment("added")));
    answer = true;
    EXPECT_TRUE(test::runTask(std::move(submitting)));
    SingleInstanceService::commandHandler() = nullptr;

    EXPECT_EQ(prompt->promptText(), c.textAfter) << c.name;
    QStringList ids;
    for (const AiPromptAttachment &attachment : prompt->attachments())
        ids << attachment.id;
    EXPECT_EQ(ids, c.attachmentsAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, SubmitInFlightTest,
    ::testing::Values(
        InFlightCase{"nothing", std::nullopt, false, "", {}},
        InFlightCase{"typed_and_attached", "second thought", true, "second thought", {"added"}},
        InFlightCase{"only_attached", std::nullopt, true, "", {"added"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A submit the main instance does not take with "OK" (gone, refused, too slow) keeps the
// text and attachments, shows the window again and says so.
class UntakenSubmitTest : public StandaloneTest,
                          public ::testing::WithParamInterface<std::optional<QString>>
{};

TEST_P(UntakenSubmitTest, keepsEverythingAndShowsTheWindowAgain)
{
    mainReplies["SUBMIT_PROMPT"] = GetParam();
    auto prompt = make();
    prompt->positionAndShow();
    prompt->setPromptText("  what is due today?  ");
    AiPromptAttachment pasted;
    pasted.id = "pasted-text-1";
    pasted.name = "pasted-text.txt";
    pasted.bytes = QByteArray("long text");
    prompt->addAttachment(QVariant::fromValue(pasted));
    const int shows = window.shows;

    EXPECT_FALSE(test::runTask(prompt->handleSubmit()));
    EXPECT_EQ(toMain.last().value("prompt").toString(), "what is due today?");
    EXPECT_EQ(prompt->promptText(), "  what is due today?  ");
    ASSERT_EQ(prompt->attachments().size(), 1);
    EXPECT_EQ(prompt->attachments().first().bytes, QByteArray("long text"));
    EXPECT_TRUE(window.visible);
    EXPECT_GT(window.shows, shows);
    EXPECT_EQ(prompt->noticeKey(), "quick_prompt.submit_failed");
    // The hand-over file it wrote is gone again.
    EXPECT_TRUE(QDir(home.filePath(".vesk/quick_prompt")).isEmpty());
    // Once the main instance is gone the worker ends, prompt or not: it could send it nowhere,
    // and staying would hold its port against the next start.
    mainReachable = false;
    test::runTask(prompt->watchdogTick());
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, UntakenSubmitTest,
                         ::testing::Values(std::nullopt, QString("ERROR: unauthorised")),
                         [](const auto &info) {
                             return std::string(info.param ? "refused" : "no_reply");
                         });

// Whatever holds the main instance's port without the secret (the main instance gone) hears a
// PING and never the prompt, which stays in the window with the notice.
TEST_F(StandaloneTest, aMainPortThatCannotProveTheSecretIsSentNoPrompt)
{
    for (const char *pong : {"PONG", "PONG 00", "OK", "ERROR: unauthorised"}) {
        SCOPED_TRACE(pong);
        toMain.clear();
        mainReplies["PING"] = QString::fromLatin1(pong);
        auto prompt = make();
        prompt->positionAndShow();
        prompt->setPromptText("the launch plan");
        EXPECT_FALSE(test::runTask(prompt->handleSubmit()));
        EXPECT_EQ(actionsToMain(), QStringList({"PING"}));
        EXPECT_EQ(prompt->promptText(), "the launch plan");
        EXPECT_EQ(prompt->noticeKey(), "quick_prompt.submit_failed");
        EXPECT_TRUE(window.visible);
    }
}

TEST_F(StandaloneTest, theWatchdogLeavesAWorkerAloneWhileTheMainInstanceAnswers)
{
    auto prompt = make();
    test::runTask(prompt->watchdogTick());
    EXPECT_FALSE(exitCode);
    mainReachable = false;
    test::runTask(prompt->watchdogTick());
    EXPECT_EQ(exitCode, 0);
}

TEST_F(StandaloneTest, startAsksForMetadataAndFailsWhenThePortIsTaken)
{
    mainReplies["GET_METADATA"] = R"({"languageCode":"en","models":[{"id":"m1","name":"M1"}]})";
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    auto blocked = make(true, holder.serverPort());
    EXPECT_FALSE(test::runTask(blocked->start()));

    auto prompt = make(false, 0);
    EXPECT_TRUE(test::runTask(prompt->start()));
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(actionsToMain(), QStringList({"GET_METADATA"}));
    EXPECT_EQ(prompt->models().first().id, "m1");
    EXPECT_EQ(language, "en");
}

} // namespace
