// Runs against the real Secret Service (scripts/test starts gnome-keyring under a private
// D-Bus session).
#include "core/logging/app_logger.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/local_state_file.h"
#include "core/storage/secure_storage_service.h"
#include "plugins/protected_storage_plugin.h"

#include "support/run_task.h"
#include "support/temp_home.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::runTask;

namespace {

class KeychainStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { LogFacility::instance().setPrinting(false); }
    void TearDown() override { LogFacility::instance().setPrinting(true); }

    // A service name of its own, so that a run never meets another run's entries.
    QString service = "vesk-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    plugins::ProtectedStoragePlugin plugin{nullptr, service};
    std::shared_ptr<AppLogger> logger = AppLogger::create();
};

TEST_F(KeychainStoreTest, ReadWriteRemoveRoundTrip)
{
    KeychainProtectedStore store(&plugin);
    EXPECT_EQ(runTask(store.read("missing")).status, ProtectedRead::Status::NotFound);
    ASSERT_TRUE(runTask(store.write("k", "värde ✓")));
    const ProtectedRead read = runTask(store.read("k"));
    EXPECT_EQ(read.status, ProtectedRead::Status::Found);
    EXPECT_EQ(read.value, "värde ✓");
    EXPECT_TRUE(runTask(store.remove("k")));
    EXPECT_EQ(runTask(store.read("k")).status, ProtectedRead::Status::NotFound);
    // Removing what is not there is not a failure.
    EXPECT_TRUE(runTask(store.remove("k")));
}

TEST_F(KeychainStoreTest, SessionSurvivesARestartThroughTheSecretService)
{
    test::TempHome home;
    {
        SecureStorageService first(std::make_shared<KeychainProtectedStore>(&plugin), logger);
        runTask(first.saveTokens("acc-1", QString("ref-1")));
        runTask(first.saveCachedUser(QJsonObject{{"id", "u1"}}));
        runTask(first.setLastActiveWorkspaceId("w9"));
    }
    // The file is gone (a new home), so everything must come from protected storage.
    test::TempHome otherHome;
    SecureStorageService second(std::make_shared<KeychainProtectedStore>(&plugin), logger);
    EXPECT_TRUE(runTask(second.hasAuthenticatedSession()));
    EXPECT_EQ(runTask(second.getRefreshToken()), std::optional<QString>("ref-1"));
    EXPECT_EQ(runTask(second.loadCachedUser()), (QJsonObject{{"id", "u1"}}));
    EXPECT_EQ(runTask(second.getLastActiveWorkspaceId()), std::optional<QString>("w9"));

    runTask(second.clearAll());
    SecureStorageService third(std::make_shared<KeychainProtectedStore>(&plugin), logger);
    EXPECT_FALSE(runTask(third.hasAuthenticatedSession()));
    EXPECT_EQ(runTask(third.getRefreshToken()), std::nullopt);
}

TEST_F(KeychainStoreTest, AnInterruptedSignOutFinishesAtTheNextStart)
{
    test::TempHome home;
    auto keychain = std::make_shared<KeychainProtectedStore>(&plugin);
    {
        SecureStorageService before(keychain, logger);
        runTask(before.saveTokens("acc-1", QString("ref-1")));
    }
    // The sign-out wrote its flag, then the process ended before the tokens were deleted.
    writeLocalState("vesk_has_authenticated_session", false, *logger);

    SecureStorageService next(keychain, logger);
    EXPECT_FALSE(runTask(next.hasAuthenticatedSession()));
    EXPECT_EQ(runTask(keychain->read("vesk_access_token")).status, ProtectedRead::Status::NotFound);
    EXPECT_EQ(runTask(keychain->read("vesk_refresh_token")).status,
              ProtectedRead::Status::NotFound);
    EXPECT_EQ(readLocalState().value("vesk_has_authenticated_session"), QJsonValue(false));

    // A file without any flag (older, or lost) still lets stored tokens decide.
    runTask(keychain->write("vesk_access_token", "acc-2"));
    removeLocalStateKey("vesk_has_authenticated_session", *logger);
    SecureStorageService migrated(keychain, logger);
    EXPECT_TRUE(runTask(migrated.hasAuthenticatedSession()));
    EXPECT_EQ(readLocalState().value("vesk_has_authenticated_session"), QJsonValue(true));
    runTask(migrated.clearTokens());
}

} // namespace
