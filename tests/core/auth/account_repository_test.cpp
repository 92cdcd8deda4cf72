/*
 * Exercises the account side of the repository, meaning profile, devices and avatar, through the
 * real client against a scripted local server. The fixture signs in the demo account and stores
 * its tokens before a test starts, because a profile fetch without a token sends nothing. Tests
 * script an answer, run the call to its end, then compare the result with the cached user, the
 * connectivity state and the requests the server saw. The device record's JSON reading is tested
 * on its own, without a server.
 */
#include "core/network_fixture.h"

#include "core/auth/auth_repository.h"
#include "core/network/api_exception.h"
#include "core/records/record_read_hooks.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"
#include "support/json_text.h"
#include "support/temp_home.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

TEST(DeviceSessionRecord, ReadsDefaultsAndOnlyUsableDates)
{
    // An empty object is valid input: the two type fields get defaults, while the optional texts
    // stay without a value.
    const DeviceSession bare = DeviceSession::fromJson({});
    EXPECT_EQ(bare.authType, "mobile_token");
    EXPECT_EQ(bare.deviceType, "desktop");
    EXPECT_FALSE(bare.platform.has_value());
    EXPECT_FALSE(bare.appVersion.has_value());
    EXPECT_FALSE(bare.isCurrent);

    // A text key holding another kind reads as absent, as null does.
    const DeviceSession odd = DeviceSession::fromJson(json(
        R"({"id":"d1","device_name":7,"device_type":null,"platform":false,"is_current":true})"));
    EXPECT_EQ(odd.id, "d1");
    EXPECT_EQ(odd.deviceName, "");
    // A null gives the default, just as a missing key does.
    EXPECT_EQ(odd.deviceType, "desktop");
    EXPECT_FALSE(odd.platform.has_value());
    EXPECT_TRUE(odd.isCurrent);

    const struct
    {
        const char *value;
        bool present;
    } dates[] = {{R"("2026-12-01T10:30:00Z")", true}, {R"("2026-12-01T10:30:00.250+03:30")", true},
                 {R"("2026-12-01T10:30:00")", true},  {R"("")", false},
                 {R"("yesterday")", false},           {"1764585000", false}};
    // The value goes into the JSON unquoted, so the last case is a real number and not a text. It
    // reads as absent, like an empty or unreadable text.
    for (const auto &c : dates) {
        const DeviceSession read =
            DeviceSession::fromJson(json(QStringLiteral(R"({"last_seen_at":%1})")
                                             .arg(QLatin1String(c.value))
                                             .toUtf8()
                                             .constData()));
        // Stops the test on a mismatch, because the next check reads the date and an empty
        // optional must not be dereferenced.
        ASSERT_EQ(read.lastSeenAt.has_value(), c.present) << c.value;
        if (c.present) {
            // The result is in local time whether the text carried a Z, an offset or no zone at
            // all.
            EXPECT_EQ(read.lastSeenAt->timeSpec(), Qt::LocalTime) << c.value;
        }
    }
    const DeviceSession utc =
        DeviceSession::fromJson(json(R"({"last_seen_at":"2026-12-01T10:30:00Z"})"));
    // Converting to local time must not move the instant: 10:30 UTC is still 10:30 when converted
    // back.
    EXPECT_EQ(utc.lastSeenAt->toUTC(), QDateTime(QDate(2026, 12, 1), QTime(10, 30), Qt::UTC));

    const DeviceSession full = DeviceSession::fromJson(json(
        R"({"id":"d2","auth_type":"web_session","device_name":"Pixel 8","device_type":"mobile",
            "platform":"android","os_name":"Android 14","browser_name":"","app_version":"0.1.2",
            "ip_address":"10.0.0.2","last_seen_at":"2026-12-01T10:30:00Z","created_at":null,
            "is_current":false})"));
    // Reading back what was written must give an equal record, including the empty browser name
    // and the missing creation date.
    EXPECT_EQ(DeviceSession::fromJson(full.toJson()), full);
    EXPECT_EQ(full.toJson().size(), 12);
    // The key is written with null and not left out; a missing key would read as undefined, for
    // which isNull() is false.
    EXPECT_TRUE(full.toJson().value(QLatin1String("created_at")).isNull());
}

// The stand-in, the real client and protected storage in memory; the demo account signed in.
class AccountRepositoryTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        // Runs ahead of the repository's construction, which dereferences the client and the
        // connectivity object.
        NetworkTest::SetUp();
        repository = std::make_unique<DioAuthRepository>(*client, storage, cache, *connectivity,
                                                         translations);
        const auto [access, refresh] = signInDemo();
        runTask(storage.saveTokens(access, refresh));
        // From here on the client works with the stored tokens, so clearing them in a test is the
        // same as signing out.
        client->configureAuth(storedTokenActions(storage));
    }

    void TearDown() override
    {
        // The hook is shared by the process and the avatar test's version captures the fixture, so
        // it must be gone before the fixture is.
        recordReadHooks().resolveMediaUrl = nullptr;
        NetworkTest::TearDown();
    }

    // Gives an empty object when no user is stored.
    QJsonObject cachedUser() { return runTask(storage.loadCachedUser()).value_or(QJsonObject()); }

    TempHome home;
    // Declared ahead of its users: storage is built from the store, and cache takes the address of
    // storage.
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    SecureStorageService storage{store, NetworkTest::logger};
    LocalCacheService cache{NetworkTest::logger, &storage};
    std::unique_ptr<DioAuthRepository> repository;
};

TEST_F(AccountRepositoryTest, ProfileFetchRules)
{
    const QJsonObject cached = json(R"({"id":"cached","first_name":"Cached","phone":"0912"})");
    struct Case
    {
        const char *name;
        dev::ScriptedReply reply;
        // The first name of the answer; nullptr for nothing.
        const char *firstName;
        // Whether the stored user differs from the seeded one after the call.
        bool cacheRewritten;
        bool markedOffline;
    };
    // Three outcomes are told apart. A usable answer replaces the cached user. A 204, 401 or 403
    // yields nothing, even though a cached user exists. A server error or a lost connection falls
    // back to the cached user, and only the lost connection marks the client offline.
    const Case cases[] = {
        {"wrapped",
         {.body = R"({"user":{"id":"u1","first_name":"Wrapped"}})"},
         "Wrapped",
         true,
         false},
        {"bare", {.body = R"({"id":"u1","first_name":"Bare"})"}, "Bare", true, false},
        // An answer that names no user keeps the cached one, which is what is answered.
        {"neither user nor id", {.body = R"({"first_name":"Stray"})"}, "Cached", false, false},
        {"user without an id",
         {.body = R"({"user":{"first_name":"Stray"}})"},
         "Cached",
         false,
         false},
        {"204", {.status = 204, .body = ""}, nullptr, false, false},
        {"401", {.status = 401, .body = R"({"detail":"no"})", .times = -1}, nullptr, false, false},
        {"403", {.status = 403, .body = R"({"detail":"no"})"}, nullptr, false, false},
        {"500 falls back", {.status = 500, .body = R"({"detail":"x"})"}, "Cached", false, false},
        {"dropped", {.drop = true, .times = -1}, "Cached", false, true},
        {"time-out", {.delayMs = 9000}, "Cached", false, true},
    };
    for (const Case &c : cases) {
        // Earlier cases rewrite the cached user, mark the client offline and may leave a script
        // behind, so all three are reset before the next answer is scripted.
        runTask(storage.saveCachedUser(cached));
        connectivity->markOnline();
        server.clearScripts();
        server.script(QStringLiteral("auth/profile/"), c.reply);
        // The long limit leaves room for the delayed answer of 9000 ms, where the client has to
        // give up by itself.
        const std::optional<UserProfile> profile = runTask(repository->fetchCurrentProfile(), 30s);
        ASSERT_EQ(profile.has_value(), c.firstName != nullptr) << c.name;
        if (profile) {
            EXPECT_EQ(profile->firstName, QString::fromUtf8(c.firstName)) << c.name;
        }
        EXPECT_EQ(cachedUser() != cached, c.cacheRewritten) << c.name;
        EXPECT_EQ(connectivity->isOffline(), c.markedOffline) << c.name;
    }
    server.clearScripts();
}

TEST_F(AccountRepositoryTest, ProfileFetchWithoutTokenSendsNothing)
{
    runTask(storage.saveCachedUser(json(R"({"id":"cached"})")));
    // The cached user stays in place, so the empty result below shows that it is not handed out
    // without a token.
    runTask(storage.clearTokens());
    server.resetCounters();
    EXPECT_FALSE(runTask(repository->fetchCurrentProfile()).has_value());
    EXPECT_EQ(server.callCount(QStringLiteral("auth/profile/")), 0);
}

TEST_F(AccountRepositoryTest, ConcurrentProfileFetchesShareOneRequest)
{
    server.resetCounters();
    // The delay holds the first request open long enough for the second call to find it still
    // running.
    server.script(QStringLiteral("auth/profile/"), {.delayMs = 200, .passThrough = true});
    auto first = repository->fetchCurrentProfile();
    auto second = repository->fetchCurrentProfile();
    // Checked before the event loop runs again: the fetch counts as in flight as soon as it is
    // called.
    ASSERT_TRUE(repository->profileFetchInFlight());
    const std::optional<UserProfile> a = runTask(std::move(first));
    const std::optional<UserProfile> b = runTask(std::move(second));
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(a->firstName, b->firstName);
    EXPECT_EQ(server.callCount(QStringLiteral("auth/profile/")), 1);
    // The shared slot is freed once the fetch ends; otherwise later callers would keep getting the
    // old answer.
    EXPECT_FALSE(repository->profileFetchInFlight());

    // A call after the slot emptied asks again.
    runTask(repository->fetchCurrentProfile());
    EXPECT_EQ(server.callCount(QStringLiteral("auth/profile/")), 2);
}

TEST_F(AccountRepositoryTest, DevicesAreListedAndRemoved)
{
    const QList<DeviceSession> seeded = runTask(repository->getDevices());
    // The test reads the entry at index 1 below, so it cannot go on with fewer than two devices.
    ASSERT_GE(seeded.size(), 2);
    EXPECT_TRUE(seeded.first().isCurrent);
    // The first entry is the current device, so the removal is tried on the next one.
    const QString other = seeded.at(1).id;

    runTask(repository->removeDevice(other));
    // The last request is examined before the list is fetched again, since that fetch adds a
    // request of its own.
    EXPECT_EQ(server.requests().last().method, "DELETE");
    EXPECT_EQ(server.requests().last().path, "auth/devices/" + other + "/");
    const QList<DeviceSession> after = runTask(repository->getDevices());
    EXPECT_EQ(after.size(), seeded.size() - 1);
    for (const DeviceSession &session : after)
        EXPECT_NE(session.id, other);

    // An identifier stays one segment, whatever it holds; the unknown one is refused.
    EXPECT_THROW(runTask(repository->removeDevice(QStringLiteral("../profile"))), ApiException);
    // The slash inside the id is sent as %2F. Sent as it is, "../profile" would lead out of the
    // devices path.
    EXPECT_EQ(server.requests().last().rawPath, "auth/devices/..%2Fprofile/");
}

TEST_F(AccountRepositoryTest, DevicesAnswerShapes)
{
    // A missing list and a null one both mean no devices, not an error.
    for (const char *body : {"{}", R"({"devices":null})"}) {
        server.script(QStringLiteral("auth/devices/"), {.body = body});
        EXPECT_TRUE(runTask(repository->getDevices()).isEmpty()) << body;
    }
    // A malformed answer reaches the caller as it is, not as a server message.
    server.script(QStringLiteral("auth/devices/"), {.body = R"({"devices":[1]})"});
    EXPECT_THROW(runTask(repository->getDevices()), std::runtime_error);
    server.script(QStringLiteral("auth/devices/"), {.status = 500, .body = R"({"detail":"x"})"});
    EXPECT_THROW(runTask(repository->getDevices()), ApiException);
}

TEST_F(AccountRepositoryTest, AvatarUploadUpdatesOnlyTheCachedAvatar)
{
    // Puts the server's address in front of paths that start with a slash and returns other texts
    // unchanged.
    recordReadHooks().resolveMediaUrl = [this](const QString &path) {
        return path.startsWith(QLatin1Char('/')) ? server.baseAddress() + path : path;
    };
    runTask(storage.saveCachedUser(json(R"({"id":"u1","first_name":"Sara","avatar_url":"old"})")));
    const QString address = runTask(
        repository->uploadAvatar(QByteArray("\x89PNG-bytes"), QStringLiteral("avatar.png")));
    EXPECT_TRUE(address.startsWith(server.baseAddress() + "/media/avatars/"))
        << address.toStdString();
    // What is cached is the full address that the caller got, not the bare path, and the first
    // name beside it must survive the update.
    EXPECT_EQ(cachedUser().value(QLatin1String("avatar_url")).toString(), address);
    EXPECT_EQ(cachedUser().value(QLatin1String("first_name")).toString(), "Sara");
    EXPECT_TRUE(server.requests().last().body.contains("filename=\"avatar.png\""));

    // No address in the answer: nothing is stored over the picture the server still has.
    server.script(QStringLiteral("auth/avatar/"), {.body = R"({"ok":true})"});
    // The call succeeds but returns an empty text, and the address from the first upload stays
    // cached.
    EXPECT_EQ(runTask(repository->uploadAvatar("x", QStringLiteral("avatar.png"))), "");
    EXPECT_EQ(cachedUser().value(QLatin1String("avatar_url")).toString(), address);

    server.script(QStringLiteral("auth/avatar/"), {.status = 413, .body = R"({"detail":"big"})"});
    EXPECT_THROW(runTask(repository->uploadAvatar("x", QStringLiteral("avatar.jpg"))),
                 ApiException);
    // A refused upload must leave the cached address as it was, too.
    EXPECT_EQ(cachedUser().value(QLatin1String("avatar_url")).toString(), address);
}

} // namespace
