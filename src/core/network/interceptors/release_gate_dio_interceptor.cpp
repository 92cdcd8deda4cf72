/*
 * Decides before a request is sent whether it may go: exempt paths pass at once, an approved gate
 * lets the others through, a blocked one throws, and a pending one suspends the request until the
 * gate gives its result. Refusals are thrown as cancelled errors whose messages share one prefix.
 */
#include "core/network/interceptors/release_gate_dio_interceptor.h"

#include "core/logging/app_logger.h"
#include "core/logging/log_redaction.h"

namespace vesk {

namespace {
const QString kBlockedPrefix = QStringLiteral("Blocked by Release Gate: ");
}

bool ReleaseGateDioInterceptor::isExempt(const QString &path)
{
    // Lowercasing makes the match ignore case: "/Storage/App.DMG" is exempt, while
    // "/files/app.dmg" is not, because it lacks "storage".
    const QString lower = path.toLower();
    if (lower.contains(QLatin1String("/releases/check/")))
        return true;
    return lower.contains(QLatin1String("storage")) &&
           (lower.endsWith(QLatin1String(".dmg")) || lower.endsWith(QLatin1String(".exe")) ||
            lower.endsWith(QLatin1String(".zip")));
}

QCoro::Task<> ReleaseGateDioInterceptor::onRequest(ApiRequest &request)
{
    // With a valid URL only its path is tested, so a query ending in ".zip" exempts nothing.
    const QString path = request.url.isValid() ? request.url.path() : request.path;
    if (isExempt(path))
        co_return;
    const QString address = LogRedaction::maskUrl(request.url);
    switch (gate_.status()) {
    case ReleaseGateStatus::approved:
        co_return;
    case ReleaseGateStatus::blocked: {
        const QString reason = gate_.reason().value_or(
            QStringLiteral("Application update required or system in maintenance mode."));
        logger_->warning(
            QStringLiteral("ReleaseGateDioInterceptor: Rejecting request to \"%1\" because release "
                           "gate is BLOCKED (%2).")
                .arg(address, reason));
        throw ApiError(ApiErrorType::cancelled, request, kBlockedPrefix + reason);
    }
    case ReleaseGateStatus::pending:
        break;
    }
    logger_->info(
        QStringLiteral("ReleaseGateDioInterceptor: Holding request to \"%1\" until startup release "
                       "check completes...")
            .arg(path));
    bool approved = false;
    try {
        approved = co_await gate_.waitForResult();
    } catch (...) {
        // A wait that throws counts as a refusal, so the request goes on only after an explicit
        // approval.
        approved = false;
    }
    if (approved)
        co_return;
    logger_->warning(
        QStringLiteral("ReleaseGateDioInterceptor: Request to \"%1\" rejected after startup check "
                       "finished with non-approved status.")
            .arg(address));
    // The reason is read after the wait, so it reflects the gate's state at that point.
    throw ApiError(ApiErrorType::cancelled, request,
                   kBlockedPrefix + gate_.reason().value_or(QStringLiteral(
                                        "Startup release check did not approve API traffic.")));
}

} // namespace vesk
