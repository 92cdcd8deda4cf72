#pragma once

#include "core/network/api_interceptor.h"

#include <memory>

namespace vesk {

class AppLogger;

// The request logger of the shared client: debug records titled "http-request",
// "http-response" and "http-error". Secret headers are masked, bodies of sign-in paths and the
// server's messages about them are never written, other bodies are written up to 2 KiB (with
// their whole size) with their secrets masked.
class RequestLogInterceptor : public ApiInterceptor
{
public:
    explicit RequestLogInterceptor(std::shared_ptr<AppLogger> logger) : logger_(std::move(logger))
    {}

    QString name() const override { return QStringLiteral("RequestLogInterceptor"); }
    QCoro::Task<> onRequest(ApiRequest &request) override;
    QCoro::Task<> onResponse(ApiResponse &response) override;
    QCoro::Task<std::optional<ApiResponse>> onError(ApiError &error) override;

    static QString describeRequest(const ApiRequest &request);
    static QString describeBody(const ApiRequest &request, const QByteArray &body);

private:
    std::shared_ptr<AppLogger> logger_;
};

} // namespace vesk
