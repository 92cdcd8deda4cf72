#pragma once

#include "core/network/api_request.h"

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

namespace vesk {

enum class ApiErrorType
{
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancelled,
    connectionError,
    // The reply is larger than the client keeps in memory (TransportSettings::maxReplyBytes).
    responseTooLarge,
    unknown,
};

QString apiErrorTypeName(ApiErrorType type);

// What went wrong underneath a failed request, as the transport saw it.
struct UnderlyingError
{
    enum class Kind
    {
        None,
        Socket,
        TlsHandshake,
        Tls,
        HttpProtocol,
        InputOutput,
        Other
    };
    Kind kind = Kind::None;
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
    // Already free of addresses and secrets.
    QString text;

    bool isSet() const { return kind != Kind::None; }
    // "<kind name>: <text>", the form the error mapping searches.
    QString describe() const;
};

// The failure of a request through the shared client: its type, the response when one came
// back, the underlying error and a message. The error mapping replaces the message with the
// text a user is shown; everything else is kept.
class ApiError : public std::exception
{
public:
    ApiError(ApiErrorType type, ApiRequest request, QString message,
             std::optional<ApiResponse> response = {}, UnderlyingError underlying = {});

    ApiErrorType type() const { return type_; }
    const ApiRequest &request() const { return request_; }
    const std::optional<ApiResponse> &response() const { return response_; }
    int status() const { return response_ ? response_->status : 0; }
    const UnderlyingError &underlying() const { return underlying_; }
    const QString &message() const { return message_; }

    ApiError withMessage(const QString &message) const;

    // The client's own technical text for a failure; it never holds the address, so digits
    // of a port or a host cannot be mistaken for a status.
    static QString technicalMessage(ApiErrorType type, int status, const QString &detail);
    // Marks the client's technical texts (the status-validation option).
    static constexpr auto kValidationMark = "validateStatus";
    static constexpr auto kTypeName = "ApiError";

    const char *what() const noexcept override;

private:
    ApiErrorType type_;
    ApiRequest request_;
    QString message_;
    std::optional<ApiResponse> response_;
    UnderlyingError underlying_;
    QByteArray what_;
};

} // namespace vesk
