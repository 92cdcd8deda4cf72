/*
 * Captures a failure only when a response came with it, so a 503 is reported and a timeout without
 * a reply is not; the error passes on unchanged.
 */
#include "core/network/interceptors/failed_request_capture_interceptor.h"

#include "core/logging/crash_report_client.h"
#include "core/logging/log_redaction.h"

namespace vesk {

QCoro::Task<std::optional<ApiResponse>> FailedRequestCaptureInterceptor::onError(ApiError &error)
{
    if (error.response() && error.status() >= 500 && error.status() <= 599)
        client_.captureFailedRequest(QString::fromLatin1(error.request().method),
                                     LogRedaction::maskUrl(error.request().url), error.status());
    co_return std::nullopt;
}

} // namespace vesk
