#include "core/network/interceptors/request_log_interceptor.h"

#include "core/logging/app_logger.h"
#include "core/logging/log_redaction.h"

namespace vesk {

namespace {
// A body is logged up to this many bytes: replies run to megabytes, and a whole one would be
// copied several times over for a line nobody reads to the end.
constexpr qsizetype kLoggedBodyBytes = 2048;

bool isAuthPath(const ApiRequest &request)
{
    const QString path = request.url.isValid() ? request.url.path() : request.path;
    return path.contains(QLatin1String("/auth/")) || path.startsWith(QLatin1String("auth/"));
}

// The AI assistant's "chat/" call: its body is the user's prompt.
bool isPromptPath(const QString &path)
{
    return path == QLatin1String("chat/") || path.endsWith(QLatin1String("/chat/"));
}
} // namespace

QString RequestLogInterceptor::describeBody(const ApiRequest &request, const QByteArray &body)
{
    if (body.isEmpty())
        return {};
    const QString path = request.url.isValid() ? request.url.path() : request.path;
    if (isAuthPath(request) || isPromptPath(path) || LogRedaction::isPeopleLookup(path) ||
        LogRedaction::isLetterPath(path))
        return QStringLiteral("<omitted>");
    if (body.size() <= kLoggedBodyBytes)
        return LogRedaction::redactBody(body);
    QByteArray prefix = body.left(kLoggedBodyBytes);
    // Never end inside a UTF-8 sequence.
    while (!prefix.isEmpty() && (uchar(prefix.back()) & 0xC0) == 0x80)
        prefix.chop(1);
    if (!prefix.isEmpty() && uchar(prefix.back()) >= 0xC0)
        prefix.chop(1);
    return LogRedaction::redactBodyStart(prefix) +
           QStringLiteral("… (%1 bytes in all)").arg(body.size());
}

QString RequestLogInterceptor::describeRequest(const ApiRequest &request)
{
    return QString::fromLatin1(request.method) + QLatin1Char(' ') +
           LogRedaction::maskUrl(request.url);
}

QCoro::Task<> RequestLogInterceptor::onRequest(ApiRequest &request)
{
    QStringList headers;
    for (const auto &[name, value] : LogRedaction::maskHeaders(request.headers))
        headers.append(QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromUtf8(value));
    QString message = describeRequest(request) + QStringLiteral("\nheaders: ") +
                      headers.join(QStringLiteral(", "));
    if (request.multipart)
        message += QStringLiteral("\nbody: <multipart, %1 fields>").arg(request.multipart->size());
    else if (request.body && !request.body->isEmpty())
        message += QStringLiteral("\nbody: ") + describeBody(request, *request.body);
    logger_->log(LogLevel::Debug, QStringLiteral("http-request"), message);
    co_return;
}

QCoro::Task<> RequestLogInterceptor::onResponse(ApiResponse &response)
{
    if (response.request.responseKind != ResponseKind::Json)
        co_return;
    QString message =
        QString::number(response.status) + QLatin1Char(' ') + describeRequest(response.request);
    if (!response.body.isEmpty())
        message += QStringLiteral("\nbody: ") + describeBody(response.request, response.body);
    logger_->log(LogLevel::Debug, QStringLiteral("http-response"), message);
    co_return;
}

QCoro::Task<std::optional<ApiResponse>> RequestLogInterceptor::onError(ApiError &error)
{
    if (error.response() && error.request().responseKind != ResponseKind::Json)
        co_return std::nullopt;
    QString message = QStringLiteral("[%1] ").arg(apiErrorTypeName(error.type())) +
                      describeRequest(error.request());
    if (error.response()) {
        message += QStringLiteral(" status ") + QString::number(error.status());
        if (!error.response()->body.isEmpty())
            message +=
                QStringLiteral("\nbody: ") + describeBody(error.request(), error.response()->body);
    }
    // The message of a sign-in or letters failure is the server's text from its body, which
    // can repeat what was sent (the code, the phone number, a letter's text); it stays out of
    // the log like the body.
    const ApiRequest &failed = error.request();
    const bool privateBody =
        isAuthPath(failed) ||
        LogRedaction::isLetterPath(failed.url.isValid() ? failed.url.path() : failed.path);
    const QString errorText = error.response() && privateBody
                                  ? QStringLiteral("<omitted>")
                                  : LogRedaction::maskText(error.message());
    logger_->log(LogLevel::Debug, QStringLiteral("http-error"), message, errorText);
    co_return std::nullopt;
}

} // namespace vesk
