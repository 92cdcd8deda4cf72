#pragma once

#include "core/network/api_interceptor.h"

namespace vesk {

class CrashReportClient;

// Reports responses with a server-side status (500 to 599) to crash reporting, for any
// target address; the address is masked first.
class FailedRequestCaptureInterceptor : public ApiInterceptor
{
public:
    explicit FailedRequestCaptureInterceptor(CrashReportClient &client) : client_(client) {}

    QString name() const override { return QStringLiteral("FailedRequestCaptureInterceptor"); }
    QCoro::Task<std::optional<ApiResponse>> onError(ApiError &error) override;

private:
    CrashReportClient &client_;
};

} // namespace vesk
