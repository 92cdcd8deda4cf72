/*
 * Sorts a failed request into an unreachable backend or a real refusal by trying four clues in
 * turn: the answer's status, the error type, the underlying error's kind and, last, the error's
 * text.
 */
#include "chat_network_failure.h"

#include "core/network/api_error.h"

namespace vesk {

bool isTransientNetworkError(const std::exception &error)
{
    const auto *api = dynamic_cast<const ApiError *>(&error);
    // Errors of other classes count as refusals, so the caller gets to see them.
    if (!api)
        return false;
    const int status = api->status();
    // An answer with another status, such as 403, is not settled here but goes on to the checks
    // below.
    if (api->response() && (status >= 500 || status == 404 || status == 408))
        return true;
    switch (api->type()) {
    case ApiErrorType::connectionError:
    case ApiErrorType::connectionTimeout:
    case ApiErrorType::sendTimeout:
    case ApiErrorType::receiveTimeout:
        return true;
    default:
        break;
    }
    using Kind = UnderlyingError::Kind;
    switch (api->underlying().kind) {
    case Kind::Socket:
    case Kind::TlsHandshake:
    case Kind::Tls:
    case Kind::HttpProtocol:
        return true;
    default:
        break;
    }
    // Text is searched only when the type is unknown; any other type left at this point counts as
    // a refusal.
    if (api->type() != ApiErrorType::unknown)
        return false;
    const QString inner = api->underlying().text;
    const QString message = api->message();
    return inner.contains(QLatin1String("HandshakeException")) ||
           inner.contains(QLatin1String("SocketException")) ||
           inner.contains(QLatin1String("WRONG_VERSION_NUMBER")) ||
           message.contains(QLatin1String("HandshakeException")) ||
           message.contains(QLatin1String("WRONG_VERSION_NUMBER"));
}

} // namespace vesk
