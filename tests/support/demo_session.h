#pragma once

#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "support/run_task.h"

#include <QJsonObject>

#include <memory>
#include <utility>

namespace vesk::test {

// The token actions the app gives its client: the pair lives in the session store.
inline AuthActions storedTokenActions(SecureStorageService &storage)
{
    return {[&storage] { return storage.getAccessToken(); },
            [&storage] { return storage.getRefreshToken(); },
            [&storage](QString access, std::optional<QString> refresh) {
                return storage.saveTokens(access, refresh);
            },
            [] {}};
}

// A client of the stand-in at `baseAddress` with its tokens in `storage`, as the app wires it
// once the release check has passed (`gate` is approved). `connectivity` is made for the same
// address; the caller keeps it, and `gate`, alive longer than the client.
inline std::unique_ptr<ApiClient>
storedTokenClient(const QString &baseAddress, ReleaseGate &gate,
                  std::unique_ptr<ConnectivityService> &connectivity,
                  TranslationService &translations, const std::shared_ptr<AppLogger> &logger,
                  SecureStorageService &storage)
{
    gate.approve();
    connectivity = std::make_unique<ConnectivityService>(QUrl(baseAddress), logger);
    auto client = std::make_unique<ApiClient>(apiBaseUrlFor(baseAddress), gate, *connectivity,
                                              translations, logger);
    client->configureAuth(storedTokenActions(storage));
    return client;
}

// Signs in with the demo account's one-time code and returns the token pair the stand-in
// handed out.
inline std::pair<QString, QString> signInDemo(ApiClient &client)
{
    const QString phone = QString::fromLatin1(dev::DevServer::kDemoPhone);
    ApiRequest request =
        ApiRequest::post(QStringLiteral("auth/request-otp/"), {{QStringLiteral("phone"), phone}});
    request.extra.insert(QStringLiteral("requiresAuth"), false);
    const ApiResponse challenge = runTask(client.send(request));
    ApiRequest verify = ApiRequest::post(
        QStringLiteral("auth/mobile/verify-otp/"),
        {{QStringLiteral("phone"), phone},
         {QStringLiteral("challenge_id"), challenge.data[QLatin1String("challenge_id")].toString()},
         {QStringLiteral("otp_code"), QString::fromLatin1(dev::DevServer::kDemoCode)}});
    verify.extra.insert(QStringLiteral("requiresAuth"), false);
    const QJsonObject session = runTask(client.send(verify)).data.toObject();
    return {session[QLatin1String("access_token")].toString(),
            session[QLatin1String("refresh_token")].toString()};
}

// Signs in with the demo account and keeps the pair in the session store.
inline void signInDemo(ApiClient &client, SecureStorageService &storage)
{
    const auto [access, refresh] = signInDemo(client);
    runTask(storage.saveTokens(access, refresh));
}

} // namespace vesk::test
