/*
 * Sends the running build's identity to the release service and turns the reply into a release
 * answer. A check first builds the query and refuses an address that is not allowed, before any
 * traffic. It then passes the request through the request log, the transport, optional
 * crash-report tracing and JSON parsing. A refused address, an unexpected status, an empty body or
 * unreadable JSON is logged and becomes the fallback answer, so startup is not blocked by a broken
 * service.
 */
#include "desktop/release/zendaril_release_repository.h"

#include "core/logging/app_logger.h"
#include "core/logging/crash_report_client.h"
#include "core/logging/log_redaction.h"
#include "core/network/interceptors/request_log_interceptor.h"
#include "core/records/json_fields.h"
#include "desktop/release/release_address.h"

#include <QElapsedTimer>
#include <QJsonDocument>

namespace vesk {

namespace {

const QString kTag = QStringLiteral("ZendarilReleaseRepository: ");

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Names the JSON kind for the log. Null and undefined share one name, and the object case leaves
// the switch to reach the final return.
QString kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Array:
        return QStringLiteral("List");
    case QJsonValue::String:
        return QStringLiteral("String");
    case QJsonValue::Double:
        return QStringLiteral("num");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("Null");
    case QJsonValue::Object:
        break;
    }
    return QStringLiteral("Map");
}

// Connecting and receiving are limited separately, each by the same kTimeout of 20 seconds.
TransportSettings releaseTransportSettings()
{
    TransportSettings settings;
    settings.connectTimeout = ZendarilReleaseRepository::kTimeout;
    settings.receiveTimeout = ZendarilReleaseRepository::kTimeout;
    return settings;
}

} // namespace

// The request log must be given the member logger_, since the parameter has been moved from by
// then. This works because logger_ is declared before requestLog_, and members are initialised in
// declaration order.
ZendarilReleaseRepository::ZendarilReleaseRepository(std::shared_ptr<AppLogger> logger,
                                                     QString baseAddress)
    : logger_(std::move(logger)), checkUrl_(releaseCheckUrlFor(baseAddress)),
      transport_(std::make_unique<HttpTransport>(releaseTransportSettings())),
      requestLog_(std::make_unique<RequestLogInterceptor>(logger_))
{
    attachCrashReportTracing(CrashReportClient::current());
}

void ZendarilReleaseRepository::attachCrashReportTracing(CrashReportClient *crashReports)
{
    // The first enabled client stays; later calls change nothing while it lives. QPointer turns
    // null when that client is destroyed, after which another can be attached.
    if (crashReports && crashReports->isEnabled() && !crashReports_)
        crashReports_ = crashReports;
}

// Defined here, where RequestLogInterceptor is a complete type: the header only forward-declares
// it, and unique_ptr needs the full type to delete it.
ZendarilReleaseRepository::~ZendarilReleaseRepository() = default;

// The identity is taken by value so that the coroutine owns its copy across suspension. Platform
// and version are sent even when empty, while a blank architecture or build number is left out of
// the query. The described list mirrors the query for the log line, so a new parameter belongs in
// both.
QCoro::Task<ReleaseCheckResponse>
ZendarilReleaseRepository::checkReleaseStatus(ReleaseIdentity identity)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), identity.platform);
    query.addQueryItem(QStringLiteral("version"), identity.version);
    QStringList described{QStringLiteral("platform: ") + identity.platform,
                          QStringLiteral("version: ") + identity.version};
    if (!identity.architecture.trimmed().isEmpty()) {
        query.addQueryItem(QStringLiteral("architecture"), identity.architecture.trimmed());
        described.append(QStringLiteral("architecture: ") + identity.architecture.trimmed());
    }
    if (!identity.buildNumber.trimmed().isEmpty()) {
        query.addQueryItem(QStringLiteral("build_number"), identity.buildNumber.trimmed());
        described.append(QStringLiteral("build_number: ") + identity.buildNumber.trimmed());
    }
    const QString address = checkUrl_.toString();
    // The answer decides whether this build may run: it must come from the service itself.
    if (!isSecureReleaseAddress(checkUrl_)) {
        logger_->warning(kTag + QStringLiteral("Refusing release service address %1: only https is "
                                               "used. Falling back to soft-fail supported default.")
                                    .arg(address));
        co_return ReleaseCheckResponse::fallback();
    }
    logger_->info(kTag + QStringLiteral("Checking release status with params={%1} at %2")
                             .arg(described.join(QStringLiteral(", ")), address));

    ApiRequest request = ApiRequest::get(address);
    // The URL is set from checkUrl_ and then given the query, and the request's own query field
    // gets the same parameters, so the two must be kept in step.
    request.url = checkUrl_;
    request.url.setQuery(query);
    request.query = query;
    request.setHeader("Accept", "application/json");
    ReleaseCheckResponse answer = co_await ask(std::move(request));
    co_return answer;
}

// Owns the request by value for the whole exchange. Each early exit returns the fallback, and the
// try block also covers the log interceptor and the record readers, so a standard exception from
// either ends in the fallback as well.
QCoro::Task<ReleaseCheckResponse> ZendarilReleaseRepository::ask(ApiRequest request)
{
    // Taken from checkUrl_ rather than the request, so the warnings below name the address without
    // the identity parameters.
    const QString address = checkUrl_.toString();
    try {
        co_await requestLog_->onRequest(request);
        const QString method = QString::fromLatin1(request.method);
        // Crash reporting is given this masked form of the URL, never the raw one.
        const QString masked = LogRedaction::maskUrl(request.url);
        QElapsedTimer elapsed;
        // Started after the request log has run, so the traced time covers the transport and not
        // the logging before it.
        elapsed.start();
        ApiResponse response;
        try {
            response = co_await transport_->execute(request);
        } catch (const ApiError &error) {
            // A failing status may arrive as a thrown ApiError or as a plain response, so tracing
            // stands on both paths. The rethrow skips the second block, which keeps it to one
            // trace per check.
            if (crashReports_) {
                crashReports_->traceRequest(method, masked, error.status(), elapsed.elapsed());
                // Only 500 to 599 is reported as a failure: 503 is both traced and captured, 404
                // is traced alone.
                if (error.status() >= 500 && error.status() <= 599)
                    crashReports_->captureFailedRequest(method, masked, error.status());
            }
            throw;
        }
        // Tested again after the wait, because the client may have been destroyed meanwhile and
        // the QPointer cleared.
        if (crashReports_) {
            crashReports_->traceRequest(method, masked, response.status, elapsed.elapsed());
            if (response.status >= 500 && response.status <= 599)
                crashReports_->captureFailedRequest(method, masked, response.status);
        }
        co_await requestLog_->onResponse(response);
        logger_->info(kTag + QStringLiteral("Response received [%1]: %2")
                                 .arg(response.status)
                                 .arg(QString::fromUtf8(response.body)));
        // Only a 200 with a body goes on to parsing; a 204, or a 200 with nothing in it, is
        // treated as no usable answer.
        if (response.status != 200 || response.body.isEmpty()) {
            logger_->warning(
                kTag + QStringLiteral("Unexpected response status code: %1").arg(response.status));
            co_return ReleaseCheckResponse::fallback();
        }
        // Decoded only for the length in the warning below, which therefore counts UTF-16 units
        // rather than bytes; parsing works on the raw body.
        const QString text = QString::fromUtf8(response.body);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            logger_->warning(kTag + QStringLiteral("Non-JSON response received from %1 (content "
                                                   "length: %2). Falling back to soft-fail "
                                                   "default.")
                                        .arg(address)
                                        .arg(text.size()));
            co_return ReleaseCheckResponse::fallback();
        }
        if (!document.isObject()) {
            // A QJsonDocument holds an object or an array, so what remains here is logged as
            // "List" or, for a document with neither, as "Null".
            const QJsonValue value =
                document.isArray() ? QJsonValue(document.array()) : QJsonValue();
            logger_->warning(kTag + QStringLiteral("Unexpected payload format from %1: %2")
                                        .arg(address, kindOf(value)));
            co_return ReleaseCheckResponse::fallback();
        }
        // Valid JSON can still fail here: a field of the wrong kind throws, and the whole answer
        // is dropped rather than used in part.
        const ReleaseCheckResponse answer = ReleaseCheckResponse::fromJson(document.object());
        logger_->info(kTag + QStringLiteral("Successfully received release check. "
                                            "isMaintenance=%1, isForceUpdate=%2, "
                                            "isUpdateAvailable=%3")
                                 .arg(yesNo(answer.isMaintenance()), yesNo(answer.isForceUpdate()),
                                      yesNo(answer.hasUpdate())));
        co_return answer;
    } catch (const std::exception &error) {
        logger_->warning(kTag + QStringLiteral("Failed to verify release version: %1. Falling "
                                               "back to soft-fail supported default.")
                                    .arg(QString::fromUtf8(error.what())));
    }
    // Reached only after the handler above has logged the error; the other paths have already
    // returned.
    co_return ReleaseCheckResponse::fallback();
}

} // namespace vesk
