/*
 * Names failures in words and carries them as exceptions. technicalMessage builds the client's own
 * text from a type name plus a status or a detail, and describe does the like for the underlying
 * cause. ApiError has no setters: withMessage returns a copy with another text and keeps the type,
 * request, response and cause.
 */
#include "core/network/api_error.h"

namespace vesk {

QString apiErrorTypeName(ApiErrorType type)
{
    switch (type) {
    case ApiErrorType::connectionTimeout:
        return QStringLiteral("connection timeout");
    case ApiErrorType::sendTimeout:
        return QStringLiteral("send timeout");
    case ApiErrorType::receiveTimeout:
        return QStringLiteral("receive timeout");
    case ApiErrorType::badCertificate:
        return QStringLiteral("bad certificate");
    case ApiErrorType::badResponse:
        return QStringLiteral("bad response");
    case ApiErrorType::cancelled:
        return QStringLiteral("request cancelled");
    case ApiErrorType::connectionError:
        return QStringLiteral("connection error");
    case ApiErrorType::responseTooLarge:
        return QStringLiteral("response too large");
    case ApiErrorType::unknown:
        return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

QString UnderlyingError::describe() const
{
    // None gives an empty text whatever `text` holds. Socket with "timed out" gives "SocketError:
    // timed out"; with an empty `text` it gives "SocketError" alone, without a colon.
    QString name;
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Socket:
        name = QStringLiteral("SocketError");
        break;
    case Kind::TlsHandshake:
        name = QStringLiteral("TlsHandshakeError");
        break;
    case Kind::Tls:
        name = QStringLiteral("TlsError");
        break;
    case Kind::HttpProtocol:
        name = QStringLiteral("HttpProtocolError");
        break;
    case Kind::InputOutput:
        name = QStringLiteral("InputOutputError");
        break;
    case Kind::Other:
        name = QStringLiteral("Error");
        break;
    }
    return text.isEmpty() ? name : name + QStringLiteral(": ") + text;
}

// what_ is made from the member message_, since the parameter has been moved from by then;
// message_ must stay declared before what_ in the class.
ApiError::ApiError(ApiErrorType type, ApiRequest request, QString message,
                   std::optional<ApiResponse> response, UnderlyingError underlying)
    : type_(type), request_(std::move(request)), message_(std::move(message)),
      response_(std::move(response)), underlying_(std::move(underlying)), what_(message_.toUtf8())
{}

ApiError ApiError::withMessage(const QString &message) const
{
    return ApiError(type_, request_, message, response_, underlying_);
}

QString ApiError::technicalMessage(ApiErrorType type, int status, const QString &detail)
{
    QString text =
        QStringLiteral("%1 [%2]: ").arg(QLatin1String(kTypeName), apiErrorTypeName(type));
    // A bad response uses the status and drops the detail, so 503 reads "ApiError [bad response]:
    // the server answered with status 503, ...". Other types use the detail and ignore the status.
    if (type == ApiErrorType::badResponse)
        return text + QStringLiteral("the server answered with status %1, which the client rejects "
                                     "(%2 accepts only success statuses).")
                          .arg(status)
                          .arg(QLatin1String(kValidationMark));
    return text + detail;
}

const char *ApiError::what() const noexcept
{
    // The pointer leads into what_ and is valid only while this ApiError lives.
    return what_.constData();
}

} // namespace vesk
