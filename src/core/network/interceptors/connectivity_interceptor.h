#pragma once

#include "core/network/api_interceptor.h"

namespace vesk {

class ConnectivityService;

// Feeds the connectivity monitor from real traffic: a response marks the backend reachable,
// a network failure marks it unreachable at once.
class ConnectivityInterceptor : public ApiInterceptor
{
public:
    explicit ConnectivityInterceptor(ConnectivityService &service) : service_(service) {}

    QString name() const override { return QStringLiteral("ConnectivityInterceptor"); }
    QCoro::Task<> onResponse(ApiResponse &response) override;
    QCoro::Task<std::optional<ApiResponse>> onError(ApiError &error) override;

    // True when the failure says that the backend could not be reached.
    static bool isNetworkFailure(const ApiError &error);

private:
    ConnectivityService &service_;
};

} // namespace vesk
