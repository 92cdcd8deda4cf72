#pragma once

#include "core/network/api_interceptor.h"
#include "core/network/http_transport.h"
#include "core/network/interceptors/auth_interceptor.h"

#include <QJsonValue>
#include <QObject>
#include <QUrl>

#include <memory>
#include <vector>

namespace vesk {

class AppLogger;
class ConnectivityService;
class CrashReportClient;
class ReleaseGate;
class ReleaseGateDioInterceptor;
class TranslationService;

// The backend address setting: VESK_BACKEND_URL from the environment when set (scripts/run
// points it at the stand-in), else the address the build was configured with.
QString backendBaseUrl();
// The backend address trimmed with one "/" added when missing, then "api/v1/".
QString apiBaseUrlFor(const QString &backendAddress,
                      const QString &apiPath = QStringLiteral("api/v1/"));
QString apiBaseUrl();

// The one HTTP client of a process: base address, JSON headers, time-outs, the connection
// limit and the interceptor chain every request, response and failure passes through.
class ApiClient : public QObject
{
    Q_OBJECT

public:
    // One per process, made by the composition root over apiBaseUrl(); translations give the
    // failures' texts and the logger takes the request log and the gate's notices.
    ApiClient(QString apiBase, ReleaseGate &gate, ConnectivityService &connectivity,
              const TranslationService &translations, std::shared_ptr<AppLogger> logger,
              TransportSettings settings = {}, QObject *parent = nullptr);
    ~ApiClient() override;

    // Replaces the authorisation interceptor; it always sits directly after the gate.
    void configureAuth(AuthActions actions);
    // Crash reporting's HTTP integration: request traces around the transport and the capture
    // of 5xx responses, placed after the gate and the authorisation. Does nothing for a
    // client that is not enabled, or a second time. The constructor attaches the process's
    // running client on its own.
    void attachCrashReporting(CrashReportClient *crashReports);

    QCoro::Task<ApiResponse> send(ApiRequest request);
    QCoro::Task<ApiResponse> get(const QString &path, const RequestOptions &options = {});
    QCoro::Task<ApiResponse> post(const QString &path, const QJsonValue &body,
                                  const RequestOptions &options = {});
    QCoro::Task<ApiResponse> patch(const QString &path, const QJsonValue &body,
                                   const RequestOptions &options = {});
    QCoro::Task<ApiResponse> del(const QString &path, const QJsonValue &body = {},
                                 const RequestOptions &options = {});

    // Ends every request of the session still under way (each fails as cancelled, so no
    // answer meant for the signed-out user is applied); requests sent afterwards go through.
    void cancelSessionRequests();

    const QUrl &baseUrl() const { return base_; }
    QUrl resolve(const QString &path) const;
    QStringList interceptorNames() const;
    HttpTransport &transport() { return *transport_; }

private:
    std::vector<std::shared_ptr<ApiInterceptor>> chainSnapshot() const;

    QUrl base_;
    TransportSettings settings_;
    HttpTransport *transport_;
    std::shared_ptr<ReleaseGateDioInterceptor> gateInterceptor_;
    std::shared_ptr<AuthInterceptor> authInterceptor_;
    CrashReportClient *crashReports_ = nullptr;
    std::vector<std::shared_ptr<ApiInterceptor>> chain_;
    std::shared_ptr<CancelToken> sessionRequests_;
};

} // namespace vesk
