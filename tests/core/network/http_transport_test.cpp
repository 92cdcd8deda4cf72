// Faults of the wire that the stand-in backend cannot make, served by a scripted loopback
// server: replies cut off mid-body, oversize bodies, bodies that trickle.
#include "core/network_fixture.h"
#include "core/raw_http_server.h"

#include "support/translate.h"

#include <QFileInfo>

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

// A reply that trickles one byte at a time never lets the receive timer expire; the overall
// deadline ends it, and so frees the connection that a waiting request needs.
TEST_F(NetworkTest, TricklingRepliesEndAtTheDeadlineAndFreeTheirConnections)
{
    client = makeClient({.connectTimeout = 5s, .receiveTimeout = 5s, .totalTimeout = 400ms});
    auto seen = std::make_shared<int>(0);
    RawHttpServer raw([seen](QTcpSocket *socket) {
        if (++*seen <= 4)
            RawHttpServer::trickle(head("200 OK", "Content-Length: 1000\r\n"), 100ms)(socket);
        else
            RawHttpServer::replyThenClose(head("200 OK", "Content-Length: 2\r\n") + "{}")(socket);
    });
    std::vector<QCoro::Task<ApiResponse>> trickling;
    for (int i = 0; i < 4; ++i)
        trickling.push_back(client->get(raw.address(QStringLiteral("slow/"))));
    auto fifth = client->get(raw.address(QStringLiteral("quick/")));
    for (auto &task : trickling) {
        const ApiError error = expectFailure(std::move(task), 5s);
        EXPECT_EQ(error.type(), ApiErrorType::receiveTimeout);
        EXPECT_EQ(error.message(), tr("common.network_error"));
    }
    EXPECT_EQ(runTask(std::move(fifth), 5s).status, 200);
    EXPECT_FALSE(connectivity->isOffline());

    // A request that expects a long reply sets its own deadline.
    *seen = 0;
    RawHttpServer slowButSteady(
        RawHttpServer::trickle(head("200 OK", "Content-Length: 12\r\n"), 50ms, 12));
    ApiRequest stream = ApiRequest::get(slowButSteady.address(QStringLiteral("stream/")));
    stream.responseKind = ResponseKind::Bytes;
    EXPECT_EQ(expectFailure(client->send(stream), 5s).type(), ApiErrorType::receiveTimeout);
    stream.totalTimeout = 5s;
    EXPECT_EQ(runTask(client->send(stream), 8s).body, QByteArray(12, 'x'));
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
