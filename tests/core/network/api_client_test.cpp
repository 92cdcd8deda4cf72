#include "core/network_fixture.h"
#include "core/raw_http_server.h"

#include "core/logging/crash_report_client.h"
#include "core/network/cancel_token.h"
#include "core/network/error_mapping.h"
#include "core/network/interceptors/request_log_interceptor.h"
#include "support/translate.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QSslServer>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

TEST(ApiBaseUrl, BackendAddressWithOrWithoutSlashGivesOneSlashThenApiPath)
{
    EXPECT_EQ(apiBaseUrlFor(QStringLiteral("https://b.example")), "https://b.example/api/v1/");
    // Spaces around the address are trimmed and its trailing slash is not doubled; the API path is
    // tidied in the same way.
    EXPECT_EQ(apiBaseUrlFor(QStringLiteral(" https://b.example/ ")), "https://b.example/api/v1/");
    EXPECT_EQ(apiBaseUrlFor(QStringLiteral("https://b.example/"), QStringLiteral(" /api/v1 ")),
              "https://b.example/api/v1/");
}

TEST(ApiBaseUrl, EnvironmentSettingWins)
{
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests build an address.
    qputenv("VESK_BACKEND_URL", "http://127.0.0.1:9999");
    EXPECT_EQ(apiBaseUrl(), "http://127.0.0.1:9999/api/v1/");
    qunsetenv("VESK_BACKEND_URL");
    // Without the variable a fallback address still has to come out.
    EXPECT_FALSE(apiBaseUrl().isEmpty());
}

TEST_F(NetworkTest, ConfigureAuthKeepsOneAuthInterceptorDirectlyAfterTheGate)
{
    EXPECT_EQ(
        client->interceptorNames(),
        QStringList({"ContentTypeStep", "ReleaseGateDioInterceptor", "ConnectivityInterceptor",
                     "ErrorMappingInterceptor", "RequestLogInterceptor"}));
    TokenBox tokens;
    client->configureAuth(tokens.actions());
    // The second call must replace the first interceptor; a second one in the chain would handle
    // the same 401 twice.
    client->configureAuth(tokens.actions());
    // The content type step, first in the chain before, now stands behind the auth step, while the
    // gate has moved to the front.
    EXPECT_EQ(client->interceptorNames(),
              QStringList({"ReleaseGateDioInterceptor", "AuthInterceptor", "ContentTypeStep",
                           "ConnectivityInterceptor", "ErrorMappingInterceptor",
                           "RequestLogInterceptor"}));
}

TEST_F(NetworkTest, HeadersReachTheServerAsAsked)
{
    TokenBox tokens;
    tokens.access = QStringLiteral("stored-token");
    client->configureAuth(tokens.actions());

    // The four requests run one after another, so seen[0] to seen[3] match them in order: empty
    // business id, set business id, no auth wanted, empty token.
    runTask(client->get(QStringLiteral("health/"), businessOptions(QString())));
    runTask(client->get(QStringLiteral("health/"), businessOptions(QStringLiteral("ws-7"))));
    RequestOptions anonymous;
    anonymous.extra.insert(QStringLiteral("requiresAuth"), false);
    runTask(client->get(QStringLiteral("health/"), anonymous));
    // The token is read anew for a request, so a change to the box takes effect without another
    // configureAuth.
    tokens.access = QString();
    runTask(client->get(QStringLiteral("health/")));

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 4);
    EXPECT_TRUE(seen[0].businessIdHeader.isEmpty());
    EXPECT_EQ(seen[0].bearerToken, "stored-token");
    EXPECT_EQ(seen[1].businessIdHeader, "ws-7");
    EXPECT_FALSE(seen[2].hasAuthorization) << "requiresAuth false";
    EXPECT_FALSE(seen[3].hasAuthorization) << "an empty stored token";
}

// The token read for a request once lived in a coroutine frame that freed it twice: the second
// or third request crashed and later ones carried freed bytes as their token.
TEST_F(NetworkTest, FiftyAuthenticatedRequestsInARowCarryTheStoredToken)
{
    const auto [access, refresh] = signInDemo();
    TokenBox tokens;
    tokens.access = access;
    tokens.refresh = refresh;
    client->configureAuth(tokens.actions());
    // Forgets the requests made by signing in, so that the list checked below holds just the fifty
    // from the loop.
    server.resetCounters();

    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(runTask(client->get(QStringLiteral("auth/profile/"))).status, 200) << i;
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 50);
    for (const auto &request : seen)
        ASSERT_EQ(request.bearerToken, access);
}

TEST_F(NetworkTest, TheLogKeepsAShortPrefixOfBodiesAndNoSignInFailureText)
{
    const QByteArray big = "{\"items\":\"" + QByteArray(100 * 1024, 'z') + "\"}";
    server.script(QStringLiteral("big/"), {.status = 200, .body = big});
    EXPECT_EQ(runTask(client->get(QStringLiteral("big/"))).body, big);
    {
        std::lock_guard lock(log->mutex);
        const auto response =
            std::find_if(log->records.begin(), log->records.end(),
                         [](const LogRecord &r) { return r.title == "http-response"; });
        ASSERT_NE(response, log->records.end());
        // The body is 100 KiB, so this limit fails if the whole of it is logged; it leaves some
        // room beyond the 2048 bytes kept of a large body.
        EXPECT_LT(response->message.size(), 2400);
        // The full size still has to be in the line, so a reader can tell that the body was cut.
        EXPECT_TRUE(response->message.contains(QString::number(big.size())));
    }

    server.script(QStringLiteral("auth/mobile/verify-otp/"),
                  {.status = 400, .body = R"({"otp_code":["Code 654321 is not valid"]})"});
    ApiRequest verify = ApiRequest::post(QStringLiteral("auth/mobile/verify-otp/"),
                                         {{QStringLiteral("otp_code"), QStringLiteral("654321")}});
    verify.extra.insert(QStringLiteral("requiresAuth"), false);
    EXPECT_TRUE(expectFailure(client->send(verify)).message().contains(QStringLiteral("654321")))
        << "the user still sees the server's text";
    // An error record must exist first, or the missing code in the next check would prove nothing.
    ASSERT_TRUE(log->contains(QStringLiteral("http-error")));
    EXPECT_FALSE(log->contains(QStringLiteral("654321")));
}

// A large answer's log line (a feed of thousands of tasks runs to megabytes) holds a bounded
// start of it with the secrets there masked, cut on a whole character, and the whole size; an
// answer within the bound is written whole, its JSON masked field by field.
TEST(RequestLogBody, ALargeAnswersLineIsItsMaskedStartAndItsSize)
{
    const ApiRequest feed = ApiRequest::get(QStringLiteral("tasks/feed/"));
    const QByteArray persian = QStringLiteral("طراحی صفحهٔ اصلی ").toUtf8();
    const QByteArray start = R"({"access_token":"sekrit-a","note":"Bearer sekrit-b",)"
                             R"("phone":"09121234567","tasks":[{"title":")";
    struct Case
    {
        const char *name;
        QByteArray body;
        QStringList shown;
        QStringList hidden;
    };
    // The limit is 2048 bytes. In the second case 2047 letters are followed by two-byte letters,
    // so a cut at 2048 would keep half a letter and must fall back to 2047. The third body is 29 +
    // 2000 + 2 = 2031 bytes, within the limit, so it is written whole and without the size note.
    const Case cases[] = {
        {"secrets in the start of a large answer",
         start + persian.repeated(2000) + R"("}]})",
         {QStringLiteral(R"({"access_token":"*****","note":"Bearer *****")"),
          QStringLiteral("طراحی صفحهٔ اصلی")},
         {QStringLiteral("sekrit"), QStringLiteral("09121234567")}},
        {"a cut inside a two-byte letter", QByteArray(2047, 'a') + persian.repeated(10), {}, {}},
        {"an answer just within the bound",
         R"({"token":"sekrit-c","items":")" + QByteArray(2000, 'z') + R"("})",
         {QStringLiteral(R"("token":"*****")")},
         {QStringLiteral("sekrit"), QStringLiteral("bytes in all")}},
    };
    for (const Case &c : cases) {
        const QString line = RequestLogInterceptor::describeBody(feed, c.body);
        // The 64 spare bytes are for the note on the size: for the 2357-byte body of the second
        // case it takes 23 bytes, three of them for the ellipsis.
        EXPECT_LE(line.toUtf8().size(), 2048 + 64) << c.name;
        // Decoding half a UTF-8 letter would yield this character, so its absence shows that the
        // cut fell between letters.
        EXPECT_FALSE(line.contains(QChar::ReplacementCharacter)) << c.name;
        if (c.body.size() > 2048) {
            EXPECT_TRUE(line.endsWith(QStringLiteral("… (%1 bytes in all)").arg(c.body.size())))
                << c.name;
        }
        for (const QString &text : c.shown)
            EXPECT_TRUE(line.contains(text)) << c.name << ": " << text.toStdString();
        for (const QString &text : c.hidden)
            EXPECT_FALSE(line.contains(text)) << c.name << ": " << text.toStdString();
    }
}

TEST_F(NetworkTest, AnotherOriginGetsNoCredentialsAndNoRefresh)
{
    // A second server on a port of its own is another origin, even though it runs on the same
    // machine.
    dev::DevServer other;
    ASSERT_NE(other.listenLocal(0), 0);
    other.script(QStringLiteral("files/x/"), {.status = 401, .body = R"({"detail":"no"})"});
    TokenBox tokens;
    tokens.access = QStringLiteral("secret-access");
    tokens.refresh = QStringLiteral("secret-refresh");
    client->configureAuth(tokens.actions());

    const ApiError error =
        expectFailure(client->get(other.baseAddress() + QStringLiteral("/api/v1/files/x/")));
    EXPECT_EQ(error.status(), 401);
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_FALSE(other.requests()[0].hasAuthorization);
    // A 401 from a foreign server says nothing about this session, so it must neither start a
    // refresh nor end the session.
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 0);
    EXPECT_EQ(tokens.expiredCalls, 0);
}

TEST_F(NetworkTest, FifthRequestToOneHostWaitsForAFreeConnection)
{
    server.script(QStringLiteral("slow/"),
                  {.status = 200, .body = "{}", .delayMs = 600, .times = 5});
    std::vector<QCoro::Task<ApiResponse>> tasks;
    for (int i = 0; i < 5; ++i)
        tasks.push_back(client->get(QStringLiteral("slow/")));
    // 300 ms is enough for the requests to arrive but less than the 600 ms reply delay, so the
    // first four still hold their connections when counted.
    spin(300ms);
    EXPECT_EQ(server.callCount(QStringLiteral("slow/")), 4);
    EXPECT_EQ(client->transport().activeRequests(client->baseUrl()), 4);
    for (auto &task : tasks)
        EXPECT_EQ(runTask(std::move(task)).status, 200);
    // The fifth request went out once one of the four connections came free.
    EXPECT_EQ(server.callCount(QStringLiteral("slow/")), 5);
}

// A sign-out ends what the session still has under way, its own cancel token or not: no answer
// meant for the signed-out user arrives; what is sent afterwards goes through.
TEST_F(NetworkTest, ASignOutCancelsTheSessionsRequestsInFlight)
{
    // The delay of 1500 ms outlasts the 200 ms spin, so both requests are still open when the
    // session is cancelled. With times at -1 the script keeps answering until clearScripts.
    server.script(QStringLiteral("slow/"),
                  {.status = 200, .body = "{}", .delayMs = 1500, .times = -1});
    auto plain = client->get(QStringLiteral("slow/"));
    ApiRequest owned = ApiRequest::get(QStringLiteral("slow/"));
    owned.cancelToken = std::make_shared<CancelToken>();
    auto withToken = client->send(owned);
    spin(200ms);
    ASSERT_EQ(server.callCount(QStringLiteral("slow/")), 2);
    client->cancelSessionRequests();
    EXPECT_EQ(expectFailure(std::move(plain)).type(), ApiErrorType::cancelled);
    EXPECT_EQ(expectFailure(std::move(withToken)).type(), ApiErrorType::cancelled);
    // Cancelling the session also cancels the caller's own token, so other code holding that token
    // sees it as cancelled too.
    EXPECT_TRUE(owned.cancelToken->isCancelled());
    server.clearScripts();
    EXPECT_EQ(runTask(client->get(QStringLiteral("health/"))).status, 200);
}

TEST_F(NetworkTest, ReceiveTimeoutFailsWithItsTypeAndKeepsTheAppOnline)
{
    // The two limits lie far apart, so the failure type shows which one ran out; the reply would
    // take 2000 ms.
    client = makeClient({.connectTimeout = 5s, .receiveTimeout = 300ms});
    server.script(QStringLiteral("slow/"), {.status = 200, .body = "{}", .delayMs = 2000});
    const ApiError error = expectFailure(client->get(QStringLiteral("slow/")));
    EXPECT_EQ(error.type(), ApiErrorType::receiveTimeout);
    EXPECT_EQ(error.message(), tr("common.network_error"));
    // The server took the request and was merely slow, which does not count as an outage.
    EXPECT_FALSE(connectivity->isOffline());
}

TEST_F(NetworkTest, ConnectTimeoutMarksTheAppOffline)
{
    // A TLS handshake that never completes keeps the request from ever going out.
    SilentListener silent;
    // The reverse of the receive timeout test: here the connection has the short limit, so a
    // receive timeout cannot be what fires first.
    client = makeClient({.connectTimeout = 300ms, .receiveTimeout = 5s});
    const ApiError error = expectFailure(
        client->get(QStringLiteral("https://127.0.0.1:%1/api/v1/x/").arg(silent.port())));
    EXPECT_EQ(error.type(), ApiErrorType::connectionTimeout);
    EXPECT_TRUE(connectivity->isOffline());
}

TEST_F(NetworkTest, ConnectionErrorMarksOfflineUnlessTheRequestOptsOut)
{
    QTcpServer closed;
    // Listening on port 0 picks a free port; closing the server again leaves an address where
    // connections are refused.
    closed.listen(QHostAddress::LocalHost, 0);
    const QString address =
        QStringLiteral("http://127.0.0.1:%1/api/v1/x/").arg(closed.serverPort());
    closed.close();

    // Either flag alone is enough to opt out. These requests come before the plain one, because an
    // offline mark set by that one would still stand and hide the difference.
    for (const char *extra : {"skipConnectivityCheck", "silentHeartbeat"}) {
        ApiRequest request = ApiRequest::get(address);
        request.extra.insert(QString::fromLatin1(extra), true);
        const ApiError error = expectFailure(client->send(request));
        EXPECT_EQ(error.type(), ApiErrorType::connectionError) << extra;
        EXPECT_EQ(error.message(), tr("common.network_error"));
        EXPECT_FALSE(connectivity->isOffline()) << extra;
    }
    const ApiError error = expectFailure(client->get(address));
    EXPECT_EQ(error.type(), ApiErrorType::connectionError);
    EXPECT_TRUE(connectivity->isOffline());
    EXPECT_TRUE(log->contains(QStringLiteral("Marked offline by network event: ")));
    // No address (and so no port digits) in what the user is shown.
    EXPECT_FALSE(error.message().contains(QString::number(closed.serverPort())));
}

TEST_F(NetworkTest, ServerErrorsMarkNeitherOfflineNorOnline)
{
    server.script(QStringLiteral("boom/"), {.status = 500, .body = "{}", .times = -1});
    expectFailure(client->get(QStringLiteral("boom/")));
    EXPECT_FALSE(connectivity->isOffline());

    // The same failure is repeated from the offline state: an answer with status 500 leaves the
    // mark as it was in both directions.
    connectivity->markOffline(QStringLiteral("test"));
    expectFailure(client->get(QStringLiteral("boom/")));
    EXPECT_TRUE(connectivity->isOffline());
}

TEST_F(NetworkTest, SuccessMarksOnlineBeforeTheCallerSeesTheData)
{
    int hookRuns = 0;
    connectivity->setOnRecoveredOnline([&]() -> QCoro::Task<> {
        ++hookRuns;
        co_return;
    });
    connectivity->markOffline(QStringLiteral("test"));
    // The two flags keep failures from marking the app offline; the check below shows that a
    // success still marks it online.
    RequestOptions heartbeat;
    heartbeat.extra.insert(QStringLiteral("skipConnectivityCheck"), true);
    heartbeat.extra.insert(QStringLiteral("silentHeartbeat"), true);
    auto request = [&]() -> QCoro::Task<bool> {
        co_await client->get(QStringLiteral("health/"), heartbeat);
        // The state is read in the coroutine that awaited the answer, right after it resumes.
        // Reading it after runTask would also pass if the mark came too late for the caller.
        co_return connectivity->isOffline();
    };
    EXPECT_FALSE(runTask(request()));
    runTask(client->get(QStringLiteral("health/")));
    // The second success finds the app already online, so neither the recovery hook nor the log
    // line runs again.
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(log->count(QStringLiteral("Marked online by successful network response.")), 1);
}

TEST_F(NetworkTest, FaultsFromTheServerMapToUserTexts)
{
    server.script(QStringLiteral("html/"),
                  {.status = 502,
                   .body = "<!DOCTYPE html><html><body>502 Bad Gateway</body></html>",
                   .contentType = "text/html"});
    // An HTML error page is no text for a user, so a fixed translated message takes its place.
    EXPECT_EQ(expectFailure(client->get(QStringLiteral("html/"))).message(),
              tr("errors.server_error"));

    server.script(QStringLiteral("empty/"), {.status = 422, .body = ""});
    // With an empty body there is no server text to show, and the fallback differs from the one
    // for the HTML page.
    EXPECT_EQ(expectFailure(client->get(QStringLiteral("empty/"))).message(),
              tr("errors.server_connection_error"));

    server.script(QStringLiteral("detail/"),
                  {.status = 400, .body = R"({"detail":[{"msg":"Too short"}]})"});
    // The text is taken from the msg field of the entry inside the detail list.
    EXPECT_EQ(expectFailure(client->get(QStringLiteral("detail/"))).message(), "Too short");

    // Qt repeats a request whose connection drops before any answer, so every try drops.
    server.script(QStringLiteral("drop/"), {.drop = true, .times = -1});
    const ApiError dropped = expectFailure(client->get(QStringLiteral("drop/")));
    EXPECT_EQ(dropped.type(), ApiErrorType::connectionError);
    EXPECT_EQ(dropped.message(), tr("common.network_error"));
}

TEST_F(NetworkTest, ReleaseGateHoldsRejectsAndExempts)
{
    // Three gates, each with its own client on the fixture's server: one approved while a request
    // waits, one blocked beforehand, one blocked while a request waits. Each gate is declared
    // before its client and so outlives it.
    ReleaseGate pending;
    ApiClient held(apiBaseUrlFor(server.baseAddress()), pending, *connectivity, translations,
                   logger);

    auto task = held.get(QStringLiteral("health/"));
    auto check = held.get(QStringLiteral("app/releases/check/"));
    spin(200ms);
    // The held request has not left the client, while the release check sent after it has. Holding
    // the check as well would leave the gate waiting for a result that could not come.
    EXPECT_EQ(server.callCount(QStringLiteral("health/")), 0);
    EXPECT_EQ(server.callCount(QStringLiteral("app/releases/check/")), 1)
        << "the release check is never held";
    EXPECT_TRUE(log->contains(QStringLiteral("Holding request to \"")));
    pending.approve();
    EXPECT_EQ(runTask(std::move(task)).status, 200);
    expectFailure(std::move(check)); // no such route on the stand-in; it only had to go out

    ReleaseGate blocked;
    blocked.block();
    ApiClient rejecting(apiBaseUrlFor(server.baseAddress()), blocked, *connectivity, translations,
                        logger);
    const ApiError error = expectFailure(rejecting.get(QStringLiteral("health/")));
    // A refusal by the gate reaches the caller as a cancellation; as the network was not involved,
    // the app stays online.
    EXPECT_EQ(error.type(), ApiErrorType::cancelled);
    EXPECT_EQ(error.message(), tr("errors.operation_cancelled"));
    EXPECT_TRUE(log->contains(
        QStringLiteral("because release gate is BLOCKED (Application update required or "
                       "system in maintenance mode.)")));
    EXPECT_FALSE(connectivity->isOffline());

    ReleaseGate denied;
    ApiClient deniedClient(apiBaseUrlFor(server.baseAddress()), denied, *connectivity, translations,
                           logger);
    auto late = deniedClient.get(QStringLiteral("health/"));
    spin(50ms);
    // This request was already waiting when the gate closed, so it must be woken and refused; the
    // log words this differently from a request that met a closed gate.
    denied.block(QStringLiteral("maintenance"));
    EXPECT_EQ(expectFailure(std::move(late)).type(), ApiErrorType::cancelled);
    EXPECT_TRUE(log->contains(
        QStringLiteral("rejected after startup check finished with non-approved status.")));
}

TEST(ReleaseGateWait, PendingGateLetsTrafficThroughWhenTheCheckNeverEnds)
{
    ReleaseGate gate(100ms);
    // Nobody approves the gate, so after its 100 ms limit the wait ends with true.
    EXPECT_TRUE(runTask(gate.waitForResult()));
    gate.block(QStringLiteral("x"));
    // Running out of time does not settle the gate for good: a later block still turns requests
    // away.
    EXPECT_FALSE(runTask(gate.waitForResult()));
    // The test above passes its own short limit, so the default is checked separately, as the
    // constant and on a gate built without arguments.
    EXPECT_EQ(ReleaseGate::kHoldLimit, 25s);
    EXPECT_EQ(ReleaseGate().holdLimit(), 25s);
}

// Starts each test signed in with a refresh token the server accepts and an access token it does
// not, so the first authenticated request gets a 401 and sets off a refresh.
class TokenRefreshTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        const auto [access, refresh] = signInDemo();
        tokens.access = QStringLiteral("expired-access");
        tokens.refresh = refresh;
        // Reading the refresh token takes 150 ms, which keeps the first refresh open long enough
        // for the 401s of parallel requests to join it.
        tokens.refreshReadDelayMs = 150;
        client->configureAuth(tokens.actions());
        // Drops the sign-in requests, so the call counts in the tests start at zero.
        server.resetCounters();
    }

    // The three requests are under way together when this returns; the caller has to collect each
    // result.
    std::vector<QCoro::Task<ApiResponse>> threeProfileCalls()
    {
        std::vector<QCoro::Task<ApiResponse>> calls;
        for (int i = 0; i < 3; ++i)
            calls.push_back(client->get(QStringLiteral("auth/profile/")));
        return calls;
    }

    TokenBox tokens;
};

TEST_F(TokenRefreshTest, ConcurrentUnauthorisedRequestsShareOneRefreshAndRepeatWithTheNewToken)
{
    auto calls = threeProfileCalls();
    for (auto &call : calls)
        EXPECT_EQ(runTask(std::move(call)).status, 200);
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 1);
    EXPECT_NE(tokens.access, QStringLiteral("expired-access"));
    int repeats = 0;
    // The box holds the new token by now, so this picks out the repeats and leaves aside the first
    // tries with the expired one.
    for (const auto &request : server.requests())
        if (request.path == QLatin1String("auth/profile/") && request.bearerToken == *tokens.access)
            ++repeats;
    EXPECT_EQ(repeats, 3);
    // Three first tries with the old token and three repeats with the new one.
    EXPECT_EQ(server.callCount(QStringLiteral("auth/profile/")), 6);
    EXPECT_EQ(tokens.expiredCalls, 0);
}

// Twenty requests fill the four connections five times over, so most of their 401s come back
// after the refresh finished; each of those repeats with the token the refresh stored.
TEST_F(TokenRefreshTest, TwentyParallelUnauthorisedRequestsCauseOneRefresh)
{
    // Without the reading delay the refresh ends early, so that 401s arriving after it are covered
    // too.
    tokens.refreshReadDelayMs = 0;
    std::vector<QCoro::Task<ApiResponse>> calls;
    for (int i = 0; i < 20; ++i)
        calls.push_back(client->get(QStringLiteral("auth/profile/")));
    for (auto &call : calls)
        EXPECT_EQ(runTask(std::move(call)).status, 200);
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 1);
    int withNewToken = 0;
    for (const auto &request : server.requests())
        if (request.path == QLatin1String("auth/profile/") && request.bearerToken == *tokens.access)
            ++withNewToken;
    // One accepted call for each of the twenty requests. First tries with the old token are not
    // counted here.
    EXPECT_EQ(withNewToken, 20);
    EXPECT_EQ(tokens.expiredCalls, 0);
}

TEST_F(TokenRefreshTest, RefusedRefreshEndsTheSessionForEveryWaitingRequest)
{
    server.script(QStringLiteral("auth/mobile/refresh/"),
                  {.status = 403, .body = R"({"detail":"refused"})"});
    auto calls = threeProfileCalls();
    for (auto &call : calls) {
        const ApiError error = expectFailure(std::move(call));
        // The waiting requests fail with their own 401, not with the 403 that the refresh got.
        EXPECT_EQ(error.status(), 401);
    }
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 1);
    // There was one refresh but three reports of an expired session, one from each waiting
    // request, so whatever handles the report has to cope with repeats.
    EXPECT_EQ(tokens.expiredCalls, 3);
}

TEST_F(TokenRefreshTest, RefreshOutcomesThatKeepTheSession)
{
    struct Row
    {
        const char *name;
        dev::ScriptedReply reply;
    };
    // In none of these replies does the server refuse the refresh token, so the session must
    // survive; the request merely fails with its own 401. The stored tokens stay as they were,
    // which lets the next row start from the same state.
    const std::vector<Row> rows{
        {"204", {.status = 204, .body = ""}},
        {"server error", {.status = 502, .body = "<html></html>", .contentType = "text/html"}},
        {"no access token", {.status = 200, .body = R"({"refresh_token":"r"})"}},
    };
    for (const Row &row : rows) {
        server.script(QStringLiteral("auth/mobile/refresh/"), row.reply);
        const ApiError error = expectFailure(client->get(QStringLiteral("auth/profile/")));
        EXPECT_EQ(error.status(), 401) << row.name;
        EXPECT_EQ(tokens.access.value_or("<none>").toStdString(), "expired-access") << row.name;
        EXPECT_EQ(tokens.expiredCalls, 0) << row.name;
    }
}

TEST_F(TokenRefreshTest, RefreshWithoutANewRefreshTokenKeepsTheOldOne)
{
    const QString oldRefresh = *tokens.refresh;
    server.script(QStringLiteral("auth/mobile/refresh/"),
                  {.status = 200, .body = R"({"access_token":"only-access"})"});
    expectFailure(
        client->get(QStringLiteral("auth/profile/"))); // the stand-in does not know the token
    // The new access token is stored even though the repeated request failed, and the refresh
    // token is left alone because the reply had none.
    EXPECT_EQ(tokens.access, QStringLiteral("only-access"));
    EXPECT_EQ(tokens.refresh, oldRefresh);
}

TEST_F(TokenRefreshTest, MissingRefreshTokenEndsTheSessionWithoutARequest)
{
    // With nothing to send to the refresh address the session ends at once, unlike a refresh that
    // was tried and failed for some other reason.
    tokens.refresh.reset();
    EXPECT_EQ(expectFailure(client->get(QStringLiteral("auth/profile/"))).status(), 401);
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 0);
    EXPECT_EQ(tokens.expiredCalls, 1);
}

TEST_F(TokenRefreshTest, SignInPathsAreNeverRefreshed)
{
    server.script(QStringLiteral("auth/mobile/verify-otp/"),
                  {.status = 401, .body = R"({"error":"bad code"})"});
    ApiRequest request = ApiRequest::post(QStringLiteral("auth/mobile/verify-otp/"), {});
    request.extra.insert(QStringLiteral("requiresAuth"), false);
    const ApiError error = expectFailure(client->send(request));
    // On a sign-in path a 401 means a wrong code, not an expired token, so the server's own text
    // has to get through to the user.
    EXPECT_EQ(error.message(), "bad code");
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 0);
}

TEST_F(TokenRefreshTest, RepeatSendsTheSameBody)
{
    // Two scripts for one path are used up in order: the first try gets the 401, the repeat the
    // 201.
    server.script(QStringLiteral("upload/"), {.status = 401, .body = "{}"});
    server.script(QStringLiteral("upload/"), {.status = 201, .body = R"({"ok":true})"});
    ApiRequest upload;
    upload.method = "POST";
    upload.path = QStringLiteral("upload/");
    upload.multipart = QList<MultipartField>{
        {QStringLiteral("title"), "Report", {}, {}},
        {QStringLiteral("files"), "PDFDATA", QStringLiteral("a.pdf"), "application/pdf"}};
    EXPECT_EQ(runTask(client->send(upload)).status, 201);
    const auto seen = server.requests();
    QList<QByteArray> bodies;
    for (const auto &request : seen)
        if (request.path == QLatin1String("upload/"))
            bodies.append(request.body);
    ASSERT_EQ(bodies.size(), 2);
    // The raw bytes are compared, so the multipart boundary must match as well; a form built anew
    // would normally pick another random one.
    EXPECT_EQ(bodies[0], bodies[1]);
    EXPECT_TRUE(bodies[1].contains("PDFDATA"));
}

TEST_F(TokenRefreshTest, AStreamThatCannotBeReplayedPassesTheFirst401On)
{
    struct OneShot : QBuffer
    {
        // Qt treats a sequential device as one that cannot be rewound, so its content could not be
        // sent a second time.
        bool isSequential() const override { return true; }
    };
    ApiRequest request;
    request.method = "POST";
    // Resolved against the client's own address, so that the 401 is not passed on merely for
    // coming from another origin.
    request.url = client->resolve(QStringLiteral("upload/"));
    request.stream = std::make_shared<OneShot>();
    ApiResponse response;
    response.status = 401;
    ApiError error(ApiErrorType::badResponse, request, QStringLiteral("401"), response);
    AuthInterceptor interceptor(tokens.actions(), client->baseUrl());
    // The interceptor is called directly with a hand-made 401; an empty result means it offers no
    // replacement answer and the error goes on to the caller.
    EXPECT_FALSE(runTask(interceptor.onError(error)).has_value());
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 0);
    EXPECT_EQ(error.status(), 401);
}

TEST_F(TokenRefreshTest, NoTokenOrCodeReachesTheLog)
{
    // Copied before the calls, because the refresh may replace it; the old and the new tokens are
    // all searched for below.
    const QString staleRefresh = *tokens.refresh;
    auto calls = threeProfileCalls();
    for (auto &call : calls)
        runTask(std::move(call));
    // Requests must have been logged, with the header present but masked, or finding no secret
    // would prove nothing.
    ASSERT_TRUE(log->contains(QStringLiteral("http-request")));
    EXPECT_TRUE(log->contains(QStringLiteral("Authorization: *****")));
    for (const QString &secret :
         {staleRefresh, *tokens.refresh, *tokens.access, QStringLiteral("expired-access"),
          QString::fromLatin1(dev::DevServer::kDemoCode)})
        EXPECT_FALSE(log->contains(secret)) << secret.toStdString();
}

} // namespace

namespace {

// A TLS listener with a self-signed certificate, which the platform's rules reject.
struct SelfSignedServer
{
    TestCertificate certificate;
    QSslServer server;
    // Stays false if the certificate could not be made or the port could not be opened; the test
    // then skips instead of failing.
    bool ready = false;

    SelfSignedServer()
    {
        if (!certificate.ready)
            return;
        server.setSslConfiguration(certificate.serverConfiguration());
        ready = server.listen(QHostAddress::LocalHost, 0);
    }
};

TEST_F(NetworkTest, RejectedCertificateIsItsOwnFailureAndNotAnOutage)
{
    SelfSignedServer tls;
    if (!tls.ready)
        GTEST_SKIP() << "openssl could not make a test certificate";
    const QString address = QStringLiteral("https://127.0.0.1:%1").arg(tls.server.serverPort());
    const ApiError error = expectFailure(client->get(address + QStringLiteral("/api/v1/x/")));
    EXPECT_EQ(error.type(), ApiErrorType::badCertificate);
    EXPECT_EQ(error.message(), tr("errors.bad_certificate"));
    // The host did answer, so a rejected certificate must not be taken for a lost connection.
    EXPECT_FALSE(connectivity->isOffline());

    // The probe validates the certificate the same way: a rejected one is a failed probe.
    ConnectivityService probe{QUrl(address), logger};
    EXPECT_FALSE(runTask(probe.checkNow(), 10s));
}

} // namespace

namespace {

TEST_F(NetworkTest, ServerFailuresAreReportedToCrashReportingWithMaskedAddresses)
{
    CrashReportOptions options;
    // The reports go to the fixture's own server, so they can be read from its request list like
    // other calls.
    options.address = QStringLiteral("http://0123456789abcdef0123456789abcdef@127.0.0.1:%1/42")
                          .arg(server.port());
    options.traceSampleRate = 0.0;
    CrashReportClient crashReports(options);
    ASSERT_TRUE(crashReports.isEnabled());
    client->attachCrashReporting(&crashReports);
    TokenBox tokens;
    client->configureAuth(tokens.actions());
    // Crash reporting was attached before auth was configured, yet its step stands behind the auth
    // step: the client fixes the order, not the sequence of calls.
    EXPECT_EQ(client->interceptorNames().mid(0, 4),
              QStringList({"ReleaseGateDioInterceptor", "AuthInterceptor",
                           "FailedRequestCaptureInterceptor", "ContentTypeStep"}));

    server.script(QStringLiteral("down/"), {.status = 503, .body = "{}"});
    server.script(QStringLiteral("missing/"), {.status = 404, .body = "{}"});
    expectFailure(client->get(QStringLiteral("down/?token=secret-in-query")));
    expectFailure(client->get(QStringLiteral("missing/")));
    // Reports are sent in the background, so the list is read after the last one has finished.
    ASSERT_TRUE(waitUntil([&] { return crashReports.pendingSends() == 0; }));

    QList<QByteArray> reports;
    for (const auto &request : server.requests())
        if (request.path.startsWith(QLatin1String("crash-reports/42/events/")))
            reports.append(request.body);
    // Both requests failed, but the 404 must leave no report.
    ASSERT_EQ(reports.size(), 1) << "only the 5xx answer is reported";
    EXPECT_TRUE(reports[0].contains("503")) << reports[0].constData();
    // The query string of the failing address carried this text, so it has to be masked before the
    // report goes out.
    EXPECT_FALSE(reports[0].contains("secret-in-query"));
}

} // namespace
