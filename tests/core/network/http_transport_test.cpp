// Faults of the wire that the stand-in backend cannot make, served by a scripted loopback
// server: replies cut off mid-body, oversize bodies, bodies that trickle.
#include "core/network_fixture.h"
#include "core/raw_http_server.h"

#include "core/network/cancel_token.h"
#include "core/storage/gui_thread_disk_guard.h"
#include "support/held_pool.h"
#include "support/translate.h"

#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QTimer>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

QByteArray head(const char *status, const QByteArray &fields)
{
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: application/json\r\n" + fields +
           "\r\n";
}

TEST_F(NetworkTest, AReplyCutOffBeforeItsEndIsANetworkFailure)
{
    const QByteArray json = R"({"access_token":"a","refresh_token":"r","user":{"id":"u"}})";
    struct Row
    {
        const char *name;
        QByteArray bytes;
        bool whole;
    };
    // No chunked rows: Qt 6.4's reader takes a close in the middle of a chunked body for the
    // end of the reply depending on the order in which it sees the data and the close, and
    // the chunks are out of the transport's sight.
    const std::vector<Row> rows{
        {"8 of 1000 bytes", head("200 OK", "Content-Length: 1000\r\n") + json.left(8), false},
        {"120 of 1000 bytes", head("200 OK", "Content-Length: 1000\r\n") + QByteArray(120, ' '),
         false},
        {"a whole JSON object, 1000 announced", head("200 OK", "Content-Length: 1000\r\n") + json,
         false},
        {"a 401 cut off", head("401 Unauthorized", "Content-Length: 1000\r\n") + "{\"detail\"",
         false},
        // The controls: a whole reply, and a body without a length that ends with the
        // connection, as HTTP allows.
        {"whole, then closed",
         head("200 OK", "Content-Length: " + QByteArray::number(json.size()) + "\r\n") + json,
         true},
        {"no length, ended by the close", head("200 OK", "Connection: close\r\n") + json, true},
    };
    TestCertificate certificate;
    ASSERT_TRUE(certificate.ready) << "openssl could not make a test certificate";
    TrustedCertificate trusted(certificate.certificate);
    for (const bool tls : {false, true}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (tls ? " over TLS" : ""));
            RawHttpServer raw(RawHttpServer::replyThenClose(row.bytes),
                              tls ? &certificate : nullptr);
            auto request = client->get(raw.address(QStringLiteral("auth/mobile/verify-otp/")));
            if (row.whole) {
                const ApiResponse response = runTask(std::move(request));
                EXPECT_EQ(response.status, 200);
                EXPECT_EQ(response.body, json);
                continue;
            }
            const ApiError error = expectFailure(std::move(request));
            EXPECT_EQ(error.type(), ApiErrorType::connectionError);
            EXPECT_FALSE(error.response().has_value());
            EXPECT_EQ(error.message(), tr("common.network_error"));
        }
    }
}

TEST_F(NetworkTest, RepliesBeyondTheLimitFailEarly)
{
    client = makeClient({.maxReplyBytes = 1024 * 1024});
    const qint64 hundredMegabytes = qint64(100) * 1024 * 1024;
    struct Row
    {
        const char *name;
        QByteArray head;
    };
    const std::vector<Row> rows{
        {"announced",
         head("200 OK", "Content-Length: " + QByteArray::number(hundredMegabytes) + "\r\n")},
        {"counted as it arrives", head("200 OK", "Connection: close\r\n")},
        {"an error status", head("500 Internal Server Error", "Connection: close\r\n")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto sent = std::make_shared<qint64>(0);
        RawHttpServer raw(RawHttpServer::flood(row.head, hundredMegabytes, sent));
        const ApiError error = expectFailure(client->get(raw.address(QStringLiteral("big/"))));
        EXPECT_EQ(error.type(), ApiErrorType::responseTooLarge);
        EXPECT_EQ(error.message(), tr("errors.response_too_large"));
        EXPECT_LT(*sent, 32 * 1024 * 1024) << "the transfer went on after the limit";
        EXPECT_FALSE(connectivity->isOffline());
    }
}

// A JSON array of `count` small objects, well past the size decoded on the GUI thread.
QByteArray largeJsonArray(int count)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + QByteArray(R"({"id":")") + QByteArray::number(i) +
                R"(","title":"a task with a title of some length"})";
    return json + "]";
}

QByteArray wholeReply(const QByteArray &body)
{
    return head("200 OK", "Content-Length: " + QByteArray::number(body.size()) + "\r\n") + body;
}

// Large bodies are decoded off the GUI thread (the test build's guard fails the test when one
// is decoded on it) and come back as the small ones do; a malformed one is its text, whole.
TEST_F(NetworkTest, LargeBodiesAreDecodedOffTheGuiThread)
{
    const QByteArray array = largeJsonArray(20000);
    ASSERT_GT(array.size(), GuiThreadDiskGuard::kParseLimit * 10);
    const QByteArray object = R"({"tasks":)" + array + "}";
    const QByteArray malformed = object.left(object.size() - 1);
    struct Row
    {
        const char *name;
        QByteArray body;
        QJsonValue::Type type;
    };
    const std::vector<Row> rows{
        {"an array", array, QJsonValue::Array},
        {"an object", object, QJsonValue::Object},
        {"a malformed body", malformed, QJsonValue::String},
        {"a small object", R"({"ok":true})", QJsonValue::Object},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        RawHttpServer raw(RawHttpServer::replyThenClose(wholeReply(row.body)));
        const ApiResponse response = runTask(client->get(raw.address(QStringLiteral("feed/"))));
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, row.body);
        ASSERT_EQ(response.data.type(), row.type);
        if (row.type == QJsonValue::Array) {
            EXPECT_EQ(response.data.toArray().size(), 20000);
        } else if (row.type == QJsonValue::Object) {
            EXPECT_EQ(response.data.toObject().value(QStringLiteral("tasks")).toArray().size(),
                      row.body.size() > 100 ? 20000 : 0);
        } else {
            EXPECT_EQ(response.data.toString().toUtf8(), row.body);
        }
    }
}

// An answer that arrives whole while its decoding waits for the pool reaches nobody once its
// request was cancelled or its transport went meanwhile; one still wanted comes through.
TEST_F(NetworkTest, ADecodedAnswerReachesOnlyACallerStillWaiting)
{
    const QByteArray body = largeJsonArray(5000);
    enum class Meanwhile
    {
        nothing,
        cancelled,
        transportGone
    };
    for (const Meanwhile meanwhile :
         {Meanwhile::nothing, Meanwhile::cancelled, Meanwhile::transportGone}) {
        SCOPED_TRACE(int(meanwhile));
        RawHttpServer raw(RawHttpServer::replyThenClose(wholeReply(body)));
        auto transport = std::make_unique<HttpTransport>();
        ApiRequest request = ApiRequest::get(QString());
        request.url = QUrl(raw.address(QStringLiteral("feed/")));
        request.cancelToken = std::make_shared<CancelToken>();
        auto whole = std::make_shared<bool>(false);
        request.onReceiveProgress = [whole, size = body.size()](qint64 received, qint64) {
            *whole = received == size;
        };
        HeldPool held;
        QCoro::Task<ApiResponse> answer = transport->execute(request);
        // The reply is in and its connection handed back: the decoding waits for the pool.
        ASSERT_TRUE(
            waitUntil([&] { return *whole && transport->activeRequests(request.url) == 0; }));
        if (meanwhile == Meanwhile::cancelled)
            request.cancelToken->cancel();
        if (meanwhile == Meanwhile::transportGone)
            transport.reset();
        held.release();
        if (meanwhile == Meanwhile::nothing) {
            EXPECT_EQ(runTask(std::move(answer)).data.toArray().size(), 5000);
            continue;
        }
        EXPECT_EQ(expectFailure(std::move(answer)).type(), ApiErrorType::cancelled);
    }
}

TEST(TransportSettings, ReplyLimitDefaultsTo32MiBAndTheEnvironmentOverridesIt)
{
    EXPECT_EQ(TransportSettings{}.maxReplyBytes, 32 * 1024 * 1024);
    qputenv("VESK_MAX_REPLY_BYTES", "4096");
    EXPECT_EQ(TransportSettings{}.maxReplyBytes, 4096);
    qputenv("VESK_MAX_REPLY_BYTES", "nonsense");
    EXPECT_EQ(TransportSettings{}.maxReplyBytes, 32 * 1024 * 1024);
    qunsetenv("VESK_MAX_REPLY_BYTES");
}

TEST_F(NetworkTest, DownloadsGoToTheirFileWholeOrNotAtAll)
{
    client = makeClient({.maxReplyBytes = 1024 * 1024});
    QTemporaryDir folder;
    const qint64 size = 3 * 1024 * 1024;
    auto sent = std::make_shared<qint64>(0);
    RawHttpServer whole(RawHttpServer::flood(
        head("200 OK", "Content-Length: " + QByteArray::number(size) + "\r\n"), size, sent));
    ApiRequest download = ApiRequest::get(whole.address(QStringLiteral("files/a/")));
    download.saveTo = folder.filePath(QStringLiteral("a.bin"));
    const ApiResponse response = runTask(client->send(download));
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_EQ(QFileInfo(download.saveTo).size(), size);

    RawHttpServer cut(RawHttpServer::replyThenClose(head("200 OK", "Content-Length: 1000\r\n") +
                                                    QByteArray(100, 'b')));
    ApiRequest broken = ApiRequest::get(cut.address(QStringLiteral("files/b/")));
    broken.saveTo = folder.filePath(QStringLiteral("b.bin"));
    EXPECT_EQ(expectFailure(client->send(broken)).type(), ApiErrorType::connectionError);
    EXPECT_FALSE(QFileInfo::exists(broken.saveTo));

    // A file that cannot be made is the client's own failure, not a network one.
    RawHttpServer small(
        RawHttpServer::replyThenClose(head("200 OK", "Content-Length: 3\r\n") + "abc"));
    ApiRequest unwritable = ApiRequest::get(small.address(QStringLiteral("files/c/")));
    unwritable.saveTo = folder.filePath(QStringLiteral("no/such/folder/c.bin"));
    EXPECT_EQ(expectFailure(client->send(unwritable)).type(), ApiErrorType::unknown);
    EXPECT_FALSE(QFileInfo::exists(unwritable.saveTo));
}

// A body handed out in pieces, one every interval, as a slow disk or a slow link gives it; with
// `stallAfter` pieces it stops giving (and never ends).
class PacedBody : public QIODevice
{
public:
    PacedBody(int pieces, int pieceSize, std::chrono::milliseconds every, int stallAfter = -1)
        : pieces_(pieces), pieceSize_(pieceSize), stallAfter_(stallAfter)
    {
        open(QIODevice::ReadOnly);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (made_ == pieces_ || made_ == stallAfter_) {
                timer_.stop();
                return;
            }
            ++made_;
            pending_ += QByteArray(pieceSize_, 'p');
            emit readyRead();
        });
        timer_.start(every);
    }
    qint64 total() const { return qint64(pieces_) * pieceSize_; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return pending_.size() + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return made_ == pieces_ && pending_.isEmpty(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (pending_.isEmpty())
            return made_ == pieces_ ? -1 : 0;
        const qint64 size = std::min<qint64>(maxSize, pending_.size());
        memcpy(data, pending_.constData(), size_t(size));
        pending_.remove(0, size);
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const int pieces_;
    const int pieceSize_;
    const int stallAfter_;
    int made_ = 0;
    QByteArray pending_;
    QTimer timer_;
};

// The time-outs are on silence, not on the whole exchange: a reply or an upload that takes many
// times the limits completes while data flows, and the silence itself fails as the limit of
// the side that fell silent.
TEST_F(NetworkTest, ExchangesLastAsLongAsDataFlows)
{
    client = makeClient({.connectTimeout = 400ms, .receiveTimeout = 400ms});

    RawHttpServer slowButSteady(
        RawHttpServer::trickle(head("200 OK", "Content-Length: 12\r\n"), 120ms, 12));
    ApiRequest download = ApiRequest::get(slowButSteady.address(QStringLiteral("picture/")));
    download.responseKind = ResponseKind::Bytes;
    EXPECT_EQ(runTask(client->send(download), 8s).body, QByteArray(12, 'x'));

    // A request may still bound its whole exchange.
    download.totalTimeout = 300ms;
    EXPECT_EQ(expectFailure(client->send(download), 5s).type(), ApiErrorType::receiveTimeout);

    RawHttpServer silent(RawHttpServer::trickle(head("200 OK", "Content-Length: 12\r\n"), 1h));
    const ApiError silence =
        expectFailure(client->get(silent.address(QStringLiteral("picture/"))), 5s);
    EXPECT_EQ(silence.type(), ApiErrorType::receiveTimeout);
    EXPECT_EQ(silence.message(), tr("common.network_error"));

    const auto upload = [](const RawHttpServer &server, std::shared_ptr<PacedBody> body) {
        ApiRequest request;
        request.method = "POST";
        request.path = server.address(QStringLiteral("files/upload/"));
        request.setHeader("Content-Type", "application/octet-stream");
        request.setHeader("Content-Length", QByteArray::number(body->total()));
        request.stream = std::move(body);
        return request;
    };
    auto slowUpload = std::make_shared<PacedBody>(12, 64 * 1024, 120ms);
    // The receiver closes after its answer and says so: a connection it closes unannounced
    // could be taken again for the next upload, whose streamed body Qt cannot send twice.
    RawHttpServer receiver(RawHttpServer::replyAfterBody(
        slowUpload->total(),
        head("201 Created", "Content-Length: 2\r\nConnection: close\r\n") + "{}"));
    EXPECT_EQ(runTask(client->send(upload(receiver, slowUpload)), 8s).status, 201);

    // A body that stops coming fails by the request's send limit.
    ApiRequest stalled = upload(receiver, std::make_shared<PacedBody>(12, 1024, 50ms, 2));
    stalled.sendTimeout = 300ms;
    EXPECT_EQ(expectFailure(client->send(stalled), 5s).type(), ApiErrorType::sendTimeout);
    EXPECT_FALSE(connectivity->isOffline());
}

TEST_F(NetworkTest, AFileNameCannotBreakOutOfItsPartsHeader)
{
    // A name from disk may hold quotes and line breaks; neither may end the quotes or start a
    // header line of its own.
    server.script(QStringLiteral("upload/"), {.status = 201, .body = R"({"ok":true})"});
    ApiRequest upload;
    upload.method = "POST";
    upload.path = QStringLiteral("upload/");
    upload.extra.insert(QStringLiteral("requiresAuth"), false);
    upload.multipart =
        QList<MultipartField>{{QStringLiteral("files"), "DATA",
                               QStringLiteral("a\"b\r\nX-Injected: 1.pdf"), "application/pdf"}};
    EXPECT_EQ(runTask(client->send(upload)).status, 201);
    const QByteArray body = server.requests().last().body;
    EXPECT_TRUE(body.contains("filename=\"a_b__X-Injected: 1.pdf\"")) << body.toStdString();
    EXPECT_FALSE(body.contains("\r\nX-Injected"));
}

} // namespace
