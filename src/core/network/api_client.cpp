/*
 * Sends HTTP requests through an ordered chain of interceptors and one transport. The verb methods
 * build an `ApiRequest` and hand it to `send`, which ties it to the current session, resolves its
 * URL, runs `onRequest` along the chain, executes it and runs `onResponse` in the same order. An
 * `ApiError` on the way goes to `onError` along the chain until one step answers it. The
 * constructor lays out the chain; `configureAuth` and `attachCrashReporting` rearrange it for
 * later requests only, since each request keeps its own copy of the list.
 */
#include "core/network/api_client.h"
#include "core/network/cancel_token.h"

#include "core/logging/crash_report_client.h"
#include "core/logging/log_redaction.h"
#include "core/network/connectivity_service.h"
#include "core/network/interceptors/connectivity_interceptor.h"
#include "core/network/interceptors/error_mapping_interceptor.h"
#include "core/network/interceptors/failed_request_capture_interceptor.h"
#include "core/network/interceptors/release_gate_dio_interceptor.h"
#include "core/network/interceptors/request_log_interceptor.h"
#include "core/network/release_gate.h"

#include <QElapsedTimer>
#include <QUuid>

#ifndef VESK_DEFAULT_BACKEND_URL
// A build may define its own default; the VESK_BACKEND_URL environment variable still wins over it
// at run time.
#define VESK_DEFAULT_BACKEND_URL "http://127.0.0.1:8765"
#endif

namespace vesk {

namespace {

// Sets the content type from the body: JSON for byte bodies, and none for multipart, whose
// boundary the transport writes itself.
class ContentTypeStep : public ApiInterceptor
{
public:
    QString name() const override { return QStringLiteral("ContentTypeStep"); }
    QCoro::Task<> onRequest(ApiRequest &request) override
    {
        if (request.multipart) {
            request.removeHeader("Content-Type");
            // A boundary that is already set is kept; otherwise a random UUID makes one that is
            // very unlikely to occur in the body.
            if (request.multipartBoundary.isEmpty())
                request.multipartBoundary =
                    "vesk-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        } else if (!request.hasHeader("Content-Type"))
            request.setHeader("Content-Type", "application/json");
        co_return;
    }
};

} // namespace

QString backendBaseUrl()
{
    // An unset variable, an empty one and one of blanks alone all count as missing.
    const QString fromEnvironment = qEnvironmentVariable("VESK_BACKEND_URL").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(VESK_DEFAULT_BACKEND_URL);
}

QString apiBaseUrlFor(const QString &backendAddress, const QString &apiPath)
{
    QString base = backendAddress.trimmed();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QString path = apiPath.trimmed();
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // The closing slash matters to `resolve`: URL resolution replaces whatever follows the base's
    // last slash. With "/v1/" the path "items" gives "/v1/items", with "/v1" it would give
    // "/items".
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return base + path;
}

QString apiBaseUrl()
{
    return apiBaseUrlFor(backendBaseUrl());
}

ApiClient::ApiClient(QString apiBase, ReleaseGate &gate, ConnectivityService &connectivity,
                     const TranslationService &translations, std::shared_ptr<AppLogger> logger,
                     TransportSettings settings, QObject *parent)
    : QObject(parent), base_(apiBase), settings_(settings),
      transport_(new HttpTransport(settings, this)),
      gateInterceptor_(std::make_shared<ReleaseGateDioInterceptor>(gate, logger))
{
    chain_.push_back(std::make_shared<ContentTypeStep>());
    chain_.push_back(gateInterceptor_);
    chain_.push_back(std::make_shared<ConnectivityInterceptor>(connectivity));
    chain_.push_back(std::make_shared<ErrorMappingInterceptor>(translations));
    chain_.push_back(std::make_shared<RequestLogInterceptor>(std::move(logger)));
    // Runs once the chain is filled, because it looks for its place in it.
    attachCrashReporting(CrashReportClient::current());
}

void ApiClient::attachCrashReporting(CrashReportClient *crashReports)
{
    // The first enabled client stays for good; accepting another would put a second capture step
    // in the chain.
    if (!crashReports || !crashReports->isEnabled() || crashReports_)
        return;
    crashReports_ = crashReports;
    auto position = chain_.begin();
    // Skips a gate and auth step at the front. In the constructor the content type step comes
    // first, so capture goes to index 0; after `configureAuth` it goes to index 2. Either order of
    // calls ends as gate, auth, capture, content type.
    while (position != chain_.end() &&
           (*position == gateInterceptor_ || (authInterceptor_ && *position == authInterceptor_)))
        ++position;
    chain_.insert(position, std::make_shared<FailedRequestCaptureInterceptor>(*crashReports));
}

ApiClient::~ApiClient() = default;

void ApiClient::configureAuth(AuthActions actions)
{
    // On a repeated call the former auth step leaves first, so the chain holds just one.
    if (authInterceptor_)
        std::erase(chain_, std::static_pointer_cast<ApiInterceptor>(authInterceptor_));
    authInterceptor_ = std::make_shared<AuthInterceptor>(std::move(actions), base_, settings_);
    // The gate is taken out and put back last: two insertions at the front leave gate, then auth,
    // then the other steps in their former order.
    std::erase(chain_, std::static_pointer_cast<ApiInterceptor>(gateInterceptor_));
    chain_.insert(chain_.begin(), authInterceptor_);
    chain_.insert(chain_.begin(), gateInterceptor_);
}

QStringList ApiClient::interceptorNames() const
{
    QStringList names;
    for (const auto &interceptor : chain_)
        names.append(interceptor->name());
    return names;
}

QUrl ApiClient::resolve(const QString &path) const
{
    const QUrl relative(path);
    if (relative.isRelative()) {
        QString trimmed = path;
        // A leading slash would resolve from the host's root and lose the base's own path: under
        // "/v1/", "/items" has to become "/v1/items". An address with a scheme skips this and is
        // returned as given.
        while (trimmed.startsWith(QLatin1Char('/')))
            trimmed.remove(0, 1);
        return base_.resolved(QUrl(trimmed));
    }
    return relative;
}

std::vector<std::shared_ptr<ApiInterceptor>> ApiClient::chainSnapshot() const
{
    return chain_;
}

void ApiClient::cancelSessionRequests()
{
    // The member is emptied before the cancel, so a request sent in reaction to it starts a new
    // session token instead of joining the cancelled one.
    const std::shared_ptr<CancelToken> ending = std::exchange(sessionRequests_, nullptr);
    if (ending)
        ending->cancel(QStringLiteral("signed out"));
}

QCoro::Task<ApiResponse> ApiClient::send(ApiRequest request)
{
    // The chain is fixed for the whole journey of this request, even if configureAuth
    // replaces a member meanwhile.
    const auto chain = chainSnapshot();
    // The request belongs to the session it was sent in: a sign-out cancels it, together with
    // whatever token its caller gave it.
    if (!sessionRequests_)
        sessionRequests_ = std::make_shared<CancelToken>();
    if (!request.cancelToken) {
        request.cancelToken = sessionRequests_;
    } else if (request.cancelToken != sessionRequests_) {
        // `own` is also the connection's context, so Qt drops the connection when that token is
        // destroyed and the raw pointer can't dangle. The link runs one way: cancelling `own`
        // leaves the session's other requests alone.
        CancelToken *own = request.cancelToken.get();
        QObject::connect(sessionRequests_.get(), &CancelToken::cancelled, own,
                         [own] { own->cancel(QStringLiteral("signed out")); });
    }
    request.url = resolve(request.path);
    // `setQuery` replaces a query written in the path, which therefore survives only when
    // `request.query` is empty.
    if (!request.query.isEmpty())
        request.url.setQuery(request.query);
    if (!request.hasHeader("Accept"))
        request.setHeader("Accept", "application/json");

    // C++ allows no `co_await` inside a catch handler, so the error is copied here and the
    // `onError` steps run after the block. Exceptions of other types leave `send` without passing
    // them.
    std::optional<ApiError> failure;
    try {
        // A step that throws an `ApiError` here keeps the request from the transport, and the
        // error still goes through the whole chain's `onError`.
        for (const auto &interceptor : chain)
            co_await interceptor->onRequest(request);
        // Started after the request steps, so the traced time covers the transport alone.
        QElapsedTimer elapsed;
        elapsed.start();
        std::optional<ApiResponse> answered;
        try {
            answered = co_await transport_->execute(request);
        } catch (const ApiError &error) {
            // Only failures of the transport are traced here; the rethrow takes them to the outer
            // handler.
            if (crashReports_)
                crashReports_->traceRequest(QString::fromLatin1(request.method),
                                            LogRedaction::maskUrl(request.url), error.status(),
                                            elapsed.elapsed());
            throw;
        }
        if (crashReports_)
            crashReports_->traceRequest(QString::fromLatin1(request.method),
                                        LogRedaction::maskUrl(request.url), answered->status,
                                        elapsed.elapsed());
        ApiResponse response = std::move(*answered);
        for (const auto &interceptor : chain)
            co_await interceptor->onResponse(response);
        co_return response;
    } catch (const ApiError &error) {
        failure = error;
    }
    // The first step to return a response ends the loop: later steps don't see the error, and the
    // caller gets that response without `onResponse` being run on it here. If no step answers, the
    // error is thrown to the caller.
    for (const auto &interceptor : chain) {
        std::optional<ApiResponse> resolved = co_await interceptor->onError(*failure);
        if (resolved)
            co_return std::move(*resolved);
    }
    throw *failure;
}

QCoro::Task<ApiResponse> ApiClient::get(const QString &path, const RequestOptions &options)
{
    // Both references are read before the first `co_await`, since the caller's objects may be gone
    // after a suspension.
    ApiRequest request = ApiRequest::get(path);
    request.apply(options);
    co_return co_await send(std::move(request));
}

namespace {
// The request is built here, outside any coroutine, so that the task owns everything it uses.
ApiRequest jsonRequest(const char *method, const QString &path, const QJsonValue &body,
                       const RequestOptions &options)
{
    ApiRequest request = ApiRequest::withJson(method, path, body);
    request.apply(options);
    return request;
}
} // namespace

QCoro::Task<ApiResponse> ApiClient::post(const QString &path, const QJsonValue &body,
                                         const RequestOptions &options)
{
    // Returns the task of `send` without being a coroutine itself, so the reference parameters are
    // needed only until this call returns.
    return send(jsonRequest("POST", path, body, options));
}

QCoro::Task<ApiResponse> ApiClient::patch(const QString &path, const QJsonValue &body,
                                          const RequestOptions &options)
{
    return send(jsonRequest("PATCH", path, body, options));
}

QCoro::Task<ApiResponse> ApiClient::del(const QString &path, const QJsonValue &body,
                                        const RequestOptions &options)
{
    return send(jsonRequest("DELETE", path, body, options));
}

} // namespace vesk
