// The streamed answer's reader: every fixture gives the same events and the same failure
// however its bytes are cut into chunks, and the stand-in's own answers read back to the
// stored text.

#include "ai/data/ai_sse_reader.h"
#include "devserver/dev_server.h"
#include "support/run_task.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <algorithm>

namespace vesk::test {
namespace {

struct Outcome
{
    QStringList events;
    bool failed = false;

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

Outcome readInPieces(const QByteArray &body, qsizetype piece)
{
    AiSseReader reader;
    Outcome out;
    const auto take = [&out](const AiSseReader::Read &read) {
        for (const QJsonObject &event : read.events)
            out.events.append(
                QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
        out.failed = out.failed || read.failure.has_value();
    };
    for (qsizetype at = 0; at < body.size(); at += piece)
        take(reader.feed(QByteArrayView(body).sliced(at, std::min(piece, body.size() - at))));
    take(reader.finish());
    return out;
}

TEST(AiSseReader, EventsAndFailuresDoNotDependOnHowTheBodyIsCut)
{
    const QByteArray persian = QStringLiteral("سلام دنیا").toUtf8();
    struct Case
    {
        const char *name;
        QByteArray body;
        QStringList events;
        bool failed;
    };
    const Case cases[] = {
        {"typical answer",
         "data: {\"delta\":\"Hello \"}\n\ndata: {\"delta\":\"world\",\"done\":true}\n\n",
         {R"({"delta":"Hello "})", R"({"delta":"world","done":true})"},
         false},
        {"CR LF and lone CR line ends, multi-byte text",
         "data: {\"delta\":\"" + persian + "\"}\r\n\r\ndata: {\"done\":true}\r\r",
         {QStringLiteral(R"({"delta":"سلام دنیا"})"), R"({"done":true})"},
         false},
        {"a byte order mark on every line",
         "\xEF\xBB\xBF"
         "data: {\"a\":1}\n\xEF\xBB\xBF\n\xEF\xBB\xBF"
         "data: {\"b\":2}\n\n",
         {R"({"a":1})", R"({"b":2})"},
         false},
        {"one object over two data lines",
         "data: {\"delta\":\ndata: \"x\"}\n\n",
         {R"({"delta":"x"})"},
         false},
        {"comments, event and id lines are skipped",
         ": keep-alive\nevent: message\nid: 7\ndata: {\"a\":1}\n\n:\n\n",
         {R"({"a":1})"},
         false},
        {"the last event without its blank line",
         "data: {\"a\":1}\n\ndata: {\"b\":\ndata: 2}",
         {R"({"a":1})", R"({"b":2})"},
         false},
        {"blank data lines alone are dropped",
         "data: \ndata:\n\ndata: {\"a\":1}\n\n",
         {R"({"a":1})"},
         false},
        {"broken JSON at the event's end",
         "data: {\"a\":1}\n\ndata: {\"delta\": not json\n\n",
         {R"({"a":1})"},
         true},
        {"broken JSON at the body's end", "data: {\"a\":", {}, true},
        {"an event that is not an object", "data: [1,2]\n\n", {}, true},
        {"malformed UTF-8", "data: {\"a\":\"\xC3\x28\"}\n\n", {}, true},
        {"a sequence the body never completes", "data: {\"a\":1}\n\n\xD8", {R"({"a":1})"}, true},
    };
    for (const Case &row : cases) {
        const Outcome whole = readInPieces(row.body, row.body.size() + 1);
        EXPECT_EQ(whole.events, row.events) << row.name;
        EXPECT_EQ(whole.failed, row.failed) << row.name;
        for (qsizetype piece = 1; piece < row.body.size(); ++piece)
            ASSERT_EQ(readInPieces(row.body, piece), whole) << row.name << ", pieces of " << piece;
    }
}

TEST(AiSseReader, AnEventThatNeverEndsIsCutOffAtItsLimit)
{
    AiSseReader reader;
    EXPECT_FALSE(reader.feed("data: {\"delta\":\"").failure);
    const QByteArray line = "data: " + QByteArray(4096, 'a') + "\n";
    std::optional<QString> failure;
    for (int i = 0; i < 300 && !failure; ++i)
        failure = reader.feed(line).failure;
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(reader.failed());
    // Nothing more is read after a failure.
    EXPECT_TRUE(reader.feed("\ndata: {\"a\":1}\n\n").events.isEmpty());
    EXPECT_TRUE(reader.finish().events.isEmpty());
}

TEST(AiSseReader, TokensAndPacing)
{
    EXPECT_EQ(splitAnswerTokens(QStringLiteral("a b")), (QStringList{"a", " ", "b"}));
    EXPECT_EQ(splitAnswerTokens(QStringLiteral("  one\n\ntwo ")),
              (QStringList{"  ", "one", "\n\n", "two", " "}));
    EXPECT_TRUE(splitAnswerTokens(QString()).isEmpty());
    const struct
    {
        qsizetype waiting;
        int pause;
    } pauses[] = {{0, 30}, {6, 30}, {7, 16}, {15, 16}, {16, 8}, {40, 8}, {41, 2}, {5000, 2}};
    for (const auto &row : pauses)
        EXPECT_EQ(answerTokenPauseMs(row.waiting), row.pause) << row.waiting;

    // A short backlog is shown a token at a time; any backlog, however large, is replayed in a
    // bounded time (a megabyte answer arriving at once was a word every 2 ms, about an hour).
    const struct
    {
        qsizetype waiting;
        qsizetype shown;
    } steps[] = {{0, 1}, {41, 1}, {400, 1}, {401, 21}, {1'000'000, 50'001}};
    for (const auto &row : steps)
        EXPECT_EQ(answerTokensPerStep(row.waiting), row.shown) << row.waiting;
    for (const qsizetype backlog : {qsizetype(100), qsizetype(5'000), qsizetype(1'000'000)}) {
        qsizetype waiting = backlog;
        qint64 pausedMs = 0;
        while (waiting > 0) {
            waiting -= std::min(waiting, answerTokensPerStep(waiting));
            pausedMs += answerTokenPauseMs(waiting);
        }
        EXPECT_LT(pausedMs, 2'000) << backlog;
    }
}

// The stand-in's answers as they arrive (chunked, cut inside characters and between CR and
// LF) read back to the answer it stores; its broken variant fails.
TEST(AiSseReader, TheStandInsStreamedAnswersReadBack)
{
    dev::DevServer server;
    ASSERT_NE(server.listenLocal(0), 0);
    QNetworkAccessManager manager;
    const auto stream = [&](const QString &message) {
        QNetworkRequest request(QUrl(server.baseAddress() + "/api/v1/chat/"));
        request.setRawHeader("Authorization", "Bearer t");
        request.setRawHeader("Accept", "*/*");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QJsonObject body{{"message", message},
                               {"model", "gpt-4o"},
                               {"conversation_id", dev::AiStore::kWelcomeConversationId}};
        std::unique_ptr<QNetworkReply> reply(
            manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        AiSseReader reader;
        QList<QJsonObject> events;
        bool failed = false;
        const auto take = [&](const AiSseReader::Read &read) {
            events += read.events;
            failed = failed || read.failure.has_value();
        };
        QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(),
                         [&] { take(reader.feed(reply->readAll())); });
        test::runTask([&]() -> QCoro::Task<> { co_await reply.get(); }());
        take(reader.feed(reply->readAll()));
        take(reader.finish());
        return std::make_pair(events, failed);
    };

    const auto [events, failed] = stream(QStringLiteral("یک برنامه‌ی کوتاه"));
    EXPECT_FALSE(failed);
    ASSERT_FALSE(events.isEmpty());
    EXPECT_TRUE(events.constLast()["done"].toBool());
    QString text;
    for (const QJsonObject &event : events)
        text += event["delta"].toString();
    const QList<QJsonObject> stored =
        server.aiStore().messages.value(dev::AiStore::kWelcomeConversationId);
    EXPECT_EQ(text, stored.constLast()["content"].toString());
    EXPECT_EQ(events.constLast()["assistant_message_id"].toString(),
              stored.constLast()["id"].toString());

    EXPECT_TRUE(stream(QStringLiteral("stand-in:broken")).second);
    const auto [cut, cutFailed] = stream(QStringLiteral("stand-in:cut"));
    EXPECT_FALSE(cutFailed);
    EXPECT_FALSE(cut.isEmpty());
    EXPECT_FALSE(cut.constLast().contains("done"));
}

} // namespace
} // namespace vesk::test
