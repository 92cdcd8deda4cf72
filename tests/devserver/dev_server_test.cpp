/*
 * Runs a DevServer on a local port and talks to it over real HTTP, then compares what came over
 * the wire with what the server's stores, call counters and request log hold. The fixture starts a
 * fresh server for each test; scripts, routes and store changes are put in place before the
 * request they should affect. Requests go through a QNetworkAccessManager, and test::runTask waits
 * for the reply, so the checks read finished answers. Streamed answers are also checked as raw
 * bytes, because their line breaks and splits are part of what a client must cope with.
 */
#include "devserver/dev_server.h"
#include "devserver/hostile_content.h"
#include "support/run_task.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// What is left of a reply once the reply object is gone. Status stays 0 when no HTTP status line
// arrived, since an invalid QVariant converts to 0; error then tells what happened.
struct Answer
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// The URL is taken by value so that it lives in the coroutine frame; callers pass temporaries. The
// manager is only referenced and has to outlive the task.
QCoro::Task<Answer> get(QNetworkAccessManager &manager, QUrl url)
{
    QNetworkRequest request(url);
    // Aborts a transfer that makes no progress for five seconds, so a silent server gives a failed
    // check instead of a hanging test.
    request.setTransferTimeout(5000);
    // Owned by the coroutine frame, so the reply is deleted when the task ends; everything a
    // caller needs is copied into the Answer first.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    co_await reply.get();
    co_return Answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                     reply->readAll(), reply->error()};
}

// GoogleTest builds a new fixture per test, so counters, scripts, stores and the request log never
// carry over. The manager is declared after the server and is therefore destroyed before it.
class DevServerTest : public ::testing::Test
{
protected:
    // Port 0 lets the system pick a free port, so parallel runs do not collide. A result of 0
    // counts as failure, and a fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_NE(server.listenLocal(0), 0); }
    // Takes the path without a leading slash and already percent-encoded, with its query if there
    // is one.
    QUrl url(const QString &path) const { return QUrl(server.baseAddress() + "/api/v1/" + path); }

    dev::DevServer server;
    QNetworkAccessManager manager;
};

TEST_F(DevServerTest, HealthAnswersAndCallsAreCounted)
{
    const Answer answer = test::runTask(get(manager, url("health/")));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(answer.body)["status"].toString(), "ok");
    // Calls are counted under the path without the /api/v1/ prefix, the same form that script()
    // and route() take.
    EXPECT_EQ(server.callCount("health/"), 1);
    EXPECT_EQ(test::runTask(get(manager, url("nothing/here/"))).status, 404);
}

TEST_F(DevServerTest, ScriptedRepliesComeFirstAndInOrder)
{
    // Scripts for one path queue up, and each answers one request: first 401, then 502. The third
    // request finds the queue empty and gets the built-in 200.
    server.script("health/", {401, R"({"detail":"expired"})"});
    server.script("health/",
                  {502, "<!DOCTYPE html><html>bad gateway</html>", 0, false, "text/html"});
    EXPECT_EQ(test::runTask(get(manager, url("health/"))).status, 401);
    const Answer html = test::runTask(get(manager, url("health/")));
    EXPECT_EQ(html.status, 502);
    EXPECT_TRUE(html.body.startsWith("<!DOCTYPE"));
    EXPECT_EQ(test::runTask(get(manager, url("health/"))).status, 200);
    // Scripted answers count as calls too: two scripted and one from the route.
    EXPECT_EQ(server.callCount("health/"), 3);
}

TEST_F(DevServerTest, DelayedAndDroppedReplies)
{
    // The third field is the delay in milliseconds before the answer goes out.
    server.script("health/", {200, "{}", 300});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(test::runTask(get(manager, url("health/"))).status, 200);
    // The 20 ms below the scripted 300 leave room for a timer that fires slightly early. There is
    // no upper bound, so a loaded machine does not fail the test.
    EXPECT_GE(timer.elapsed(), 280);

    // The HTTP client quietly repeats a request whose connection closes before any answer,
    // so a dropped connection is scripted for every attempt.
    server.script("health/", {0, {}, 0, true, "application/json", -1});
    std::unique_ptr<QNetworkReply> reply(manager.post(QNetworkRequest(url("health/")), "{}"));
    // The captures live in the lambda object, not in the coroutine frame. The temporary lambda
    // lasts until the end of this statement, which covers the whole wait; keeping the task and
    // running it in a later statement would leave the coroutine with dangling captures.
    test::runTask([&]() -> QCoro::Task<> { co_await reply.get(); }());
    EXPECT_EQ(reply->error(), QNetworkReply::RemoteHostClosedError);
}

TEST_F(DevServerTest, RoutesCaptureDecodedSegmentsAndLogRequests)
{
    // The placeholder takes one whole path segment and hands it over decoded: "a%20b" in the URL
    // reaches the handler as "a b".
    server.route("GET", "rooms/<id>/", [](const dev::DevRequest &request) {
        return dev::DevResponse::json({{"id", request.params.value("id")}});
    });
    QNetworkRequest request(url("rooms/a%20b/"));
    request.setRawHeader("Authorization", "Bearer abc");
    request.setRawHeader("X-Business-Id", "w1");
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    test::runTask([&]() -> QCoro::Task<> { co_await reply.get(); }());
    EXPECT_EQ(QJsonDocument::fromJson(reply->readAll())["id"].toString(), "a b");
    // Fatal, because the checks below index the first entry.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].hasAuthorization);
    // The logged token is without its scheme: "Bearer abc" is kept as "abc".
    EXPECT_EQ(server.requests()[0].bearerToken, "abc");
    EXPECT_EQ(server.requests()[0].businessIdHeader, "w1");
}

// Query values arrive in either encoding a client uses; multipart parts keep their order and
// their names; the log keeps the path and query as they came, still encoded.
TEST_F(DevServerTest, QueriesMultipartBodiesAndTheRawRequestLog)
{
    // Filled by the handler while the request is being awaited and checked afterwards; they are
    // captured by reference, so they have to outlive the route's last call.
    QList<dev::MultipartPart> parts;
    QString plus, percent;
    server.route("POST", "upload/<id>/", [&](const dev::DevRequest &request) {
        parts = request.multipart();
        plus = request.queryValue("a");
        percent = request.queryValue("b");
        return dev::DevResponse::json({});
    });
    // The path is split before it is decoded: "x%2Fy" stays one segment and matches the
    // placeholder, where decoding first would give two. In the query "%2B" becomes a plus and "+"
    // a space, so "%2B98+912" reads "+98 912".
    QNetworkRequest request(url("upload/x%2Fy/?a=%2B98+912&b=a%20b"));
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=XyZ");
    // The boundary has to match the one in the Content-Type header. The CR LF before each boundary
    // line belongs to the delimiter and not to the part, so the data are exactly "hi" and "PNG".
    const QByteArray body = "--XyZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhi\r\n"
                            "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; "
                            "filename=\"a.png\"\r\nContent-Type: image/png\r\n\r\nPNG\r\n"
                            "--XyZ--\r\n";
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    test::runTask([&]() -> QCoro::Task<> { co_await reply.get(); }());
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, "note");
    EXPECT_EQ(parts[0].data, "hi");
    EXPECT_EQ(parts[1].fileName, "a.png");
    EXPECT_EQ(parts[1].contentType, "image/png");
    EXPECT_EQ(parts[1].data, "PNG");
    EXPECT_EQ(plus, "+98 912");
    EXPECT_EQ(percent, "a b");
    EXPECT_EQ(server.requests().last().rawPath, "upload/x%2Fy/");
    EXPECT_EQ(server.requests().last().rawQuery, "a=%2B98+912&b=a%20b");
    EXPECT_EQ(server.requests().last().path, "upload/x/y/");
}

// The demo account's store is what its routes serve; a test changes one and sees the other.
TEST_F(DevServerTest, WorkspaceRoutesServeTheStoreToSignedInCallers)
{
    QNetworkRequest anonymous(url("businesses/"));
    std::unique_ptr<QNetworkReply> refused(manager.get(anonymous));
    test::runTask([&]() -> QCoro::Task<> { co_await refused.get(); }());
    EXPECT_EQ(refused->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);

    // Changed after the server has started: the list is built from the store when the request
    // comes, in the store's order, so entry 1 here is entry 1 in the answer.
    server.workspaceStore().workspaces[1].insert("name", "Renamed");
    QNetworkRequest request(url("businesses/"));
    request.setRawHeader("Authorization", "Bearer any");
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    test::runTask([&]() -> QCoro::Task<> { co_await reply.get(); }());
    const QJsonArray list = QJsonDocument::fromJson(reply->readAll())["workspaces"].toArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]["role"].toString(), "owner");
    EXPECT_EQ(list[1]["name"].toString(), "Renamed");
    EXPECT_EQ(list[1]["permissions"]["can_manage"].toBool(), false);
}

} // namespace

// The stand-in's streamed answers, as bytes on the wire: the events a client must parse and
// the variants that exercise its failure paths. The client's parser is tested with them.
TEST_F(DevServerTest, StreamedAnswersAndTheirVariants)
{
    // Posts one chat message and returns when the stream has ended, so the body holds every event
    // at once. Some messages below are commands that select a failure variant.
    const auto ask = [this](const QString &message, const QString &conversation) {
        QNetworkRequest request(url("chat/"));
        request.setRawHeader("Authorization", "Bearer t");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setTransferTimeout(20000);
        const QByteArray body =
            QJsonDocument(QJsonObject{{"message", message},
                                      {"model", "gpt-4o"},
                                      {"conversation_id", conversation},
                                      {"business_id", dev::WorkspaceStore::kOwnWorkspaceId}})
                .toJson();
        std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
        test::runTask([&]() -> QCoro::Task<> { co_await reply.get(); }());
        return Answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->readAll(), reply->error()};
    };
    const QString conversation = dev::AiStore::kWelcomeConversationId;
    // The conversation already has messages, so the check further down is relative: one question
    // and one answer make two more.
    const qsizetype before = server.aiStore().messages.value(conversation).size();

    const Answer answer = ask("یک برنامه بنویس", conversation);
    EXPECT_EQ(answer.status, 200);
    // The first object spans two "data:" lines; some events end in CR LF; keep-alives come.
    EXPECT_TRUE(answer.body.startsWith("data: {\"delta\":\ndata: "));
    EXPECT_TRUE(answer.body.contains("\r\n\r\n"));
    EXPECT_TRUE(answer.body.contains(": keep-alive"));
    EXPECT_TRUE(answer.body.contains("\"done\":true"));
    EXPECT_TRUE(answer.body.contains("\"assistant_message_id\""));
    // The words put back together are the stored answer.
    QString text;
    for (const QByteArray &line : answer.body.split('\n')) {
        const QByteArray json = line.trimmed();
        // The opening quote in the prefix matters: the first object is split after "delta": and
        // fails this test, so its words are missing from text.
        if (!json.startsWith("data: {\"delta\":\""))
            continue;
        // Skips the six characters of "data: " to leave the bare JSON object.
        text += QJsonDocument::fromJson(json.mid(6))["delta"].toString();
    }
    const QList<QJsonObject> history = server.aiStore().messages.value(conversation);
    ASSERT_EQ(history.size(), before + 2);
    // Only the second half of the collected text is compared, because the first event was skipped
    // above and the beginning cannot match the stored answer in full.
    EXPECT_TRUE(history.constLast()["content"].toString().endsWith(text.mid(text.size() / 2)));

    // These two variants fail before any streaming, with a proper error status: once with a JSON
    // detail, once with plain text that a client cannot parse as JSON.
    const Answer detail = ask("stand-in:error", conversation);
    EXPECT_EQ(detail.status, 503);
    EXPECT_TRUE(QJsonDocument::fromJson(detail.body)["detail"].isString());
    const Answer plain = ask("stand-in:text-error", conversation);
    EXPECT_EQ(plain.status, 502);
    EXPECT_TRUE(plain.body.startsWith("Bad gateway"));
    // The 200 has gone out before the stream breaks off, so the missing "done" event is the only
    // sign in the body that the answer is incomplete.
    const Answer cut = ask("stand-in:cut", conversation);
    EXPECT_EQ(cut.status, 200);
    EXPECT_FALSE(cut.body.contains("\"done\""));
    EXPECT_TRUE(
        ask("stand-in:broken", conversation).body.endsWith("data: {\"delta\": not json\n\n"));
    EXPECT_TRUE(ask("stand-in:error-event", conversation).body.contains("{\"error\":"));
    EXPECT_GT(ask("stand-in:long", conversation).body.size(), 20000);
}

TEST_F(DevServerTest, ConversationHistoryPagesBackAndListsCarrySnippets)
{
    // A body that is not a JSON object gives an empty object here, so the checks on its fields
    // fail instead of crashing.
    const auto fetch = [this](const QString &path) {
        QNetworkRequest request(url(path));
        request.setRawHeader("Authorization", "Bearer t");
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        test::runTask([&]() -> QCoro::Task<> { co_await reply.get(); }());
        return QJsonDocument::fromJson(reply->readAll()).object();
    };
    const QString id = dev::AiStore::kLongConversationId;
    const QJsonObject newest = fetch("conversations/" + id + "/?limit=50");
    EXPECT_EQ(newest["messages"].toArray().size(), 50);
    EXPECT_TRUE(newest["has_more_before"].toBool());
    const QJsonObject older = fetch(
        "conversations/" + id + "/?limit=50&before_id=" + newest["oldest_message_id"].toString());
    const QList<QJsonObject> all = server.aiStore().messages.value(id);
    ASSERT_EQ(all.size(), 122);
    // With 122 messages the newest page holds indexes 72 to 121. before_id is exclusive, so the
    // older page holds 22 to 71, and its newest message is index 122 - 51 = 71.
    EXPECT_EQ(older["newest_message_id"].toString(), all.at(all.size() - 51)["id"].toString());
    EXPECT_EQ(older["messages"].toArray().size(), 50);

    const QJsonArray list = fetch(QStringLiteral("conversations/?limit=50&business_id=") +
                                  dev::WorkspaceStore::kOwnWorkspaceId)["conversations"]
                                .toArray();
    ASSERT_EQ(list.size(), 3);
    // Long last messages are cut with an ellipsis, for the client to complete.
    EXPECT_TRUE(list.at(0)["last_message"].toString().endsWith(QChar(0x2026)));
    // The same list narrowed by sub-project: only the project's own conversation is left of the
    // three.
    const QJsonArray project =
        fetch(QStringLiteral("conversations/?business_id=%1&sub_project_id=%2")
                  .arg(dev::WorkspaceStore::kOwnWorkspaceId,
                       dev::WorkspaceStore::kWebsiteProjectId))["conversations"]
            .toArray();
    ASSERT_EQ(project.size(), 1);
    EXPECT_EQ(project.at(0)["id"].toString(), dev::AiStore::kProjectConversationId);
}

// The hostile set is there only when the switch asks for it, and what the client meets over
// the wire is what the set promises: the 5 MB answer streamed to its end in large pieces, and
// the file announced as 10 bytes served as 3 MB.
TEST_F(DevServerTest, HostileSetOnlyWithItsSwitch)
{
    namespace Hostile = dev::HostileContent;
    EXPECT_FALSE(server.chatStore().rooms.contains(Hostile::kLongRoomId));
    EXPECT_FALSE(server.aiStore().fixedAnswers.contains(Hostile::kHugeCodePrompt));

    // The switch is set just for the constructor, which is where it has to take effect, and is
    // cleared at once so that servers built later in this process start without the hostile set.
    qputenv("VESK_DEVSERVER_HOSTILE", "1");
    dev::DevServer hostile;
    qunsetenv("VESK_DEVSERVER_HOSTILE");
    ASSERT_NE(hostile.listenLocal(0), 0);
    const QList<QJsonObject> messages = hostile.chatStore().messages.value(Hostile::kLongRoomId);
    ASSERT_EQ(messages.size(), Hostile::kNormalMessages + 1);
    // size() counts UTF-16 units, so it equals a byte count only for text with one byte per
    // character.
    EXPECT_EQ(messages.last()["body"].toString().size(), Hostile::kLongMessageBytes);
    EXPECT_TRUE(hostile.chatStore()
                    .roomOrder.value(dev::WorkspaceStore::kOwnWorkspaceId)
                    .contains(Hostile::kNamesRoomId));
    // The lookup needs both the letter's id and its workspace and returns null when nothing
    // matches, hence the fatal check before the pointer is used.
    const QJsonObject *letter =
        hostile.letterStore().letter(Hostile::kDeepLetterId, dev::WorkspaceStore::kOwnWorkspaceId);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ((*letter)["body"].toString().count(QStringLiteral("<div>")),
              Hostile::kDeepLetterDepth);
    // The bidi title in a letter, a task and a conversation.
    const QJsonObject *bidiLetter =
        hostile.letterStore().letter(Hostile::kBidiLetterId, dev::WorkspaceStore::kOwnWorkspaceId);
    ASSERT_NE(bidiLetter, nullptr);
    EXPECT_EQ((*bidiLetter)["subject"].toString(), Hostile::bidiTitle());
    const QJsonObject *task = hostile.taskStore().task(Hostile::kBidiTaskId);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ((*task)["title"].toString(), Hostile::bidiTitle());
    const QJsonObject *conversation = hostile.aiStore().conversation(Hostile::kBidiConversationId);
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ((*conversation)["title"].toString(), Hostile::bidiTitle());
    EXPECT_EQ(hostile.aiStore().messages.value(Hostile::kBidiConversationId).size(), 2);

    // The fixture's url() points at the ordinary server, so addresses for this second one are
    // built by hand.
    const QString base = hostile.baseAddress();
    QNetworkRequest request(QUrl(base + "/api/v1/chat/"));
    request.setRawHeader("Authorization", "Bearer t");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setTransferTimeout(30000);
    std::unique_ptr<QNetworkReply> reply(manager.post(
        request, QJsonDocument(QJsonObject{{"message", Hostile::kHugeCodePrompt},
                                           {"model", "gpt-4o"},
                                           {"business_id", dev::WorkspaceStore::kOwnWorkspaceId}})
                     .toJson()));
    test::runTask([&]() -> QCoro::Task<> { co_await reply.get(); }());
    QString text;
    bool done = false;
    // A line that is not a complete JSON object adds nothing to the text, so the equality below
    // also shows that each delta came whole on one line.
    for (const QByteArray &line : reply->readAll().split('\n')) {
        if (!line.startsWith("data: "))
            continue;
        const QJsonObject event = QJsonDocument::fromJson(line.mid(6)).object();
        text += event["delta"].toString();
        done = done || event["done"].toBool();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(text, Hostile::hugeCodeAnswer());

    // Stays empty unless an attachment with the wanted name turns up, which the fatal check below
    // relies on.
    QJsonObject oversized;
    for (const QJsonObject &message : hostile.chatStore().messages.value(Hostile::kNamesRoomId))
        for (const QJsonValue &file : message["attachments"].toArray())
            if (file["file_name"].toString() == Hostile::kOversizedName)
                oversized = file.toObject();
    ASSERT_FALSE(oversized.isEmpty());
    EXPECT_EQ(oversized["file_size"].toInteger(), Hostile::kOversizedAnnounced);
    // download_url already begins at the server root, so it is appended to the bare base address
    // without the API prefix.
    const Answer body =
        test::runTask(get(manager, QUrl(base + oversized["download_url"].toString())));
    EXPECT_EQ(body.status, 200);
    // The body is measured against the served size, not the announced one: the client has to limit
    // what it reads by itself.
    EXPECT_EQ(body.body.size(), Hostile::kOversizedServed);
}
