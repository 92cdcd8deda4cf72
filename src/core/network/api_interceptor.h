#pragma once

#include "core/network/api_error.h"
#include "core/network/api_request.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace vesk {

// One member of the shared client's chain. Requests, responses and failures pass front to
// back. A request step rejects by throwing ApiError (the failure then passes every failure
// step); a failure step may answer with a response, which ends the chain and goes to the
// caller, or change the failure that the next step sees.
class ApiInterceptor
{
public:
    virtual ~ApiInterceptor() = default;

    virtual QString name() const = 0;
    virtual QCoro::Task<> onRequest(ApiRequest &request)
    {
        Q_UNUSED(request);
        co_return;
    }
    virtual QCoro::Task<> onResponse(ApiResponse &response)
    {
        Q_UNUSED(response);
        co_return;
    }
    virtual QCoro::Task<std::optional<ApiResponse>> onError(ApiError &error)
    {
        Q_UNUSED(error);
        co_return std::nullopt;
    }
};

} // namespace vesk
