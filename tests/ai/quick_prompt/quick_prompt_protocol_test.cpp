// The quick prompt's line protocol over real loopback sockets: the worker's server, the main
// instance's answers to the worker's commands, the metadata and the hand-over of attachments.

#include "ai/data/ai_attachment_service.h"
#include "ai/quick_prompt/quick_ai_prompt_coordinator.h"
#include "ai/quick_prompt/quick_prompt_hand_over.h"
#include "ai/quick_prompt/quick_prompt_protocol.h"
#include "ai/quick_prompt/quick_prompt_worker_server.h"
#include "core/logging/app_logger.h"
#include "core/storage/off_thread.h"
#include "desktop/instance_proof.h"
#include "desktop/line_reader.h"
#include "desktop/single_instance_service.h"

#include "support/captured_log.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;
namespace P = vesk::QuickPromptProtocol;

namespace {

// One line over one connection: the reply line, or none when the server closed the
// connection without one.
std::optional<QByteArray> exchange(quint16 port, const QByteArray &line)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return std::nullopt;
    socket.write(line + "\n");
    QByteArray received;
    test::waitUntil(
        [&] {
            received += socket.readAll();
            return received.contains('\n') || socket.state() != QAbstractSocket::ConnectedState;
        },
        2s);
    received += socket.readAll();
    if (!received.contains('\n'))
        return std::nullopt;
    return received.left(received.indexOf('\n'));
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

struct WorkerCase
{
    const char *name;
    QByteArray line;
    std::optional<QByteArray> reply;
    const char *called; // the hook that ran, "" for none
};

// Stands for {"status":"PONG","proof":...} with the proof of the command sent.
const QByteArray kProvenPong = "<a PONG that proves the secret>";

class WorkerServerTest : public ::testing::TestWithParam<WorkerCase>
{};

TEST_P(WorkerServerTest, answersOnlyCommandsThatCarryTheSecret)
{
    const WorkerCase &c = GetParam();
    QStringList calls;
    QJsonObject shown;
    QuickPromptWorkerServer::Hooks hooks;
    hooks.show = [&](const QJsonObject &command) {
        calls << "show";
        shown = command;
    };
    hooks.hide = [&] { calls << "hide"; };
    hooks.sync = [&](const QJsonObject &) { calls << "sync"; };
    hooks.terminate = [&] { calls << "terminate"; };
    hooks.secret = [] { return QStringLiteral("s3cret"); };
    auto log = std::make_shared<test::CapturedLog>();
    const int sink = LogFacility::instance().addSink(log);
    QuickPromptWorkerServer server(hooks, AppLogger::create());
    ASSERT_TRUE(server.listen(0));

    // The cases write the secret a command is sealed with as its token.
    QByteArray line = c.line;
    QJsonObject command = QJsonDocument::fromJson(line).object();
    if (command.value("token").toString() == QLatin1String("s3cret")) {
        command.remove("token");
        command = InstanceProof::seal(command, QStringLiteral("s3cret"));
        line = compact(command);
    }
    const std::optional<QByteArray> reply = exchange(server.port(), line);
    // A PONG proves the secret for the nonce it answers, so its text differs each time.
    if (c.reply == kProvenPong) {
        ASSERT_TRUE(reply) << c.name;
        EXPECT_TRUE(P::isPongReply(QString::fromLatin1(*reply), command, "s3cret"))
            << reply->constData();
        EXPECT_FALSE(P::isPongReply(QString::fromLatin1(*reply), command, "other"));
        EXPECT_FALSE(P::isPongReply(QString::fromLatin1(*reply),
                                    InstanceProof::seal({{"action", "PING"}}, "s3cret"), "s3cret"));
    } else {
        EXPECT_EQ(reply, c.reply) << c.name;
    }
    test::spin(100ms);
    EXPECT_EQ(calls.join(","), QString::fromLatin1(c.called)) << c.name;
    if (QLatin1String(c.called) == QLatin1String("show")) {
        EXPECT_EQ(shown.value("languageCode").toString(), "en");
    }
    if (!c.reply) {
        EXPECT_TRUE(log->contains("QuickPromptStandalone IPC socket message error: "));
    }
    LogFacility::instance().removeSink(sink);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WorkerServerTest,
    ::testing::Values(
        WorkerCase{"ping", R"({"action":"PING","token":"s3cret"})", kProvenPong, ""},
        WorkerCase{"ping_without_secret", R"({"action":"PING"})", R"({"status":"UNAUTHORISED"})",
                   ""},
        WorkerCase{"show_with_another_secret",
                   R"({"action":"SHOW","token":"other","languageCode":"en"})",
                   R"({"status":"UNAUTHORISED"})", ""},
        WorkerCase{"terminate_without_secret", R"({"action":"TERMINATE","token":""})",
                   R"({"status":"UNAUTHORISED"})", ""},
        WorkerCase{"show", R"({"action":"SHOW","token":"s3cret","languageCode":"en"})",
                   R"({"status":"OK"})", "show"},
        WorkerCase{"hide", R"({"action":"HIDE","token":"s3cret"})", R"({"status":"OK"})", "hide"},
        WorkerCase{"sync", R"({"action":"SYNC_DATA","token":"s3cret","themeMode":"dark"})",
                   R"({"status":"OK"})", "sync"},
        WorkerCase{"terminate_answers_before_it_ends", R"({"action":"TERMINATE","token":"s3cret"})",
                   R"({"status":"EXITING"})", "terminate"},
        WorkerCase{"focus_is_not_the_workers", R"({"action":"FOCUS","token":"s3cret"})",
                   R"({"status":"UNKNOWN"})", ""},
        WorkerCase{"not_json", "FOCUS", std::nullopt, ""},
        WorkerCase{"action_not_text", R"({"action":3,"token":"s3cret"})", std::nullopt, ""},
        WorkerCase{"not_an_object", R"(["PING"])", std::nullopt, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Whoever held the main port and heard a sealed command cannot have the worker take it again.
TEST(QuickPromptWorkerServer, aSealedCommandIsTakenOnce)
{
    LogFacility::instance().setPrinting(false);
    int hidden = 0;
    QuickPromptWorkerServer::Hooks hooks;
    hooks.hide = [&] { ++hidden; };
    hooks.secret = [] { return QStringLiteral("s3cret"); };
    QuickPromptWorkerServer server(hooks, AppLogger::create());
    ASSERT_TRUE(server.listen(0));
    const QByteArray hide = compact(InstanceProof::seal({{"action", "HIDE"}}, "s3cret"));
    EXPECT_EQ(exchange(server.port(), hide), R"({"status":"OK"})");
    EXPECT_EQ(exchange(server.port(), hide), R"({"status":"UNAUTHORISED"})");
    EXPECT_EQ(hidden, 1);
    LogFacility::instance().setPrinting(true);
}

TEST(QuickPromptWorkerServer, aTakenPortIsReportedNotServed)
{
    QuickPromptWorkerServer first({}, AppLogger::create());
    ASSERT_TRUE(first.listen(0));
    QuickPromptWorkerServer second({}, AppLogger::create());
    EXPECT_FALSE(second.listen(first.port()));
    EXPECT_FALSE(second.errorString().isEmpty());
}

// The main instance's side: the single-instance server with the coordinator's handler.
class MainPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogFacility::instance().setPrinting(false);
        SingleInstanceService::commandHandler() = nullptr;
        ASSERT_TRUE(test::runTask(instance.ensureSingleInstance([] {})));
        QuickAiPromptCoordinator::Hooks hooks;
        hooks.metadata = [] {
            QuickPromptMetadataSources sources;
            sources.shellProjects = {QJsonObject{{"id", "p1"},
                                                 {"title", "Atlas"},
                                                 {"share_token", "tok-123"},
                                                 {"system_prompt", "be terse"}}};
            sources.languageCode = "en";
            return chooseMetadata(sources);
        };
        hooks.submit = [this](P::Submission submission) -> QCoro::Task<> {
            submitted.append(submission);
            co_return;
        };
        hooks.offline = [this] { return offline; };
        hooks.signedIn = [this] { return signedIn; };
        QuickAiPromptCoordinator::Settings settings;
        settings.send = [](QJsonObject,
                           std::chrono::milliseconds) -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        settings.handOverFolder = home.filePath(".vesk/quick_prompt");
        coordinator = std::make_unique<QuickAiPromptCoordinator>(hooks, settings, logger);
        coordinator->registerIpcHandler();
    }
    void TearDown() override
    {
        coordinator.reset();
        SingleInstanceService::commandHandler() = nullptr;
        LogFacility::instance().setPrinting(true);
    }
    QByteArray withSecret(QJsonObject command)
    {
        return compact(
            InstanceProof::seal(std::move(command), SingleInstanceService::readSecret()));
    }

    test::TempHome home;
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    SingleInstanceService instance{logger, 0};
    std::unique_ptr<QuickAiPromptCoordinator> coordinator;
    QList<P::Submission> submitted;
    bool offline = false;
    bool signedIn = true;
};

TEST_F(MainPortTest, metadataGoesOnlyToThePeerWithTheSecretAndCarriesNoProjectSecrets)
{
    EXPECT_EQ(exchange(instance.port(), R"({"action":"GET_METADATA"})"), "ERROR: unauthorised");
    EXPECT_EQ(exchange(instance.port(), R"({"action":"GET_METADATA","token":"guess"})"),
              "ERROR: unauthorised");

    const std::optional<QByteArray> reply =
        exchange(instance.port(), withSecret({{"action", "GET_METADATA"}}));
    ASSERT_TRUE(reply);
    const QJsonObject metadata = QJsonDocument::fromJson(*reply).object();
    EXPECT_EQ(metadata.value("languageCode").toString(), "en");
    EXPECT_FALSE(metadata.value("isRtl").toBool());
    const QJsonObject project = metadata.value("projects").toArray().at(0).toObject();
    EXPECT_EQ(project.value("title").toString(), "Atlas");
    EXPECT_FALSE(reply->contains("tok-123"));
    EXPECT_FALSE(reply->contains("be terse"));
}

TEST_F(MainPortTest, aSubmitIsTakenOnlyWithTheSecretAndAnsweredOnceTheMainWindowHasIt)
{
    const QJsonObject submit{{"action", "SUBMIT_PROMPT"}, {"prompt", "hello"}};
    EXPECT_EQ(exchange(instance.port(), compact(submit)), "ERROR: unauthorised");
    EXPECT_TRUE(submitted.isEmpty());

    EXPECT_EQ(exchange(instance.port(), withSecret(submit)), "OK");
    ASSERT_EQ(submitted.size(), 1);
    EXPECT_EQ(submitted.first().prompt, "hello");
    EXPECT_FALSE(coordinator->state().isSubmitting);

    // A member of the wrong kind is an error, and nothing is started.
    const std::optional<QByteArray> wrong =
        exchange(instance.port(), withSecret({{"action", "SUBMIT_PROMPT"}, {"prompt", 5}}));
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(wrong->startsWith("ERROR: ")) << wrong->toStdString();
    // Nothing to carry: answered, but nothing happens.
    EXPECT_EQ(
        exchange(instance.port(),
                 withSecret({{"action", "SUBMIT_PROMPT"}, {"prompt", ""}, {"projectId", {}}})),
        "OK");
    EXPECT_EQ(submitted.size(), 1);
}

// While the main window is offline, or signed out, it could only drop the prompt: it answers
// without "OK", so the worker keeps what was typed, and takes it again once it can.
TEST_F(MainPortTest, aSubmitItCannotCarryIsRefusedAndLeftWithTheWorker)
{
    struct Case
    {
        const char *name;
        bool offline;
        bool signedIn;
    };
    const Case cases[] = {{"offline", true, true}, {"signed out", false, false}};
    const QJsonObject submit{{"action", "SUBMIT_PROMPT"}, {"prompt", "hello"}};
    for (const Case &c : cases) {
        submitted.clear();
        offline = c.offline;
        signedIn = c.signedIn;
        const std::optional<QByteArray> refused = exchange(instance.port(), withSecret(submit));
        ASSERT_TRUE(refused) << c.name;
        EXPECT_NE(*refused, "OK") << c.name;
        EXPECT_TRUE(submitted.isEmpty()) << c.name;
        EXPECT_FALSE(coordinator->state().isSubmitting) << c.name;

        offline = false;
        signedIn = true;
        EXPECT_EQ(exchange(instance.port(), withSecret(submit)), "OK") << c.name;
        EXPECT_EQ(submitted.size(), 1) << c.name;
    }
}

TEST_F(MainPortTest, onHideAndUnknownActionsAreAnsweredOk)
{
    EXPECT_EQ(exchange(instance.port(), withSecret({{"action", "ON_HIDE"}})), "OK");
    EXPECT_EQ(exchange(instance.port(), withSecret({{"action", "REGISTER_QUICK_PROMPT"}})), "OK");
    EXPECT_EQ(exchange(instance.port(), withSecret({{"action", "SOMETHING_ELSE"}})), "OK");
}

struct MetadataCase
{
    const char *name;
    QuickPromptMetadataSources sources;
    QStringList modelIds; // first ids of the chosen list
    QString selected;
    QStringList projectIds;
};

AiModel model(const QString &id)
{
    AiModel m;
    m.id = id;
    m.name = id;
    return m;
}

class MetadataTest : public ::testing::TestWithParam<MetadataCase>
{};

TEST_P(MetadataTest, choosesTheFirstListThatHasEntries)
{
    const MetadataCase &c = GetParam();
    const P::Metadata metadata = chooseMetadata(c.sources);
    QStringList ids;
    for (const AiModel &m : metadata.models)
        ids << m.id;
    EXPECT_EQ(ids.mid(0, c.modelIds.size()), c.modelIds) << c.name;
    EXPECT_EQ(metadata.selectedModel.id, c.selected) << c.name;
    QStringList projects;
    for (const QJsonObject &p : metadata.projects)
        projects << p.value("id").toString();
    EXPECT_EQ(projects, c.projectIds) << c.name;
}

QuickPromptMetadataSources sourcesWith(std::function<void(QuickPromptMetadataSources &)> fill)
{
    QuickPromptMetadataSources sources;
    fill(sources);
    return sources;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, MetadataTest,
    ::testing::Values(MetadataCase{"everything_empty",
                                   {},
                                   {builtInAiModels().first().id},
                                   builtInAiModels().first().id,
                                   {}},
                      MetadataCase{"list_models_win",
                                   sourcesWith([](auto &s) {
                                       s.listModels = {model("a"), model("b")};
                                       s.chatModels = {model("c")};
                                       s.listSelectedModelId = "b";
                                   }),
                                   {"a", "b"},
                                   "b",
                                   {}},
                      MetadataCase{"the_conversations_selection_first",
                                   sourcesWith([](auto &s) {
                                       s.chatModels = {model("c"), model("d")};
                                       s.chatSelectedModelId = "d";
                                       s.listSelectedModelId = "c";
                                   }),
                                   {"c", "d"},
                                   "d",
                                   {}},
                      MetadataCase{"unknown_selection_takes_the_first",
                                   sourcesWith([](auto &s) {
                                       s.cachedModels = {model("e"), model("f")};
                                       s.chatSelectedModelId = "zzz";
                                   }),
                                   {"e", "f"},
                                   "e",
                                   {}},
                      MetadataCase{"cached_projects_joined_in_workspace_order",
                                   sourcesWith([](auto &s) {
                                       s.cachedProjectsByWorkspace = {{QJsonObject{{"id", "w1p"}}},
                                                                      {},
                                                                      {QJsonObject{{"id", "w3p"}}}};
                                   }),
                                   {},
                                   builtInAiModels().first().id,
                                   {"w1p", "w3p"}},
                      MetadataCase{"shell_projects_win",
                                   sourcesWith([](auto &s) {
                                       s.shellProjects = {QJsonObject{{"id", "s1"}}};
                                       s.cachedProjectsByWorkspace = {{QJsonObject{{"id", "w1p"}}}};
                                   }),
                                   {},
                                   builtInAiModels().first().id,
                                   {"s1"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A workspace of many rich projects still fits the worker's line: each project carries only
// what the prompt shows, and projects past the budget are left out rather than the line being
// refused (a refused SHOW reads as a dead worker, which is then ended with its draft).
TEST(QuickPromptMetadata, manyRichProjectsFitTheWorkersLine)
{
    P::Metadata metadata;
    for (int i = 0; i < 3000; ++i) {
        QJsonArray members;
        for (int m = 0; m < 5; ++m)
            members.append(QJsonObject{{"email", QStringLiteral("member%1@example.com").arg(m)},
                                       {"avatar", QString(200, QLatin1Char('a'))}});
        metadata.projects.append(QJsonObject{{"id", QString::number(i)},
                                             {"title", QStringLiteral("Project %1").arg(i)},
                                             {"color", "#FF8800"},
                                             {"icon", "folder"},
                                             {"description", QString(500, QLatin1Char('d'))},
                                             {"members", members},
                                             {"share_token", "tok"}});
    }
    const QJsonObject show = InstanceProof::seal(
        {{"action", "SHOW"}, {"metadata", metadata.toJson()}}, QString(64, QLatin1Char('t')));
    EXPECT_LT(QJsonDocument(show).toJson(QJsonDocument::Compact).size() + 1,
              LineReader::kMaxLineBytes);
    const QJsonArray projects = metadata.toJson().value("projects").toArray();
    ASSERT_GT(projects.size(), 100);
    EXPECT_EQ(projects.first().toObject(),
              (QJsonObject{
                  {"id", "0"}, {"title", "Project 0"}, {"color", "#FF8800"}, {"icon", "folder"}}));
}

// A project's id from the metadata line: a number that is not a plain whole one keeps its own
// text rather than becoming "0", which would tag the prompt with another project.
TEST(QuickPromptMetadata, projectIdsKeepTheirNumbersText)
{
    const struct
    {
        QJsonValue id;
        const char *text;
    } cases[] = {
        {"p-7", "p-7"},    {42, "42"},         {1.5, "1.5"}, {1e300, "1e+300"},
        {-1e19, "-1e+19"}, {QJsonValue(), ""}, {true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(P::projectId(QJsonObject{{"id", c.id}}), QString::fromLatin1(c.text)) << c.text;
}

TEST(QuickPromptSubmission, readsNullsAsAbsentAndRefusesWrongKinds)
{
    const P::Submission read = P::Submission::fromCommand(
        QJsonObject{{"prompt", QJsonValue()}, {"projectId", QJsonValue()}, {"modelId", "gpt-4o"}});
    EXPECT_EQ(read.prompt, "");
    EXPECT_FALSE(read.projectId);
    EXPECT_EQ(read.modelId, "gpt-4o");
    EXPECT_TRUE(read.attachments.isEmpty());

    for (const QJsonObject &bad :
         {QJsonObject{{"prompt", 1}}, QJsonObject{{"projectId", true}},
          QJsonObject{{"attachments", "x"}}, QJsonObject{{"attachments", QJsonArray{1}}}})
        EXPECT_THROW(P::Submission::fromCommand(bad), std::invalid_argument) << compact(bad).data();

    // A tagged project alone is something to carry; its prompt travels as the empty text.
    P::Submission projectOnly;
    projectOnly.projectId = "p1";
    EXPECT_FALSE(projectOnly.isEmpty());
    EXPECT_EQ(projectOnly.toCommand().value("prompt"), QJsonValue(""));
}

// As the worker sends: the files are written on the file pool.
std::optional<QList<AiPromptAttachment>> sendOffThread(QList<AiPromptAttachment> attachments,
                                                       QString folder,
                                                       std::shared_ptr<AppLogger> logger)
{
    return test::runTask(runOffThread([attachments, folder, logger] {
        return QuickPromptHandOver::send(attachments, folder, *logger);
    }));
}

// Contents held in memory travel through private files and come back whole; picked files
// travel by path and count as staged on the main instance's side.
TEST(QuickPromptHandOver, contentsTravelThroughPrivateFilesThatAreRemovedOnReceipt)
{
    test::TempHome home;
    const QString folder = QuickPromptHandOver::folder();
    const QByteArray png =
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwA"
                               "EhQGAhKmMIQAAAABJRU5ErkJggg==");
    AiPromptAttachment picture;
    picture.id = "img_1";
    picture.name = "shot.png";
    picture.type = "image";
    picture.url = AiAttachmentService::pictureDataAddress("png", png);
    picture.bytes = png;
    const AiPromptAttachment pasted =
        AiAttachmentService::createPastedTextAttachment(QString(70000, QLatin1Char('x')));
    const QString picked = home.filePath("notes.txt");
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes");
    file.close();
    AiPromptAttachment byPath;
    byPath.id = "file_1";
    byPath.name = "notes.txt";
    byPath.url = picked;

    auto logger = AppLogger::create();
    // A folder that cannot be made sends nothing and leaves nothing behind.
    const QString blocked = home.filePath("blocked");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(sendOffThread({picture, pasted}, blocked + "/quick_prompt", logger));

    const std::optional<QList<AiPromptAttachment>> handedOver =
        sendOffThread({picture, pasted, byPath}, folder, logger);
    ASSERT_TRUE(handedOver);
    const QList<AiPromptAttachment> sent = *handedOver;
    ASSERT_EQ(sent.size(), 3);
    // Each travels as a short path: the command stays far below a line's cap.
    P::Submission submission;
    submission.attachments = sent;
    EXPECT_LT(compact(submission.toCommand()).size(), 2000);
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_FALSE(AiAttachmentService::isStagedFile(picked + "x"));

    const QList<AiPromptAttachment> received = test::runTask(QuickPromptHandOver::receive(
        P::Submission::fromCommand(submission.toCommand()).attachments, folder));
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0].imageBytes(), png);
    EXPECT_TRUE(received[0].url->startsWith("data:image/png"));
    EXPECT_EQ(received[1].bytes, pasted.bytes);
    EXPECT_EQ(received[2].url, picked);
    EXPECT_TRUE(AiAttachmentService::isStagedFile(picked));
    EXPECT_TRUE(QDir(folder).isEmpty());
}

} // namespace
