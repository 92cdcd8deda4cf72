// A token refresh whose tokens live in the real Secret Service (scripts/test starts
// gnome-keyring under a private D-Bus session).
#include "core/network_fixture.h"

#include "core/storage/keychain_protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "plugins/protected_storage_plugin.h"
#include "support/temp_home.h"

#include <QElapsedTimer>
#include <QUuid>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

// Records the longest stretch in which the event loop did not get to run a 10 ms timer.
struct StallMeter
{
    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 longest = 0;

    StallMeter()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer,
                         [this] { longest = std::max(longest, sinceTick.restart()); });
        sinceTick.start();
        timer.start();
    }
};

class KeychainRefreshTest : public NetworkTest
{
protected:
    TempHome home;
    QString service = "vesk-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    plugins::ProtectedStoragePlugin plugin{nullptr, service};
};

// The refresh once destroyed its own transport inside the keychain's completion callback,
// which blocked the event loop.
TEST_F(KeychainRefreshTest, A401AnsweredByARefreshFinishesWithoutBlockingTheEventLoop)
{
    const auto [access, refresh] = signInDemo();
    {
        SecureStorageService writer(std::make_shared<KeychainProtectedStore>(&plugin), logger);
        runTask(writer.saveTokens(QStringLiteral("expired-access"), refresh));
    }
    // A fresh service reads both tokens from the keychain and writes the new pair back to it.
    SecureStorageService storage(std::make_shared<KeychainProtectedStore>(&plugin), logger);
    AuthActions actions;
    actions.readAccessToken = [&] { return storage.getAccessToken(); };
    actions.readRefreshToken = [&] { return storage.getRefreshToken(); };
    actions.saveTokens = [&](QString newAccess, std::optional<QString> newRefresh) {
        return storage.saveTokens(newAccess, newRefresh);
    };
    client->configureAuth(actions);
    server.resetCounters();

    StallMeter meter;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(runTask(client->get(QStringLiteral("auth/profile/")), 10s).status, 200);
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_LT(meter.longest, 1000) << "the event loop stood still";
    EXPECT_EQ(server.callCount(QStringLiteral("auth/mobile/refresh/")), 1);

    // The new pair is in the keychain itself, not only in memory.
    SecureStorageService reader(std::make_shared<KeychainProtectedStore>(&plugin), logger);
    const std::optional<QString> stored = runTask(reader.getAccessToken());
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(*stored, QStringLiteral("expired-access"));
    EXPECT_EQ(server.requests().last().bearerToken, *stored);
}

} // namespace
