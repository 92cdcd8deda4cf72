// Streamed answers against the stand-in backend: the stand-in's own answers and failure
// variants, scripted bodies for the fine points, pacing, cancelling, a 401 retried with the
// same body, and what goes out with attachments.

#include "ai_repository_fixture.h"

#include "ai/data/ai_attachment_service.h"

#include "core/network/interceptors/request_log_interceptor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace vesk;
using namespace vesk::test;

namespace {

// What a stream gave: every message, whether it closed, and the pump's waits.
struct StreamRun
{
    QList<AiMessage> messages;
    bool closed = false;
    // Filled only when stream() runs with `fast`; a run with real pauses leaves it empty.
    QList<int> waits;
    // Milliseconds from start() to the first message and to the close.
    qint64 firstAt = -1;
    // Both times stay -1 when the event never came, so a stream that timed out can be told from
    // one that closed at once.
    qint64 closedAt = -1;

    // Needs at least one message, which is why the tests assert on the list before calling it.
    const AiMessage &last() const { return messages.last(); }
    // Leaves out the closing message, whether answer or error, because that one no longer has
    // isStreaming set.
    QStringList partialTexts() const
    {
        QStringList out;
        for (const AiMessage &m : messages) {
            if (m.isStreaming)
                out.append(m.content);
        }
        return out;
    }
};

class AiAnswerStreamTest : public AiRepositoryTest
{
public:
    // Streams an answer to the end, the pump's waits recorded and skipped when `fast`.
    StreamRun stream(const QString &prompt, const QString &conversationId = QStringLiteral("31"),
                     QList<AiPromptAttachment> attachments = {}, bool fast = true)
    {
        // The local id given here is what the tests later compare with: a server id replaces it on
        // success, and an error keeps it.
        std::unique_ptr<AiAnswerStream> answer =
            runTask(conversations->streamAnswer(QStringLiteral("msg_1_assistant"), conversationId,
                                                QStringLiteral("gpt-4o"), prompt, attachments));
        StreamRun run;
        // Notes each wait and returns at once, so pacing can be checked by its numbers without the
        // test having to sit through it.
        if (fast)
            answer->setPause([&run](int ms) -> QCoro::Task<> {
                run.waits.append(ms);
                co_return;
            });
        QElapsedTimer clock;
        // Connected before start(), so that not even a first message sent straight away can be
        // missed.
        QObject::connect(answer.get(), &AiAnswerStream::message,
                         [&run, &clock](const AiMessage &m) {
                             if (run.messages.isEmpty())
                                 run.firstAt = clock.elapsed();
                             run.messages.append(m);
                         });
        QObject::connect(answer.get(), &AiAnswerStream::closed, [&run, &clock] {
            run.closed = true;
            run.closedAt = clock.elapsed();
        });
        clock.start();
        answer->start();
        // An expectation rather than an assertion, because GoogleTest's ASSERT macros cannot be
        // used in a function that returns a value. After a timeout the run still comes back, with
        // `closed` false.
        EXPECT_TRUE(waitUntil([&run] { return run.closed; }, std::chrono::seconds(20)));
        return run;
    }

    void scriptBody(const QByteArray &body, int status = 200,
                    const QByteArray &type = "text/event-stream")
    {
        // Used for successful replies as well: with status 200 the "failure" is simply a scripted
        // event stream.
        failNext(QStringLiteral("chat/"), status, body, type);
    }

    QString tr(const char *key) const { return translations.translate(QLatin1String(key)); }
};

TEST_F(AiAnswerStreamTest, TheStandInsAnswerArrivesWordByWordAndEndsWithItsIds)
{
    const StreamRun run = stream(QStringLiteral("Write a short plan"));
    // With one closing message, three is the least that leaves two partial texts for the prefix
    // check below to compare.
    ASSERT_GE(run.messages.size(), 3);
    const AiMessage &last = run.last();
    EXPECT_FALSE(last.isStreaming);
    EXPECT_FALSE(last.isError);
    EXPECT_EQ(last.modelId, QStringLiteral("gpt-4o"));
    EXPECT_TRUE(last.tokenUsage);
    EXPECT_TRUE(last.serverUserMessageId);
    EXPECT_NE(last.id, QStringLiteral("msg_1_assistant"));
    // Every partial holds the whole text so far; the last one is the answer.
    const QStringList partials = run.partialTexts();
    for (qsizetype i = 1; i < partials.size(); ++i)
        EXPECT_TRUE(partials.at(i).startsWith(partials.at(i - 1)));
    // Trimmed on both sides, so a space at either end does not count as a difference.
    EXPECT_EQ(partials.last().trimmed(), last.content.trimmed());
    for (const AiMessage &m : run.messages)
        EXPECT_EQ(m.role, AiMessageRoleModel::assistant);
    // The stand-in writes a word at a time with pauses: the first words show long before the
    // body ends, so the reply is read as it arrives.
    EXPECT_LT(run.firstAt * 2, run.closedAt);

    // Without attachments the request is plain JSON, so the body can be parsed and its members
    // compared.
    const QJsonObject body = QJsonDocument::fromJson(server->requests().last().body).object();
    EXPECT_EQ(body.value("conversation_id").toString(), QStringLiteral("31"));
    EXPECT_EQ(body.value("business_id").toString(), ownWorkspace());
    EXPECT_EQ(body.value("model").toString(), QStringLiteral("gpt-4o"));
}

TEST_F(AiAnswerStreamTest, FailuresEndInOneErrorMessageKeepingTheTextSoFar)
{
    const struct
    {
        const char *name;
        std::function<void(AiAnswerStreamTest &)> setUp;
        QString prompt;
        QString error;
        // Whether words had arrived before the failure and must still be in the error message.
        bool keepsText;
        // The exact text to expect; left null where it is enough to know whether there is text at
        // all.
        const char *content = nullptr;
    } cases[] = {
        {"status with a detail", nullptr, "stand-in:error hi",
         "The model is busy; try again in a minute.", false},
        {"status with plain text", nullptr, "stand-in:text-error hi",
         "Bad gateway: the model provider did not answer.", false},
        {"error event", nullptr, "stand-in:error-event hi", "The model stopped answering.", true},
        {"cut before done", nullptr, "stand-in:cut hi", tr("ai.history.stream_interrupted"), true},
        {"broken JSON line", nullptr, "stand-in:broken hi", tr("ai.history.stream_interrupted"),
         true},
        {"400 with a detail",
         [](auto &t) { t.scriptBody(R"({"detail": "Too long."})", 400, "application/json"); }, "x",
         "Too long.", false},
        {"400 with an error member",
         [](auto &t) { t.scriptBody(R"({"error": {"code": 1}})", 400, "application/json"); }, "x",
         R"({"code":1})", false},
        // A 2xx reply with an empty body ended before its "done" like any cut stream.
        {"an empty body", [](auto &t) { t.scriptBody({}); }, "x",
         tr("ai.history.stream_interrupted"), false},
        {"an event that never ends",
         [](auto &t) {
             // A good event first, then a string that is never closed and runs ten characters past
             // the reader's limit. The reader has to give up instead of buffering on, and the "a "
             // already received survives.
             t.scriptBody("data: {\"delta\": \"a \"}\n\ndata: \"" +
                          QByteArray(AiSseReader::kMaxPendingChars + 10, 'z'));
         },
         "x", tr("ai.history.stream_interrupted"), true, "a "},
        {"a non-object event",
         [](auto &t) { t.scriptBody("data: {\"delta\": \"a \"}\n\ndata: [1]\n\n"); }, "x",
         tr("ai.history.stream_interrupted"), true},
        {"an error after words",
         [](auto &t) {
             // The second event carries both an error and a delta. The error wins, so "c" never
             // reaches the content, and the number 7 is shown as the text "7".
             t.scriptBody(
                 "data: {\"delta\": \"a b\"}\n\ndata: {\"error\": 7, \"delta\": \"c\"}\n\n");
         },
         "x", "7", true, "a b"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // An empty std::function throws when called, so the rows without a script must be skipped
        // here.
        if (row.setUp)
            row.setUp(*this);
        const StreamRun run = stream(row.prompt);
        ASSERT_FALSE(run.messages.isEmpty());
        const AiMessage &last = run.last();
        EXPECT_TRUE(last.isError);
        EXPECT_FALSE(last.isStreaming);
        // A failed answer names no model, unlike the successful one above.
        EXPECT_FALSE(last.modelId);
        EXPECT_EQ(last.errorMessage, row.error);
        EXPECT_EQ(!last.content.isEmpty(), row.keepsText);
        // The local id stays, even when words had already arrived.
        EXPECT_EQ(last.id, QStringLiteral("msg_1_assistant"));
        if (!row.keepsText) {
            // When no text came, the error is the only message: no empty partial may come before
            // it.
            EXPECT_EQ(run.messages.size(), 1);
        }
        if (row.content) {
            EXPECT_EQ(last.content, QString::fromUtf8(row.content));
        }
    }
}

TEST_F(AiAnswerStreamTest, ScriptedBodiesArePacedPerWord)
{
    // The pump gives out one message per word and records a wait for each, the last word included:
    // "a b" becomes "a", then "a b", with waits {30, 30}.
    const struct
    {
        const char *name;
        // In the second row two data lines form one event. They are joined by a line break, which
        // JSON accepts between a key and its value, while the comment line and the event name
        // change nothing. Both spaces in "x  y" must survive the splitting into words.
        QByteArray body;
        // Left empty for the long backlog, which switches the checks below from exact lists to
        // counts and end values.
        QStringList partials;
        QString final;
        QList<int> waits;
        // The local id where the server sends none; otherwise the server's number written as text,
        // 812 becoming "812".
        QString id;
    } cases[] = {
        {"one line with done",
         "data: {\"delta\": \"a b\", \"done\": true}\n\n",
         {"a", "a b"},
         "a b",
         {30, 30},
         "msg_1_assistant"},
        {"an object over two lines, CR LF",
         "data: {\"delta\":\r\ndata: \"x  y\"}\r\n\r\n: keep\r\nevent: m\r\n"
         "data: {\"delta\": \"\", \"done\": true, \"assistant_message_id\": 812, "
         "\"user_message_id\": 811, \"token_usage\": 9}\r\n\r\n",
         {"x", "x  y"},
         "x  y",
         {30, 30},
         "812"},
        {"a long backlog is replayed fast",
         "data: {\"delta\": \"" + QByteArray("w ").repeated(30) + "\", \"done\": true}\n\n",
         {},
         QString("w ").repeated(30),
         {},
         "msg_1_assistant"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        scriptBody(row.body);
        const StreamRun run = stream(QStringLiteral("x"));
        ASSERT_FALSE(run.messages.isEmpty());
        if (!row.partials.isEmpty()) {
            EXPECT_EQ(run.partialTexts(), row.partials);
            EXPECT_EQ(run.waits, row.waits);
        } else {
            // Thirty words and thirty spaces make 60 tokens but only 30 messages, as a space on
            // its own does not bring one.
            EXPECT_EQ(run.partialTexts().size(), 30);
            // 59 tokens wait after the first word: 2 ms; the last words come 30 ms apart.
            EXPECT_EQ(run.waits.first(), 2);
            EXPECT_EQ(run.waits.last(), 30);
        }
        // Compared untrimmed: the long row must end with the space after its last word, 60
        // characters in all.
        EXPECT_EQ(run.last().content, row.final);
        EXPECT_FALSE(run.last().isError);
        EXPECT_EQ(run.last().id, row.id);
        // The server's id names every message after the "done" event.
        if (row.id == QLatin1String("812")) {
            EXPECT_EQ(run.last().tokenUsage, 9);
            EXPECT_EQ(run.last().serverUserMessageId, QStringLiteral("811"));
        }
    }
}

TEST_F(AiAnswerStreamTest, CancellingStopsEveryFurtherMessage)
{
    // A hundred words at once: most are still queued when the listener cancels.
    scriptBody("data: {\"delta\": \"" + QByteArray("w ").repeated(100) + "\", \"done\": true}\n\n");
    std::unique_ptr<AiAnswerStream> answer = runTask(conversations->streamAnswer(
        QStringLiteral("a1"), QStringLiteral("31"), QStringLiteral("gpt-4o"), QStringLiteral("x")));
    int messages = 0;
    bool closed = false;
    // Cancels from inside the message handler, the hardest moment, because the pump is in the
    // middle of delivering. The counter goes up first, so the third message is the one that
    // cancels.
    QObject::connect(answer.get(), &AiAnswerStream::message, [&] {
        if (++messages == 3)
            answer->cancel();
    });
    QObject::connect(answer.get(), &AiAnswerStream::closed, [&] { closed = true; });
    answer->start();
    ASSERT_TRUE(waitUntil([&] { return messages >= 3; }));
    // The waits are real in this test. With a backlog this long they last a few milliseconds, so
    // 300 ms would let many more words through if the cancel had not held.
    spin(std::chrono::milliseconds(300));
    EXPECT_EQ(messages, 3);
    // A cancelled stream stops silently; code that waits for closed() after cancel() would wait
    // for ever.
    EXPECT_FALSE(closed);

    // Cancelled before it starts: nothing goes out.
    server->resetCounters();
    std::unique_ptr<AiAnswerStream> never =
        runTask(conversations->streamAnswer(QStringLiteral("a2"), QStringLiteral("31"),
                                            QStringLiteral("gpt-4o"), QStringLiteral("hi")));
    never->cancel();
    never->start();
    // The state reads as closed although the stream never ran, so a caller can still ask whether
    // it is over.
    EXPECT_TRUE(never->isClosed());
    spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(sent().filter("chat/").isEmpty());
    // Destroyed while it streams: nothing is left running against it.
    std::unique_ptr<AiAnswerStream> dropped = runTask(
        conversations->streamAnswer(QStringLiteral("a3"), QStringLiteral("31"),
                                    QStringLiteral("gpt-4o"), QStringLiteral("stand-in:long")));
    dropped->start();
    spin(std::chrono::milliseconds(100));
    // No expectation follows: the test passes if the event loop can run on for 100 ms without
    // anything touching the deleted stream.
    dropped.reset();
    spin(std::chrono::milliseconds(100));
}

TEST_F(AiAnswerStreamTest, AnExpiredTokenIsRefreshedAndTheSamePromptSentAgain)
{
    failNext(QStringLiteral("chat/"), 401, R"({"detail": "Token expired."})");
    const StreamRun run = stream(QStringLiteral("hello there"));
    EXPECT_FALSE(run.last().isError);
    // Filtered by path because the server's log is not limited to chat requests, and the token
    // refresh falls between the two.
    const QList<dev::LoggedRequest> chats = [&] {
        QList<dev::LoggedRequest> out;
        for (const dev::LoggedRequest &r : server->requests())
            if (r.rawPath == QLatin1String("chat/"))
                out.append(r);
        return out;
    }();
    // Exactly the refused request and its repeat. Asserted, since the lines below index both.
    ASSERT_EQ(chats.size(), 2);
    EXPECT_EQ(chats.at(0).body, chats.at(1).body);
    // The same body with another token shows that the token was renewed and not merely sent again.
    EXPECT_NE(chats.at(0).bearerToken, chats.at(1).bearerToken);
}

TEST_F(AiAnswerStreamTest, DraftConversationsAndAttachmentsShapeTheRequest)
{
    // Three forms of a conversation the server does not know yet. None of these ids may be sent,
    // so the member must be absent and not just empty.
    for (const QString &draft : {QStringLiteral("new"), QStringLiteral("chat_17"), QString()}) {
        stream(QStringLiteral("hi"), draft);
        const QJsonObject body = QJsonDocument::fromJson(server->requests().last().body).object();
        EXPECT_FALSE(body.contains("conversation_id")) << draft.toStdString();
    }

    // Regenerating asks again with the translated request for another answer.
    std::unique_ptr<AiAnswerStream> again = runTask(conversations->regenerateAnswer(
        QStringLiteral("a9"), QStringLiteral("31"), QStringLiteral("gpt-4o")));
    bool closed = false;
    QObject::connect(again.get(), &AiAnswerStream::closed, [&closed] { closed = true; });
    again->start();
    ASSERT_TRUE(waitUntil([&closed] { return closed; }));
    const QJsonObject asked = QJsonDocument::fromJson(server->requests().last().body).object();
    EXPECT_EQ(asked.value("message").toString(), tr("ai.regenerate_response"));
    EXPECT_EQ(asked.value("business_id").toString(), ownWorkspace());

    AiPromptAttachment photo;
    photo.name = QStringLiteral("photo");
    photo.type = QStringLiteral("image");
    // The attachment carries no bytes of its own, only this data URL, so the upload has to decode
    // its content from here.
    photo.url = QStringLiteral("data:image/png;base64,") + QByteArray("PNGDATA").toBase64();
    AiPromptAttachment project;
    project.type = QStringLiteral("project");
    project.name = QStringLiteral("Launch");
    const StreamRun run = stream(QStringLiteral("look"), QStringLiteral("31"), {photo, project});
    EXPECT_FALSE(run.last().isError);
    // With a file the request becomes a multipart form, so the raw bytes are searched instead of
    // parsed as JSON.
    const QByteArray body = server->requests().last().body;
    // The name has no extension and the data URL's own type is not consulted, so the picture goes
    // out as jpg with the matching content type.
    EXPECT_TRUE(body.contains("filename=\"photo.jpg\""));
    EXPECT_TRUE(body.contains("Content-Type: image/jpeg"));
    EXPECT_TRUE(body.contains("PNGDATA"));
    // Two attachments but one file part: the project is a reference and uploads nothing.
    EXPECT_EQ(body.count("name=\"files\""), 1);
    EXPECT_TRUE(body.contains("name=\"conversation_id\""));
}

TEST(AiUploadParts, NamesTypesAndOnlyStagedLocalFiles)
{
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("notes.txt"));
    // This file exists and can be read just like the other, so refusing it below can only be due
    // to its not having been staged.
    const QString foreign = dir.filePath(QStringLiteral("secret.txt"));
    for (const QString &path : {picked, foreign}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
    }
    AiAttachmentService::rememberStagedFile(picked);

    const auto make = [](const QString &name, const QString &type, const QString &url,
                         bool withBytes = false) {
        AiPromptAttachment a;
        a.name = name;
        a.type = type;
        if (!url.isEmpty())
            a.url = url;
        // An attachment without a URL gets one byte of content, so there is something to upload;
        // with a URL it gets bytes only on request, which lets the last checks test the URL alone.
        if (withBytes || url.isEmpty())
            a.bytes = QByteArray("b");
        return a;
    };
    // "final-version" is not taken for an extension, so the first row's comes from the URL's path,
    // in lower case and without the query. Pictures and audio with no hint fall back to jpg and
    // m4a, a blank name becomes "attachment", and plain files get no content type.
    const struct
    {
        AiPromptAttachment attachment;
        QString fileName;
        QByteArray contentType;
    } cases[] = {
        {make("scan.final-version", "image", "https://x.y/a.PNG?v=2", true),
         "scan.final-version.png", "image/png"},
        {make("photo", "image", ""), "photo.jpg", "image/jpeg"},
        {make("voice", "audio", ""), "voice.m4a", "audio/mp4"},
        {make(" ", "file", ""), "attachment", ""},
        {make("report.pdf", "file", ""), "report.pdf", ""},
    };
    for (const auto &row : cases) {
        const auto part = AiAttachmentService::toUploadFile(row.attachment);
        ASSERT_TRUE(part) << row.fileName.toStdString();
        EXPECT_EQ(part->fileName, row.fileName);
        EXPECT_EQ(part->contentType, row.contentType);
        EXPECT_EQ(part->name, QStringLiteral("files"));
    }
    // A staged file is passed on as a path and not as loaded bytes.
    EXPECT_EQ(AiAttachmentService::toUploadFile(make("notes.txt", "file", picked))->filePath,
              QFileInfo(picked).absoluteFilePath());
    // A path this client did not stage (from a server or a peer) is never read.
    EXPECT_FALSE(AiAttachmentService::toUploadFile(make("secret.txt", "file", foreign)));
    // Refused for its type: it does carry bytes, as make() adds them when there is no URL.
    EXPECT_FALSE(AiAttachmentService::toUploadFile(make("p", "project", "")));
    // A web address without bytes yields no part; the file is not downloaded in order to be sent.
    EXPECT_FALSE(AiAttachmentService::toUploadFile(make("a", "file", "https://x.y/a.bin")));
}

TEST(AiPromptLogging, ThePromptRequestBodyIsNeverLogged)
{
    // Both checks use this one request with the same relative path and body. Only the url changes,
    // so the url is what decides whether the body is left out.
    ApiRequest request = ApiRequest::withJson("POST", QStringLiteral("chat/"),
                                              QJsonObject{{"message", "my secret plan"}});
    request.url = QUrl(QStringLiteral("http://127.0.0.1:1/api/v1/chat/"));
    EXPECT_EQ(RequestLogInterceptor::describeBody(request, *request.body),
              QStringLiteral("<omitted>"));
    request.url = QUrl(QStringLiteral("http://127.0.0.1:1/api/v1/chat/rooms/"));
    // The rule covers the prompt address itself and not everything below it, so requests to other
    // chat addresses keep their bodies in the log.
    EXPECT_NE(RequestLogInterceptor::describeBody(request, *request.body),
              QStringLiteral("<omitted>"));
}

} // namespace
