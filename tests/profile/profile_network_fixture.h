#pragma once

#include "core/network_fixture.h"

#include "core/auth/auth_repository.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"
#include "support/temp_home.h"

namespace vesk::test {

// The demo account signed in on the stand-in, with the account repository over the real
// client and protected storage in memory.
class ProfileNetworkTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        repository = std::make_unique<DioAuthRepository>(*client, storage, cache, *connectivity,
                                                         translations);
        const auto [access, refresh] = signInDemo();
        runTask(storage.saveTokens(access, refresh));
        client->configureAuth(storedTokenActions(storage));
        server.resetCounters();
    }

    // The requests sent with this method, in order, as "METHOD path".
    QStringList sent(const QString &method) const
    {
        QStringList lines;
        for (const dev::LoggedRequest &request : server.requests())
            if (request.method == method)
                lines << request.method + QLatin1Char(' ') + request.path;
        return lines;
    }

    TempHome home;
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    SecureStorageService storage{store, NetworkTest::logger};
    LocalCacheService cache{NetworkTest::logger, &storage};
    std::unique_ptr<DioAuthRepository> repository;
};

} // namespace vesk::test
