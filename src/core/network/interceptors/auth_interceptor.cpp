#include "core/network/interceptors/auth_interceptor.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace vesk {

std::shared_ptr<TokenRefreshFlight> AuthInterceptor::inFlight_;
int AuthInterceptor::refreshCount_ = 0;

namespace {
const QStringList kSignInPaths{
    QStringLiteral("auth/request-otp/"), QStringLiteral("auth/mobile/verify-otp/"),
    QStringLiteral("auth/mobile/refresh/"), QStringLiteral("auth/mobile/logout/")};

int effectivePort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}
} // namespace

AuthInterceptor::AuthInterceptor(AuthActions actions, QUrl apiBase, TransportSettings settings)
    : actions_(std::move(actions)), apiBase_(std::move(apiBase)), settings_(settings)
{}

AuthInterceptor::~AuthInterceptor() = default;

bool AuthInterceptor::isSameOrigin(const QUrl &url, const QUrl &base)
{
    return url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(url) == effectivePort(base);
}

bool AuthInterceptor::isSignInPath(const QString &path)
{
    for (const QString &signIn : kSignInPaths)
        if (path.contains(signIn))
            return true;
    return false;
}

QCoro::Task<> AuthInterceptor::onRequest(ApiRequest &request)
{
    if (!request.flag(RequestExtras::kRequiresAuth, true))
        co_return;
    // The token belongs to the backend; an address on another origin gets no credentials.
    if (!isSameOrigin(request.url, apiBase_))
        co_return;
    std::optional<QString> failure;
    const std::optional<QString> token = co_await readStoredAccessToken(&failure);
    if (failure)
        qDebug().noquote() << "AuthInterceptor onRequest error: " + *failure;
    if (token && !token->isEmpty())
        request.setHeader("Authorization", "Bearer " + token->toUtf8());
}

QCoro::Task<RefreshOutcome> AuthInterceptor::refresh()
{
    ++refreshCount_;
    std::optional<QString> refreshToken;
    try {
        if (actions_.readRefreshToken)
            refreshToken = co_await actions_.readRefreshToken();
    } catch (...) {
        co_return RefreshOutcome{};
    }
    if (!refreshToken || refreshToken->isEmpty())
        co_return RefreshOutcome{std::nullopt, true};

    // A bare client: no gate, no logging, no interceptors at all. It belongs to the
    // interceptor rather than to this frame: the frame ends inside whatever resumed it last
    // (the keychain's completion, once the new pair is saved), and a network manager must not
    // be torn down there.
    if (!refreshTransport_)
        refreshTransport_ = std::make_unique<HttpTransport>(settings_);
    ApiRequest request =
        ApiRequest::post(QStringLiteral("auth/mobile/refresh/"),
                         QJsonObject{{QStringLiteral("refresh_token"), *refreshToken}});
    request.url = apiBase_.resolved(QUrl(request.path));
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Accept", "application/json");
    std::optional<ApiResponse> response;
    int failedStatus = 0;
    try {
        response = co_await refreshTransport_->execute(request);
    } catch (const ApiError &error) {
        failedStatus = error.status();
    } catch (...) {
    }
    if (!response)
        co_return RefreshOutcome{std::nullopt, failedStatus == 401 || failedStatus == 403};
    if (response->status != 200 && response->status != 201)
        co_return RefreshOutcome{};
    const QJsonObject body = response->data.toObject();
    const QJsonValue access = body.value(QLatin1String("access_token"));
    if (!access.isString() || access.toString().isEmpty())
        co_return RefreshOutcome{};
    std::optional<QString> newRefresh;
    if (body.value(QLatin1String("refresh_token")).isString())
        newRefresh = body.value(QLatin1String("refresh_token")).toString();
    try {
        if (actions_.saveTokens)
            co_await actions_.saveTokens(access.toString(), newRefresh);
    } catch (...) {
        co_return RefreshOutcome{};
    }
    co_return RefreshOutcome{access.toString(), false};
}

QCoro::Task<RefreshOutcome> AuthInterceptor::awaitSharedRefresh()
{
    if (inFlight_) {
        const std::shared_ptr<TokenRefreshFlight> flight = inFlight_;
        if (!flight->outcome)
            co_await qCoro(flight.get(), &TokenRefreshFlight::finished);
        co_return flight->outcome.value_or(RefreshOutcome{});
    }
    const auto flight = std::make_shared<TokenRefreshFlight>();
    inFlight_ = flight;
    RefreshOutcome outcome;
    try {
        outcome = co_await refresh();
    } catch (...) {
        outcome = RefreshOutcome{};
    }
    flight->outcome = outcome;
    if (inFlight_ == flight)
        inFlight_.reset();
    Q_EMIT flight->finished();
    co_return outcome;
}

QCoro::Task<std::optional<ApiResponse>> AuthInterceptor::onError(ApiError &error)
{
    if (!error.response() || error.status() != 401)
        co_return std::nullopt;
    const ApiRequest &failed = error.request();
    if (isSignInPath(failed.url.path()) || isSignInPath(failed.path))
        co_return std::nullopt;
    // Only the backend's own requests carry its token, so only they are refreshed; a body
    // that cannot be sent again would go out empty, so its 401 is passed on instead.
    if (!isSameOrigin(failed.url, apiBase_) || !failed.isReplayable())
        co_return std::nullopt;

    // A request that went out with an older token than the one stored now met an expiry that
    // a refresh has already repaired (it waited for a connection while the refresh ran): it is
    // repeated with the stored token, so that one expiry costs one refresh.
    if (!inFlight_) {
        const std::optional<QString> current = co_await readStoredAccessToken();
        if (current && !current->isEmpty() &&
            failed.header("Authorization") != "Bearer " + current->toUtf8()) {
            std::optional<ApiResponse> repeated = co_await repeatWithToken(error, *current);
            co_return repeated;
        }
    }

    const RefreshOutcome outcome = co_await awaitSharedRefresh();
    if (outcome.accessToken) {
        std::optional<ApiResponse> repeated = co_await repeatWithToken(error, *outcome.accessToken);
        co_return repeated;
    }
    if (outcome.shouldLogout && actions_.onSessionExpired)
        actions_.onSessionExpired();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>>
AuthInterceptor::readStoredAccessToken(std::optional<QString> *failure)
{
    if (!actions_.readAccessToken)
        co_return std::nullopt;
    try {
        std::optional<QString> token = co_await actions_.readAccessToken();
        co_return token;
    } catch (const std::exception &error) {
        if (failure)
            *failure = QString::fromUtf8(error.what());
    } catch (...) {
        if (failure)
            *failure = QStringLiteral("unknown");
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiResponse>> AuthInterceptor::repeatWithToken(ApiError &error,
                                                                         QString accessToken)
{
    const ApiRequest failed = error.request();
    ApiRequest repeat = failed;
    repeat.setHeader("Authorization", "Bearer " + accessToken.toUtf8());
    if (!repeatTransport_)
        repeatTransport_ = std::make_unique<HttpTransport>(settings_);
    try {
        ApiResponse response = co_await repeatTransport_->execute(repeat);
        co_return response;
    } catch (const ApiError &repeated) {
        error = repeated;
    } catch (const std::exception &other) {
        error = ApiError(ApiErrorType::unknown, failed, QString::fromUtf8(other.what()));
    }
    co_return std::nullopt;
}

} // namespace vesk
