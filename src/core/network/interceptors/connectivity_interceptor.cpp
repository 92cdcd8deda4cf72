/*
 * Sorts failures by error type first and by underlying cause second, then passes the verdict to
 * the shared connectivity service. Both hooks only observe: the response and the error go on
 * unchanged, and onError yields no replacement response.
 */
#include "core/network/interceptors/connectivity_interceptor.h"

#include "core/network/connectivity_service.h"
#include "core/network/error_mapping.h"

namespace vesk {

bool ConnectivityInterceptor::isNetworkFailure(const ApiError &error)
{
    if (error.type() == ApiErrorType::connectionTimeout ||
        error.type() == ApiErrorType::connectionError)
        return true;
    // These causes count whatever the error's type, so a failure typed as something other than a
    // connection error still qualifies when a socket or TLS fault lies beneath it.
    switch (error.underlying().kind) {
    case UnderlyingError::Kind::Socket:
    case UnderlyingError::Kind::TlsHandshake:
    case UnderlyingError::Kind::Tls:
    case UnderlyingError::Kind::HttpProtocol:
        return true;
    default:
        break;
    }
    if (error.type() == ApiErrorType::unknown) {
        // An InputOutput cause counts only under the unknown type; any other type that got this
        // far ends in false.
        if (error.underlying().kind == UnderlyingError::Kind::InputOutput)
            return true;
        const QString underlying = error.underlying().describe();
        const auto names = {QLatin1String(PlatformErrorNames::kTlsHandshakeFailure),
                            QLatin1String(PlatformErrorNames::kSocketFailure),
                            QLatin1String("WRONG_VERSION_NUMBER")};
        for (const auto &name : names)
            if (underlying.contains(name))
                return true;
        if (error.message().contains(QLatin1String(PlatformErrorNames::kTlsHandshakeFailure)) ||
            error.message().contains(QLatin1String("WRONG_VERSION_NUMBER")))
            return true;
    }
    return false;
}

QCoro::Task<> ConnectivityInterceptor::onResponse(ApiResponse &response)
{
    Q_UNUSED(response);
    service_.markOnline();
    co_return;
}

QCoro::Task<std::optional<ApiResponse>> ConnectivityInterceptor::onError(ApiError &error)
{
    // Either flag keeps a failure from marking the backend offline; onResponse checks neither, so
    // a success still marks it online.
    const bool suppressed = error.request().flag(RequestExtras::kSkipConnectivityCheck, false) ||
                            error.request().flag(RequestExtras::kSilentHeartbeat, false);
    if (!suppressed && isNetworkFailure(error)) {
        QString reason = error.message();
        if (reason.isEmpty())
            reason = error.underlying().describe();
        service_.markOffline(reason);
    }
    co_return std::nullopt;
}

} // namespace vesk
