/*
 * Checks phone sign-in on three levels: the JSON records alone, the repository with the real HTTP
 * client against a local server, and the view model over a fake repository. Calls run from view
 * model through repository and client to the server, and tokens and the cached user end up in a
 * session store that the tests read back directly. Replies are scripted, and token callbacks
 * bound, before the request that needs them. A task begins to run when it is created and runTask
 * drives it to its end, so tests that overlap calls or close a window hold the task and finish it
 * later.
 */
#include "core/network_fixture.h"
#include "core/raw_http_server.h"

#include "core/auth/auth_repository.h"
#include "core/auth/auth_view_model.h"
#include "core/i18n/translation_service.h"
#include "core/logging/log_redaction.h"
#include "core/network/api_exception.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"
#include "support/json_text.h"
#include "support/recording_logger.h"
#include "support/scribbled.h"
#include "support/temp_home.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

TEST(AuthRecords, ChallengeDefaults)
{
    // The body names no lifetime, so the 120 can only come from the default; the new-user flag and
    // the development code likewise fall back to false and none.
    const OtpChallenge bare = OtpChallenge::fromJson(json(R"({"challenge_id":"c1","ok":true})"));
    EXPECT_EQ(bare.expiresIn, 120);
    EXPECT_FALSE(bare.isNewUser);
    EXPECT_FALSE(bare.devOtp.has_value());
    // A number in quotes is refused, not converted, even though its text equals the default.
    EXPECT_THROW(OtpChallenge::fromJson(json(R"({"expires_in":"120"})")), AuthRecordError);
}

// A lifetime is a whole number an int holds; anything else is a malformed answer, never a
// number bent by a cast.
TEST(AuthRecords, LifetimesOutsideAnIntAreRefused)
{
    // The rows sit on the edges of a 32-bit int: 2147483647 is kept and 2147483648 is refused. The
    // sign is not judged here, so -5 passes, while 90.5 lies in range and fails for its fraction
    // alone.
    struct Case
    {
        const char *json;
        std::optional<int> expiresIn; // none: the answer is refused
    } cases[] = {
        {R"({"expires_in": 300})", 300},
        {R"({"expires_in": -5})", -5},
        {R"({"expires_in": 2147483647})", 2147483647},
        {R"({"expires_in": 2147483648})", std::nullopt},
        {R"({"expires_in": -2147483649})", std::nullopt},
        {R"({"expires_in": 1e300})", std::nullopt},
        {R"({"expires_in": -1e300})", std::nullopt},
        {R"({"expires_in": 90.5})", std::nullopt},
    };
    for (const Case &c : cases) {
        if (c.expiresIn) {
            EXPECT_EQ(OtpChallenge::fromJson(json(c.json)).expiresIn, *c.expiresIn) << c.json;
        } else {
            EXPECT_THROW(OtpChallenge::fromJson(json(c.json)), AuthRecordError) << c.json;
        }
    }
    // The session record follows the same rule for its refresh lifetime: 1e300 is a valid JSON
    // number but far beyond an int.
    EXPECT_THROW(AuthSession::fromJson(json(R"({"access_token":"a","refresh_expires_in":1e300})")),
                 AuthRecordError);
}

TEST(AuthRecords, PhoneNormalisation)
{
    // Spaces and hyphens are dropped and a missing leading zero is added, so 9123456789 becomes
    // 09123456789, while a number typed with its zero does not get a second one.
    for (const char *typed : {"9123456789", "0912 345 6789", "0912-345-6789", " 912 345-6789 "})
        EXPECT_EQ(normalizePhone(QString::fromLatin1(typed)), "09123456789") << typed;
}

TEST(AuthRecords, UserReading)
{
    // Empty first and last names are filled from the full name, which is trimmed and split at its
    // first space: "Ali" and then the whole rest, "Reza Karimi".
    const AuthUser named = AuthUser::fromJson(json(
        R"({"id":"u1","first_name":"","last_name":"","full_name":"  Ali Reza Karimi ","phone":"0912"})"));
    EXPECT_EQ(named.firstName, "Ali");
    EXPECT_EQ(named.lastName, "Reza Karimi");

    // Either calendar's date is enough to fill the other. The Jalali text may come unpadded, as
    // 1369/1/1 does, but the one derived from a Gregorian date is padded to 1369/01/01.
    const AuthUser jalaliOnly = AuthUser::fromJson(json(R"({"birth_date_jalali":"1369/1/1"})"));
    ASSERT_TRUE(jalaliOnly.birthDate.has_value());
    EXPECT_EQ(*jalaliOnly.birthDate, QDate(1990, 3, 21));

    const AuthUser gregorianOnly = AuthUser::fromJson(json(R"({"birth_date":"1990-03-21"})"));
    EXPECT_EQ(gregorianOnly.birthDateJalali, QStringLiteral("1369/01/01"));

    // Birth dates use the client's own calendar arithmetic, also where Qt's Jalali calendar
    // spaces leap years differently (before 1898 and after 2058), and only real days count.
    const struct
    {
        const char *jalali;
        // None marks a text that names no real day: there is no month 13, and the seventh Jalali
        // month has 30 days. Day 30 of month 12 exists only in a leap year, so the first two rows
        // pin down the leap rule itself.
        std::optional<QDate> gregorian;
    } jalaliCases[] = {
        {"1276/12/30", QDate(1898, 3, 20)},
        {"1436/12/30", QDate(2058, 3, 20)},
        {"1369/13/01", std::nullopt},
        {"1369/07/31", std::nullopt},
    };
    for (const auto &c : jalaliCases) {
        const QJsonObject json{
            {QStringLiteral("birth_date_jalali"), QString::fromLatin1(c.jalali)}};
        EXPECT_EQ(AuthUser::fromJson(json).birthDate, c.gregorian) << c.jalali;
        // A refused text has no date to convert back. The others make the return trip, so
        // 2058-03-20 must give 1436/12/30 again and the two directions cannot drift apart.
        if (!c.gregorian)
            continue;
        const QJsonObject back{{QStringLiteral("birth_date"), c.gregorian->toString(Qt::ISODate)}};
        EXPECT_EQ(AuthUser::fromJson(back).birthDateJalali, QString::fromLatin1(c.jalali));
    }

    // With no name at all the phone number serves as the display name, and the profile still gets
    // a job title although the answer holds none.
    const AuthUser nameless = AuthUser::fromJson(json(R"({"phone":"09120000000","bio":"b"})"));
    const UserProfile profile = nameless.toUserProfile(TranslationService());
    EXPECT_EQ(profile.displayName, "09120000000");
    EXPECT_EQ(profile.bio, "b");
    EXPECT_FALSE(profile.jobTitle.isEmpty());

    // Wrong JSON types are refused instead of converted: a phone must be a string and the
    // completion flag a boolean.
    EXPECT_THROW(AuthUser::fromJson(json(R"({"phone":9120000000})")), AuthRecordError);
    EXPECT_THROW(AuthUser::fromJson(json(R"({"profile_complete":"yes"})")), AuthRecordError);
}

TEST(AuthRecords, WrittenUserReadsBackTheSame)
{
    const AuthUser user = AuthUser::fromJson(json(
        R"({"id":"u1","phone":"0912","first_name":"Sara","last_name":"A","username_handle":"sara",
            "email":"s@x.io","job_title":"Designer","about_me":"Hi","birth_date":"1990-03-21",
            "gender":"female","profile_complete":true})"));
    // Comparing whole records catches a key that is written under one name and read under another,
    // because that field would come back as its default.
    EXPECT_EQ(AuthUser::fromJson(user.toJson()), user);
}

TEST(AuthRecords, SessionWithoutUserStillCarriesTokens)
{
    const AuthSession session =
        AuthSession::fromJson(json(R"({"access_token":"a","refresh_token":"r"})"));
    // A missing user is not an error here. It leaves a user with an empty id, so code that needs a
    // user has to look at the id.
    EXPECT_EQ(session.accessToken, "a");
    EXPECT_TRUE(session.user.id.isEmpty());
    EXPECT_THROW(AuthSession::fromJson(json(R"({"access_token":"a","access_expires_in":"soon"})")),
                 AuthRecordError);
}

TEST(AuthRecords, ProfileUpdateBody)
{
    // A field that is not set adds no key, while one that is set is trimmed first. What a blank
    // then means depends on the field: blank names are left out, but a blank e-mail, bio or gender
    // is sent as an empty string.
    struct Case
    {
        const char *name;
        ProfileUpdate update;
        const char *body;
    };
    const Case cases[] = {
        {"names trimmed",
         {.firstName = " Sara ", .lastName = "Ahmadi", .username = "sara_a"},
         R"({"first_name":"Sara","last_name":"Ahmadi","username_handle":"sara_a"})"},
        {"blank names left out, a cleared e-mail and bio sent empty",
         {.firstName = "  ", .lastName = "", .email = " ", .bio = ""},
         R"({"email":"","about_me":""})"},
        {"bio and gender sent even empty",
         {.bio = "  hi ", .gender = ""},
         R"({"about_me":"hi","gender":""})"},
        {"birth date padded",
         {.email = " a@b.io ", .birthDate = QDate(987, 3, 9)},
         R"({"email":"a@b.io","birth_date":"0987-03-09"})"},
        {"nothing given", {}, "{}"},
    };
    // The whole objects are compared, so a key that should have been left out fails the case just
    // as a wrong value does.
    for (const Case &c : cases)
        EXPECT_EQ(c.update.toJson(), json(c.body)) << c.name;
}

// The stand-in backend, the real client and a session store over in-memory protected storage.
class SignInTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        // The client and the connectivity dereferenced below come from the base fixture, so its
        // set-up runs first.
        NetworkTest::SetUp();
        repository = std::make_unique<DioAuthRepository>(*client, storage, cache, *connectivity,
                                                         translations);
    }

    // Requests that need the signed-in user carry the token of the session store.
    void bindClientToStorage()
    {
        AuthActions actions;
        actions.readAccessToken = [this] { return storage.getAccessToken(); };
        actions.readRefreshToken = [this] { return storage.getRefreshToken(); };
        actions.saveTokens = [this](QString access, std::optional<QString> refresh) {
            return storage.saveTokens(access, refresh);
        };
        // Expiry has no effect in tests that use this helper; the test about expired sessions
        // binds its own callbacks.
        actions.onSessionExpired = [] {};
        client->configureAuth(actions);
    }

    // Members are built in the order they are declared and destroyed in reverse, so the temporary
    // home exists before the storage and the cache and outlasts both.
    TempHome home;
    // Kept as a member besides being handed to the storage, so that tests can look at the raw
    // stored values and open a second service over the same ones.
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    SecureStorageService storage{store, NetworkTest::logger};
    LocalCacheService cache{NetworkTest::logger, &storage};
    // These tests read the whole process's log (requests included), so the view models write
    // where the rest of the process writes.
    AppLogger &logger = *NetworkTest::logger;
    // Declared last because it refers to the storage and the cache above; it is destroyed before
    // them.
    std::unique_ptr<DioAuthRepository> repository;
};

TEST_F(SignInTest, SignInThenConcurrent401sShareOneRefresh)
{
    AuthViewModel viewModel(*repository, storage, logger, false);
    // Bound as the root view binds it, with a slow read of the refresh token so that the
    // three 401s surely meet one refresh in flight.
    AuthActions actions;
    actions.readAccessToken = [this] { return storage.getAccessToken(); };
    actions.readRefreshToken = [this]() -> QCoro::Task<std::optional<QString>> {
        // The 150 ms pause holds the refresh open. Without it the first refresh could finish
        // before the other calls received their 401, and a single refresh would then prove nothing
        // about sharing.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(150);
        co_await timer;
        co_return co_await storage.getRefreshToken();
    };
    actions.saveTokens = [this](QString access, std::optional<QString> refresh) {
        return storage.saveTokens(access, refresh);
    };
    int expired = 0;
    actions.onSessionExpired = [&] {
        ++expired;
        // The task returned by signOut is not awaited, so clearing may still be running when this
        // callback returns. That is why the end of this test waits for the state instead of
        // checking it at once.
        viewModel.signOut(true);
    };
    client->configureAuth(actions);

    viewModel.setPhone(QStringLiteral("912 000 0000"));
    ASSERT_TRUE(runTask(viewModel.requestOtp()));
    EXPECT_EQ(viewModel.step(), AuthFlowStepModel::otp);
    EXPECT_EQ(viewModel.devCode(), QString::fromLatin1(dev::DevServer::kDemoCode));
    // The code is typed in Persian digits, yet the request body checked below must hold the
    // Latin-1 text of kDemoCode, so the digits are converted before they are sent.
    ASSERT_TRUE(runTask(viewModel.verifyOtp(QStringLiteral("۱۲۳۴۵۶"))));
    EXPECT_TRUE(viewModel.isAuthenticated());
    // Read from protected storage itself: the store's own reads are what the interceptor uses.
    const QString refresh = store->values().value(QString::fromLatin1(SessionKeys::kRefreshToken));
    ASSERT_FALSE(refresh.isEmpty());
    ASSERT_TRUE(storage.cachedUser().has_value());

    const auto verify = server.requests().last();
    // There is no session yet when a code is verified, so this request must go out without a
    // bearer token.
    EXPECT_FALSE(verify.hasAuthorization);
    const QJsonObject sent = QJsonDocument::fromJson(verify.body).object();
    EXPECT_EQ(sent[QLatin1String("otp_code")].toString(),
              QString::fromLatin1(dev::DevServer::kDemoCode));
    EXPECT_EQ(sent[QLatin1String("device")].toObject()[QLatin1String("platform")].toString(),
              "windows");
    EXPECT_FALSE(
        sent[QLatin1String("device")].toObject()[QLatin1String("id")].toString().isEmpty());

    // The access token expires on the server's side.
    runTask(storage.saveTokens(QStringLiteral("expired-access")));
    // Signing in has already made requests. Starting the counts again makes those below describe
    // only the three calls and their refresh. The refresh token from the sign-in is still stored,
    // since only the access token was replaced.
    server.resetCounters();
    std::vector<QCoro::Task<ApiResponse>> calls;
    // Each call starts as its task is created, so all three are under way before the first is
    // awaited. Creating and awaiting them one at a time would let the first call refresh the token
    // for the others.
    for (int i = 0; i < 3; ++i)
        calls.push_back(client->get(QStringLiteral("auth/profile/")));
    for (auto &call : calls)
        EXPECT_EQ(runTask(std::move(call)).status, 200);
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 1);
    const QString fresh = store->values().value(QString::fromLatin1(SessionKeys::kAccessToken));
    // Only profile requests that carry the renewed token count. Three of them mean that each call
    // was sent once more after the shared refresh, and none was repeated twice.
    int repeats = 0;
    for (const auto &request : server.requests())
        repeats +=
            request.path == QLatin1String("auth/profile/") && request.bearerToken == fresh ? 1 : 0;
    EXPECT_EQ(repeats, 3);

    // Now the server refuses the refresh: the session ends, and stays ended.
    runTask(storage.saveTokens(QStringLiteral("expired-again")));
    server.script(QStringLiteral("auth/mobile/refresh/"),
                  {.status = 401, .body = R"({"detail":"expired"})"});
    // The caller sees the 401 of a refused refresh as an ordinary failure of its own call, while
    // the sign-out runs separately.
    EXPECT_EQ(expectFailure(client->get(QStringLiteral("auth/profile/"))).status(), 401);
    ASSERT_TRUE(
        waitUntil([&] { return !viewModel.isAuthenticated() && !storage.hasSessionFlag(); }));
    // The expiry callback must come once for the ended session, although it signs the user out
    // itself.
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(store->values().contains(QString::fromLatin1(SessionKeys::kAccessToken)));
    // Neither the refresh token nor the renewed access token may appear in any line logged since
    // the start of the test.
    for (const QString &secret : {refresh, fresh})
        EXPECT_FALSE(log->contains(secret));
}

TEST_F(SignInTest, SigningInAsAnotherUserEmptiesTheirCacheFirst)
{
    // The cache is filled under another user's id and the assertion confirms that it holds
    // something; otherwise the final check would also pass on a cache that had been empty all
    // along.
    cache.claimForUser(QStringLiteral("previous-user"));
    cache.saveResource(QStringLiteral("profile"), {{"name", "someone else"}});
    ASSERT_FALSE(cache.loadResource(QStringLiteral("profile")).isEmpty());

    AuthViewModel viewModel(*repository, storage, logger, false);
    viewModel.setPhone(QString::fromLatin1(dev::DevServer::kDemoPhone));
    ASSERT_TRUE(runTask(viewModel.requestOtp()));
    ASSERT_TRUE(runTask(viewModel.verifyOtp(QString::fromLatin1(dev::DevServer::kDemoCode))));
    EXPECT_TRUE(cache.loadResource(QStringLiteral("profile")).isEmpty());
}

TEST_F(SignInTest, AnswerWithoutAccessTokenIsAFailedSignIn)
{
    // The status is 200 and both the user and the refresh token are there, so only the missing
    // access token can make this sign-in fail.
    server.script(QStringLiteral("auth/mobile/verify-otp/"),
                  {.status = 200, .body = R"({"refresh_token":"r","user":{"id":"u"}})"});
    // The exception is caught by hand because its message is checked too; the line after the call
    // is reached only if nothing was thrown.
    try {
        runTask(repository->verifyOtp(QStringLiteral("c"), QStringLiteral("123456"),
                                      QStringLiteral("09120000000")));
        ADD_FAILURE() << "verification succeeded";
    } catch (const ApiException &error) {
        EXPECT_EQ(error.message(), tr("common.unknown_error"));
    }
    // Nothing is kept from the incomplete answer, not even the refresh token and the user that did
    // arrive.
    EXPECT_FALSE(runTask(storage.getRefreshToken()).has_value());
    EXPECT_FALSE(storage.cachedUser().has_value());
}

TEST_F(SignInTest, WrongCodeShowsTheServerMessageAndStoresNothing)
{
    const OtpChallenge challenge =
        runTask(repository->requestOtp(QString::fromLatin1(dev::DevServer::kDemoPhone)));
    try {
        runTask(repository->verifyOtp(challenge.challengeId, QStringLiteral("000000"),
                                      QString::fromLatin1(dev::DevServer::kDemoPhone)));
        ADD_FAILURE() << "verification succeeded";
    } catch (const ApiException &error) {
        // The refusal carries the server's own text to the user, not the general message used when
        // an answer cannot be understood.
        EXPECT_EQ(error.message(), QStringLiteral("کد تأیید نادرست است."));
    }
    EXPECT_FALSE(runTask(storage.getAccessToken()).has_value());
}

// A verification reply whose connection closed before its announced end once counted as a
// success, and the part that had arrived signed the user in.
TEST_F(SignInTest, AVerificationReplyCutOffSignsNobodyIn)
{
    // The JSON is complete in itself, so parsing alone would accept it. Only the announced length
    // of 1000 bytes, more than is sent, shows that the reply was cut off.
    const QByteArray session =
        R"({"access_token":"cut-access","refresh_token":"cut-refresh","user":{"id":"u"}})";
    RawHttpServer raw(RawHttpServer::replyThenClose(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n" +
        session));
    // This client talks to the raw server, but its repository writes to the fixture's storage, so
    // a session stored by mistake would show up in the checks below.
    ApiClient cutClient(apiBaseUrlFor(raw.baseAddress()), gate, *connectivity, translations,
                        NetworkTest::logger);
    DioAuthRepository cutRepository(cutClient, storage, cache, *connectivity, translations);
    EXPECT_THROW(runTask(cutRepository.verifyOtp(QStringLiteral("c"), QStringLiteral("123456"),
                                                 QString::fromLatin1(dev::DevServer::kDemoPhone))),
                 ApiException);
    // One request means that the broken reply did not lead to the code being sent a second time.
    EXPECT_EQ(raw.requestsSeen(), 1);
    EXPECT_FALSE(runTask(storage.getAccessToken()).has_value());
    EXPECT_FALSE(storage.hasSessionFlag());
}

TEST_F(SignInTest, LogoutTellsTheServerOnlyWithARefreshTokenAndAlwaysClears)
{
    // No token is stored yet, so there is nothing the server could revoke and no request is made.
    runTask(repository->logout());
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/logout/")), 0);

    const auto [access, refresh] = signInDemo();
    runTask(storage.saveTokens(access, refresh));
    runTask(storage.saveCachedUser(QJsonObject{{QStringLiteral("id"), QStringLiteral("u")}}));
    // The device id is read beforehand because it has to survive the logout: it belongs to the
    // installation and not to the session.
    const QString device = runTask(storage.getDeviceId());
    // The server fails on purpose. The logout must still finish without throwing, and the local
    // session must be gone all the same.
    server.script(QStringLiteral("auth/mobile/logout/"), {.status = 500, .body = "{}"});
    runTask(repository->logout());
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/logout/")), 1);
    EXPECT_FALSE(runTask(storage.getAccessToken()).has_value());
    EXPECT_FALSE(storage.cachedUser().has_value());
    EXPECT_EQ(runTask(storage.getDeviceId()), device);
}

// A client that quits while the logout request is on its way must not start signed in again.
TEST_F(SignInTest, LogoutEndsTheLocalSessionBeforeTheServerAnswers)
{
    const auto [access, refresh] = signInDemo();
    runTask(storage.saveTokens(access, refresh));
    server.script(QStringLiteral("auth/mobile/logout/"),
                  {.status = 200, .body = "{}", .delayMs = 3000});
    // The logout is started but not finished. Waiting for the call count runs the event loop until
    // the request has reached the server, whose answer is still about three seconds away.
    auto pending = repository->logout();
    ASSERT_TRUE(
        waitUntil([&] { return server.callCount(QStringLiteral("auth/mobile/logout/")) == 1; }));

    // What a fresh start would read: the flag in the local state and the protected store.
    SecureStorageService restarted(store, NetworkTest::logger);
    EXPECT_FALSE(restarted.hasSessionFlag());
    EXPECT_FALSE(runTask(restarted.hasAuthenticatedSession()));
    EXPECT_FALSE(runTask(restarted.getRefreshToken()).has_value());
    // The held task is finished before the fixture's client and storage are destroyed.
    runTask(std::move(pending));
    const QJsonObject sent = QJsonDocument::fromJson(server.requests().last().body).object();
    // The request still carries the refresh token although the store was already empty, so logout
    // has to read the token before it clears the session.
    EXPECT_EQ(sent.value(QStringLiteral("refresh_token")).toString(), refresh);
}

// Protected storage whose removals finish a moment later, as the platform's do.
class SlowRemovalStore : public MemoryProtectedStore
{
public:
    QCoro::Task<bool> remove(QString key) override
    {
        // The pause suspends logout in the middle of its clearing, which gives the test a moment
        // to destroy the repository. The key is taken by value, so the coroutine owns it across
        // the pause.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return co_await MemoryProtectedStore::remove(key);
    }
};

// A window closed while its sign-out runs: the session is still cleared, and nothing of the
// gone repository is touched when protected storage answers.
TEST_F(SignInTest, LogoutOutlivesItsRepository)
{
    SecureStorageService slowStorage(std::make_shared<SlowRemovalStore>(), NetworkTest::logger);
    const auto [access, refresh] = signInDemo();
    runTask(slowStorage.saveTokens(access, refresh));
    auto closing = std::make_unique<DioAuthRepository>(*client, slowStorage, cache, *connectivity,
                                                       translations);
    QCoro::Task<> pending = closing->logout();
    // At this point logout is waiting for protected storage, and the object whose method is
    // running goes away. What is left of the coroutine may use only what it holds itself.
    closing.reset();
    runTask(std::move(pending));
    EXPECT_FALSE(runTask(slowStorage.getRefreshToken()).has_value());
    // The server is told after the local clearing, and by then the repository is gone, so no
    // request is sent.
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/logout/")), 0);
}

// A window closed while one of its sign-in requests is out: the late answer, success or
// refusal, reaches nothing of the gone repository and writes no session or user; the caller
// hears that the repository went.
TEST_F(SignInTest, AnswersAfterTheWindowClosedWriteNothing)
{
    const QByteArray session =
        R"({"access_token":"late-access","refresh_token":"late-refresh","user":{"id":"u"}})";
    struct Case
    {
        const char *name;
        QString path;
        dev::ScriptedReply reply;
        // The coroutine holds only a reference to the repository, which is destroyed while it
        // waits, so nothing in it may use the reference after the await.
        std::function<QCoro::Task<>(DioAuthRepository &)> call;
    };
    const Case cases[] = {
        {"a refused code request",
         QStringLiteral("auth/request-otp/"),
         {.status = 500, .body = "{}", .delayMs = 200},
         [](DioAuthRepository &r) -> QCoro::Task<> {
             co_await r.requestOtp(QString::fromLatin1(dev::DevServer::kDemoPhone));
         }},
        {"a verified code",
         QStringLiteral("auth/mobile/verify-otp/"),
         {.status = 200, .body = session, .delayMs = 200},
         [](DioAuthRepository &r) -> QCoro::Task<> {
             co_await r.verifyOtp(QStringLiteral("c"), QStringLiteral("123456"),
                                  QString::fromLatin1(dev::DevServer::kDemoPhone));
         }},
        {"a saved profile",
         QStringLiteral("auth/profile/"),
         {.status = 200, .body = R"({"id":"u","first_name":"Late"})", .delayMs = 200},
         [](DioAuthRepository &r) -> QCoro::Task<> {
             co_await r.updateProfile(ProfileUpdate{.firstName = QStringLiteral("Late")});
         }},
    };
    for (const Case &c : cases) {
        Scribbled<DioAuthRepository> closing(*client, storage, cache, *connectivity, translations);
        server.script(c.path, c.reply);
        // The request starts here and the repository is destroyed on the next line. The 200 ms
        // delay in each scripted reply makes sure that the answer comes after that.
        QCoro::Task<> pending = c.call(*closing);
        closing.reset();
        EXPECT_THROW(runTask(std::move(pending)), ObjectGone) << c.name;
        // One call shows that the request had really gone out, so the exception comes from the
        // late answer and not from a call that never started. The cases use different paths, so
        // their counts do not mix.
        EXPECT_EQ(server.callCount(c.path), 1) << c.name;
        EXPECT_FALSE(runTask(storage.getAccessToken()).has_value()) << c.name;
        EXPECT_FALSE(storage.cachedUser().has_value()) << c.name;
    }
}

TEST_F(SignInTest, NewUserCompletesTheProfileAndTheCachedUserFollows)
{
    // Saving the profile needs the signed-in user's token, which the client can find only through
    // these callbacks; the request checked below must carry it.
    bindClientToStorage();
    QStringList calls;
    // Both callbacks write to one list, so the test sees their order as well as their number.
    AuthViewModel viewModel(
        *repository, storage, logger, false,
        {.updateCurrentUser = [&](const UserProfile &user) { calls << "user:" + user.firstName; },
         .loadInitialData = [&] { calls << QStringLiteral("load"); }});
    const QString phone = QStringLiteral("09121234567");
    viewModel.setPhone(phone);
    ASSERT_TRUE(runTask(viewModel.requestOtp()));
    // False does not mean that the code was refused. The user is not signed in until the profile
    // is complete, and the step below tells the two outcomes apart.
    EXPECT_FALSE(runTask(viewModel.verifyOtp(QString::fromLatin1(dev::DevServer::kDemoCode))));
    ASSERT_EQ(viewModel.step(), AuthFlowStepModel::completeProfile);
    // Forgets whatever the verification reported, so the list checked later belongs to the profile
    // completion alone.
    calls.clear();

    // The server refuses the user name: its text is the error, the step stays.
    server.script(QStringLiteral("auth/profile/"),
                  {.status = 400, .body = R"({"error":"Exception: username taken"})"});
    EXPECT_FALSE(runTask(viewModel.completeProfile(QStringLiteral("Sara"), QStringLiteral("Ahmadi"),
                                                   QStringLiteral("sara_a"))));
    // The "Exception: " in front of the server's text is removed before the user sees it.
    EXPECT_EQ(viewModel.error(), "username taken");
    EXPECT_FALSE(viewModel.isLoading());
    EXPECT_FALSE(viewModel.isAuthenticated());
    EXPECT_TRUE(calls.isEmpty());

    // The scripted refusal served one request, so this attempt reaches the server's normal answer.
    // It must also clear the error left by the first attempt.
    ASSERT_TRUE(runTask(viewModel.completeProfile(
        QStringLiteral(" Sara "), QStringLiteral("Ahmadi "), QStringLiteral("sara_a"))));
    EXPECT_TRUE(viewModel.isAuthenticated());
    EXPECT_FALSE(viewModel.isLoading());
    EXPECT_TRUE(viewModel.error().isEmpty());
    // The new user is handed over before the initial data is loaded, so the loading already finds
    // the right person.
    EXPECT_EQ(calls, QStringList({QStringLiteral("user:Sara"), QStringLiteral("load")}));

    const auto patch = server.requests().last();
    EXPECT_EQ(patch.method, "PATCH");
    EXPECT_TRUE(patch.hasAuthorization);
    // The names were typed with spaces around them and must be sent trimmed, with no keys for the
    // fields that were not given.
    EXPECT_EQ(QJsonDocument::fromJson(patch.body).object(),
              json(R"({"first_name":"Sara","last_name":"Ahmadi","username_handle":"sara_a"})"));
    const std::optional<QJsonObject> cached = storage.cachedUser();
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ((*cached)[QLatin1String("first_name")].toString(), "Sara");
    EXPECT_EQ((*cached)[QLatin1String("username_handle")].toString(), "sara_a");
    EXPECT_TRUE((*cached)[QLatin1String("profile_complete")].toBool());

    // The phone and the names stay out of the log; the lines themselves are there.
    EXPECT_EQ(log->count(QStringLiteral("Submitting profile completion: ")), 2);
    EXPECT_EQ(log->count(QStringLiteral("Profile successfully completed for: ")), 1);
    EXPECT_TRUE(log->contains(QStringLiteral("Failed to complete profile")));
    // The phone is also looked for without its leading zero, since the number could reach a log
    // line in either form.
    for (const QString &personal : {phone, phone.mid(1), QStringLiteral("Sara"),
                                    QStringLiteral("Ahmadi"), QStringLiteral("sara_a")})
        EXPECT_FALSE(log->contains(personal)) << qPrintable(personal);
}

TEST_F(SignInTest, ProfileAnswerIsTheUserObjectOrTheBodyWithAnId)
{
    const auto [access, refresh] = signInDemo();
    runTask(storage.saveTokens(access, refresh));
    bindClientToStorage();
    // This user is the marker for the refused answers: it must still be in the cache after an
    // update that fails.
    const QJsonObject known = json(R"({"id":"u0","first_name":"Known"})");
    struct Case
    {
        const char *body;
        // The first name of the answered user; nullptr when the update must fail.
        const char *firstName;
    };
    const Case cases[] = {
        {R"({"user":{"id":"u1","first_name":"Nested"}})", "Nested"},
        {R"({"id":"u1","first_name":"Flat"})", "Flat"},
        // Neither a user nor an id: the account must keep the user it has.
        {R"({"first_name":"No id"})", nullptr},
        {R"({"user":{"first_name":"No id"}})", nullptr},
        {R"({"user":{"id":"","first_name":"Empty id"}})", nullptr},
    };
    for (const Case &c : cases) {
        // Each case starts from the known user again, so a name cached by an earlier row cannot
        // satisfy a later one.
        runTask(storage.saveCachedUser(known));
        server.script(QStringLiteral("auth/profile/"), {.status = 200, .body = c.body});
        if (!c.firstName) {
            EXPECT_THROW(runTask(repository->updateProfile({.firstName = QStringLiteral("x")})),
                         ApiException)
                << c.body;
            EXPECT_EQ(storage.cachedUser(), known) << c.body;
            // A refused answer has no user to compare, so the checks below apply only to accepted
            // ones.
            continue;
        }
        // The name sent is "x" but the name expected is the one in the answer, which proves that
        // the server's version of the user is both returned and cached.
        const UserProfile user =
            runTask(repository->updateProfile({.firstName = QStringLiteral("x")}));
        EXPECT_EQ(user.firstName, QString::fromUtf8(c.firstName)) << c.body;
        EXPECT_EQ(storage.cachedUser().value()[QLatin1String("first_name")].toString(),
                  QString::fromUtf8(c.firstName))
            << c.body;
    }
}

// A repository that answers from the test, to drive the flow's edges.
struct FakeAuthRepository : AuthRepository
{
    // Counted before a failure is thrown, so a refused request is included, while one stopped by
    // the view model's own checks is not.
    int requests = 0;
    QString lastPhone;
    QString lastCode;
    OtpChallenge challenge;
    UserProfile user;
    // While set, it makes the code request, the verification and the profile update throw this
    // text; logout and reading the profile still succeed.
    std::optional<QString> failure;

    QCoro::Task<OtpChallenge> requestOtp(QString phone) override
    {
        ++requests;
        lastPhone = phone;
        // An exception thrown inside a coroutine is kept in its task and comes out where the task
        // is awaited, so the view model meets it just as it would meet a failed request.
        if (failure)
            throw ApiException(*failure);
        co_return OtpChallenge(challenge);
    }
    QCoro::Task<UserProfile> verifyOtp(QString, QString code, QString phone) override
    {
        lastCode = code;
        lastPhone = phone;
        if (failure)
            throw ApiException(*failure);
        co_return UserProfile(user);
    }
    // Runs inside logout. The fake clears no storage itself, so a test that expects an empty store
    // afterwards must do that here.
    std::function<void()> onLogout;
    QCoro::Task<> logout() override
    {
        if (onLogout)
            onLogout();
        co_return;
    }

    int updates = 0;
    // At zero the update finishes without suspending; a positive value keeps it open so that a
    // test can make a second call meanwhile.
    int updateDelayMs = 0;
    QCoro::Task<UserProfile> updateProfile(ProfileUpdate update) override
    {
        ++updates;
        if (updateDelayMs > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(updateDelayMs);
            co_await timer;
        }
        if (failure)
            throw ApiException(*failure);
        // Only the first name is taken over from the update; the other fields stay as the test set
        // them in user.
        UserProfile saved = user;
        saved.firstName = update.firstName.value_or(QString());
        co_return saved;
    }
    QCoro::Task<std::optional<UserProfile>> fetchCurrentProfile() override
    {
        co_return std::optional<UserProfile>(user);
    }
    // The flow under test does not depend on the device and avatar calls, so they simply answer
    // with empty values.
    QCoro::Task<QList<DeviceSession>> getDevices() override { co_return QList<DeviceSession>{}; }
    QCoro::Task<> removeDevice(QString) override { co_return; }
    QCoro::Task<QString> uploadAvatar(QByteArray, QString) override { co_return QString(); }
};

class AuthFlowTest : public ::testing::Test
{
protected:
    // The log facility is shared by the whole process, so printing is switched back on after each
    // test and other tests are not silenced.
    void SetUp() override { LogFacility::instance().setPrinting(false); }
    void TearDown() override { LogFacility::instance().setPrinting(true); }

    TempHome home;
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    // The storage writes to a logger of its own, so the recording logger below receives only what
    // the view models log.
    SecureStorageService storage{store, AppLogger::create()};
    FakeAuthRepository repository;
    RecordingLogger logger;
    // Declared after the repository, the storage and the logger it works with, so it is built
    // after them and destroyed before them.
    AuthViewModel viewModel{repository, storage, logger, false};
};

TEST_F(AuthFlowTest, PhoneValidation)
{
    // A number starting with 8 is stopped before the repository is asked, and the error is the
    // translation key rather than a finished text.
    viewModel.setPhone(QStringLiteral("812 345 6789"));
    EXPECT_FALSE(runTask(viewModel.requestOtp()));
    EXPECT_EQ(viewModel.error(), "auth.invalid_phone_error");
    EXPECT_EQ(repository.requests, 0);

    // The same view model is used again: a valid number is passed on in its normalised form and
    // the old error is cleared.
    viewModel.setPhone(QStringLiteral("912 345 6789"));
    EXPECT_TRUE(runTask(viewModel.requestOtp()));
    EXPECT_EQ(repository.lastPhone, "09123456789");
    EXPECT_TRUE(viewModel.error().isEmpty());
}

// The flow's log lines reach crash reports: the phone and the user's name appear only masked,
// and a failure is logged as an error with the text the user sees.
TEST_F(AuthFlowTest, LogLinesMaskThePersonAndCarryFailures)
{
    const QString phone = QStringLiteral("09123456789");
    viewModel.setPhone(phone);
    ASSERT_TRUE(runTask(viewModel.requestOtp()));
    repository.failure = QStringLiteral("Exception: code expired");
    EXPECT_FALSE(runTask(viewModel.verifyOtp(QStringLiteral("123456"))));
    ASSERT_FALSE(logger.records.isEmpty());
    EXPECT_EQ(logger.records.last().level, LogLevel::Error);
    EXPECT_EQ(logger.records.last().error, "code expired");

    repository.failure.reset();
    repository.user.displayName = QStringLiteral("Sara Ahmadi");
    // A complete profile lets the verification end signed in, which is the path that logs the
    // person's name.
    repository.user.isProfileComplete = true;
    ASSERT_TRUE(runTask(viewModel.verifyOtp(QStringLiteral("123456"))));
    const QString logged = logger.allText();
    // Requiring the masked number shows that the phone was logged at all; without this the next
    // check would also pass on a log that never mentioned it.
    EXPECT_TRUE(logged.contains(LogRedaction::maskPhone(phone)));
    EXPECT_FALSE(logged.contains(phone));
    EXPECT_FALSE(logged.contains(QStringLiteral("Ahmadi")));
}

TEST_F(AuthFlowTest, CountdownAndResend)
{
    // A lifetime of zero cannot be counted down, so both the resend wait and the code's lifetime
    // fall back to 60 seconds.
    repository.challenge.expiresIn = 0;
    repository.challenge.devOtp = QStringLiteral("654321");
    viewModel.setPhone(QStringLiteral("09123456789"));
    ASSERT_TRUE(runTask(viewModel.requestOtp()));
    EXPECT_EQ(viewModel.resendCountdown(), 60);
    EXPECT_EQ(viewModel.otpExpiresIn(), 60);
    EXPECT_EQ(viewModel.otpCode(), "654321");
    // Sending again is refused while the countdown runs, and the unchanged request count shows
    // that the refusal came before the repository was asked.
    EXPECT_FALSE(runTask(viewModel.resendOtp()));
    EXPECT_EQ(repository.requests, 1);

    repository.challenge.expiresIn = 2;
    // Restarts the countdown at two seconds so that the test need not wait the full minute; the
    // limit of four seconds below leaves room for late timer ticks.
    viewModel.startResendCountdown(2);
    ASSERT_TRUE(waitUntil([&] { return viewModel.resendCountdown() == 0; }, 4s));
    EXPECT_TRUE(runTask(viewModel.resendOtp()));
    EXPECT_EQ(repository.requests, 2);
    // A positive lifetime from the new challenge is used as it is, so the wait starts again at 2
    // and not at 60.
    EXPECT_EQ(viewModel.resendCountdown(), 2);
}

TEST_F(AuthFlowTest, CodeValidationAndProfileCompletion)
{
    viewModel.setPhone(QStringLiteral("09123456789"));
    repository.challenge.isNewUser = true;
    ASSERT_TRUE(runTask(viewModel.requestOtp()));

    // Five digits are one too few, and the error is a translation key here as well.
    EXPECT_FALSE(runTask(viewModel.verifyOtp(QStringLiteral("12345"))));
    EXPECT_EQ(viewModel.error(), "auth.invalid_otp_error");

    // The returned user counts as complete although the challenge said the user is new. The two
    // disagree on purpose, to show that the challenge decides the next step.
    repository.user.isProfileComplete = true;
    repository.user.phone = QStringLiteral("09120000001");
    // The code mixes Arabic digits (the first three) with Persian ones and has spaces around it;
    // the repository must receive plain 123456.
    EXPECT_FALSE(runTask(viewModel.verifyOtp(QStringLiteral(" ١٢٣۴۵۶ "))));
    EXPECT_EQ(repository.lastCode, "123456");
    EXPECT_EQ(viewModel.step(), AuthFlowStepModel::completeProfile)
        << "a new user completes the profile first";
    // The phone in the returned user replaces the one that was typed.
    EXPECT_EQ(viewModel.phone(), "09120000001");
    EXPECT_FALSE(viewModel.isAuthenticated());
}

TEST_F(AuthFlowTest, ProfileValuesAreCheckedInOrderBeforeAnyRequest)
{
    struct Case
    {
        // The second row lacks both the last name and the user name but reports only the last
        // name, which fixes the order of the checks. In the third, a space and a tab count as
        // blank.
        const char *first, *last, *user, *error;
    };
    const Case cases[] = {
        {"   ", "Ahmadi", "sara", "auth.first_name_required"},
        {"Sara", "", "", "auth.last_name_required"},
        {"Sara", "Ahmadi", " \t", "auth.username_required"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(runTask(viewModel.submitProfile(
            QString::fromUtf8(c.first), QString::fromUtf8(c.last), QString::fromUtf8(c.user))));
        EXPECT_EQ(viewModel.error(), QString::fromUtf8(c.error));
        EXPECT_FALSE(viewModel.isLoading());
    }
    // All three were refused locally, so the repository saw no update.
    EXPECT_EQ(repository.updates, 0);
}

TEST_F(AuthFlowTest, ProfileSubmissionWhileOneRunsIsRefused)
{
    repository.updateDelayMs = 100;
    // The task is kept and not awaited: it has run as far as the fake's 100 ms timer, so the view
    // model is still loading when the second submission arrives.
    auto first = viewModel.submitProfile(QStringLiteral("Sara"), QStringLiteral("Ahmadi"),
                                         QStringLiteral("sara"));
    ASSERT_TRUE(viewModel.isLoading());
    EXPECT_FALSE(runTask(viewModel.submitProfile(QStringLiteral("Sara"), QStringLiteral("Ahmadi"),
                                                 QStringLiteral("sara"))));
    // The refused second submission must not disturb the first, which still finishes and signs the
    // user in.
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_EQ(repository.updates, 1);
    EXPECT_TRUE(viewModel.isAuthenticated());
}

TEST_F(AuthFlowTest, FailuresStoreTheirTextWithoutThePrefixAndStopLoading)
{
    repository.failure = QStringLiteral("Exception: SMS gateway down");
    viewModel.setPhone(QStringLiteral("09123456789"));
    EXPECT_FALSE(runTask(viewModel.requestOtp()));
    EXPECT_EQ(viewModel.error(), "SMS gateway down");
    EXPECT_FALSE(viewModel.isLoading());
    // A failed code request leaves the user at the phone step, from which it can be tried again.
    EXPECT_EQ(viewModel.step(), AuthFlowStepModel::phone);

    // Spaces before the prefix, after it and at the end are removed too, leaving just "username
    // taken".
    repository.failure = QStringLiteral("  Exception:  username taken ");
    EXPECT_FALSE(runTask(viewModel.submitProfile(QStringLiteral("Sara"), QStringLiteral("Ahmadi"),
                                                 QStringLiteral("sara"))));
    EXPECT_EQ(viewModel.error(), "username taken");
    EXPECT_FALSE(viewModel.isLoading());
    EXPECT_FALSE(viewModel.isAuthenticated());
}

TEST_F(AuthFlowTest, LocalSignOutClearsTheSessionAndKeepsTheDevice)
{
    // Read before anything is stored or cleared, as the reference for the last check: signing out
    // must not give the device a new identity.
    const QString device = runTask(storage.getDeviceId());
    runTask(storage.saveTokens(QStringLiteral("a"), QStringLiteral("r")));
    runTask(storage.saveCachedUser(QJsonObject{{QStringLiteral("id"), QStringLiteral("u")}}));
    runTask(
        storage.saveCachedWorkspaces({QJsonObject{{QStringLiteral("id"), QStringLiteral("w")}}}));
    runTask(storage.setLastActiveWorkspaceId(QStringLiteral("w")));
    int stops = 0;
    // The view model starts out signed in, so the test can begin with the sign-out without going
    // through the code steps.
    AuthViewModel signedIn(repository, storage, logger, true, {.stopHeartbeat = [&] { ++stops; }});
    runTask(signedIn.signOut(true));
    // Signing out twice must do no harm. The second call runs its steps again, so the heartbeat is
    // told to stop twice and the callback has to tolerate that.
    runTask(signedIn.signOut(true));
    EXPECT_FALSE(signedIn.isAuthenticated());
    EXPECT_EQ(signedIn.step(), AuthFlowStepModel::phone);
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(runTask(storage.getAccessToken()).has_value());
    EXPECT_FALSE(storage.cachedUser().has_value());
    EXPECT_FALSE(storage.peekCachedWorkspaces().has_value());
    EXPECT_FALSE(storage.lastActiveWorkspaceId().has_value());
    EXPECT_EQ(runTask(storage.getDeviceId()), device);
}

// One sequence for every way out: the live session ends (sockets, requests, per-user state)
// while its token is still stored, then the session store is cleared (through the server's
// logout or locally), and only then are the user's files removed.
TEST_F(AuthFlowTest, SignOutEndsTheSessionBeforeItsSecretsAndRemovesFilesLast)
{
    for (const bool localOnly : {true, false}) {
        runTask(storage.saveTokens(QStringLiteral("a"), QStringLiteral("r")));
        QStringList steps;
        // Asks the store at the moment a step runs, so each recorded entry also tells whether the
        // token was still there.
        const auto tokenStored = [&] { return runTask(storage.getAccessToken()).has_value(); };
        // Clears the store as a real logout would. On the local way out this is not called, so
        // "files" without a stored token proves that the view model cleared the session itself.
        repository.onLogout = [&] {
            steps << QStringLiteral("logout");
            runTask(storage.clearAll());
        };
        AuthViewModel signedIn(
            repository, storage, logger, true,
            {.endSession = [&] { steps << (tokenStored() ? "end (token stored)" : "end late"); },
             .removeUserData = [&]() -> QCoro::Task<> {
                 steps << (tokenStored() ? "files (token stored)" : "files");
                 co_return;
             }});
        runTask(signedIn.signOut(localOnly));
        // The two ways differ only in the logout step: the session ends first and the files go
        // last in both.
        const QStringList expected = localOnly
                                         ? QStringList{"end (token stored)", "files"}
                                         : QStringList{"end (token stored)", "logout", "files"};
        EXPECT_EQ(steps, expected) << localOnly;
        EXPECT_FALSE(signedIn.isAuthenticated());
    }
    // The callback refers to variables of the loop body that no longer exist, so it is removed
    // before anything could call logout again.
    repository.onLogout = nullptr;
}

} // namespace

namespace {

// Back online: a signed-in flow reads the user again and hands it to the shell; a signed-out
// one sends nothing, and a failure is only logged.
TEST_F(AuthFlowTest, ProfileResyncAfterReconnect)
{
    QStringList handed;
    // A separate fake is used, so the user prepared here does not touch the one behind the
    // fixture's own view model.
    FakeAuthRepository fake;
    fake.user.id = QStringLiteral("u1");
    fake.user.displayName = QStringLiteral("Sara Ahmadi");
    AuthViewModel signedIn(fake, storage, logger, true,
                           {.updateCurrentUser = [&](const UserProfile &u) { handed << u.id; }});
    runTask(signedIn.resyncProfile());
    EXPECT_EQ(handed, QStringList({"u1"}));
    EXPECT_TRUE(logger.allText().contains("Network connection restored: syncing user profile..."));
    EXPECT_TRUE(logger.allText().contains("Successfully updated user profile from server: "));
    // The success line refers to the user, but the family name must not appear in it.
    EXPECT_FALSE(logger.allText().contains("Ahmadi"));

    // Emptied so that an entry in the list can only come from the signed-out view model below.
    handed.clear();
    // It shares the fake that would readily answer with a user, so an empty list means that the
    // signed-out flow handed nothing over, not that there was nothing to hand over.
    AuthViewModel signedOut(fake, storage, logger, false,
                            {.updateCurrentUser = [&](const UserProfile &u) { handed << u.id; }});
    runTask(signedOut.resyncProfile());
    EXPECT_TRUE(handed.isEmpty());
}

} // namespace
