#pragma once

#include "core/network/http_transport.h"
#include "desktop/release/release_repository.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace vesk {

class AppLogger;
class CrashReportClient;
class RequestLogInterceptor;

// Asks the release service over a client of its own: the release gate, the authorisation
// header and the connectivity marking of the shared client never see the check.
class ZendarilReleaseRepository : public ReleaseRepository
{
public:
    static constexpr std::chrono::seconds kTimeout{20};

    ZendarilReleaseRepository(std::shared_ptr<AppLogger> logger, QString baseAddress);
    ~ZendarilReleaseRepository() override;

    const QUrl &checkUrl() const { return checkUrl_; }
    // Crash reporting's request tracing on this client of its own, as the shared client has
    // it: each check traced, a 5xx answer reported as a failure. Only for an enabled client;
    // the constructor attaches the process's running one.
    void attachCrashReportTracing(CrashReportClient *crashReports);
    QCoro::Task<ReleaseCheckResponse> checkReleaseStatus(ReleaseIdentity identity) override;

private:
    QCoro::Task<ReleaseCheckResponse> ask(ApiRequest request);

    std::shared_ptr<AppLogger> logger_;
    QUrl checkUrl_;
    std::unique_ptr<HttpTransport> transport_;
    std::unique_ptr<RequestLogInterceptor> requestLog_;
    QPointer<CrashReportClient> crashReports_;
};

} // namespace vesk
