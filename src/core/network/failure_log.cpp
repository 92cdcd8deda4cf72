/*
 * Rethrows a stored exception to learn its type, then builds a masked text from it.
 */
#include "core/network/failure_log.h"

#include "core/logging/log_redaction.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"

namespace vesk {

QString describeFailureForLog(std::exception_ptr failure)
{
    // The first matching handler wins, so the general std::exception handler comes after the
    // specific ones. The pointer must not be null, as rethrowing a null one is undefined.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        QString text = apiErrorTypeName(error.type());
        if (error.status() != 0)
            text += QLatin1Char(' ') + QString::number(error.status());
        return LogRedaction::maskText(text + QStringLiteral(": ") + error.message());
    } catch (const ApiException &error) {
        return LogRedaction::maskText(error.message());
    } catch (const std::exception &error) {
        return LogRedaction::maskText(QString::fromUtf8(error.what()));
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace vesk
