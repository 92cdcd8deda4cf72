#pragma once

#include "core/network/api_interceptor.h"
#include "core/network/http_transport.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace vesk {

// The four actions the app binds to the session store and the sign-out.
struct AuthActions
{
    std::function<QCoro::Task<std::optional<QString>>()> readAccessToken;
    std::function<QCoro::Task<std::optional<QString>>()> readRefreshToken;
    std::function<QCoro::Task<>(QString accessToken, std::optional<QString> refreshToken)>
        saveTokens;
    // Not awaited; may run several times for one refused refresh.
    std::function<void()> onSessionExpired;
};

struct RefreshOutcome
{
    std::optional<QString> accessToken;
    bool shouldLogout = false;
};

// The refresh in flight, shared by every 401 that arrives while it runs.
class TokenRefreshFlight : public QObject
{
    Q_OBJECT

public:
    std::optional<RefreshOutcome> outcome;

Q_SIGNALS:
    void finished();
};

// Puts the access token on requests to the backend's own origin and, on a 401, exchanges the
// refresh token for a new pair once (one refresh per process at a time) and repeats the
// request with the new token. A 401 for a request sent with an older token than the stored
// one is repeated with the stored token without a refresh: one refresh per expiry.
class AuthInterceptor : public ApiInterceptor
{
public:
    AuthInterceptor(AuthActions actions, QUrl apiBase, TransportSettings settings = {});
    ~AuthInterceptor() override;

    QString name() const override { return QStringLiteral("AuthInterceptor"); }
    QCoro::Task<> onRequest(ApiRequest &request) override;
    QCoro::Task<std::optional<ApiResponse>> onError(ApiError &error) override;

    // Scheme, host and port equal to the backend's.
    static bool isSameOrigin(const QUrl &url, const QUrl &base);
    static bool isSignInPath(const QString &path);
    static int refreshCount() { return refreshCount_; }

private:
    QCoro::Task<RefreshOutcome> refresh();
    QCoro::Task<RefreshOutcome> awaitSharedRefresh();
    // The stored access token; none when there is none or it could not be read, and then
    // `failure` (when given) says why.
    QCoro::Task<std::optional<QString>>
    readStoredAccessToken(std::optional<QString> *failure = nullptr);
    // Sends the failed request again with the token; on failure, error becomes the new one.
    QCoro::Task<std::optional<ApiResponse>> repeatWithToken(ApiError &error, QString accessToken);

    AuthActions actions_;
    QUrl apiBase_;
    TransportSettings settings_;
    std::unique_ptr<HttpTransport> refreshTransport_;
    std::unique_ptr<HttpTransport> repeatTransport_;

    static std::shared_ptr<TokenRefreshFlight> inFlight_;
    static int refreshCount_;
};

} // namespace vesk
