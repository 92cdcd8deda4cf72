/*
 * Unpacks the JSON answers of chat calls and turns their failures into what callers receive. The
 * readers signal an unusable answer by throwing, and a call that catches such a failure can pass
 * it to the log text and to the rethrow.
 */
#include "chat_answer.h"

#include "core/i18n/translation_service.h"
#include "core/logging/log_redaction.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"
#include "core/network/error_mapping.h"
#include "core/network/failure_log.h"

namespace vesk::ChatAnswer {

QJsonObject objectOf(const ApiResponse &response)
{
    if (!response.data.isObject())
        throw ChatAnswerError("the answer is not a JSON object");
    return response.data.toObject();
}

QJsonObject wrapped(const QJsonObject &answer, const char *key)
{
    // A value of another kind under the key, such as a list or null, also yields the whole answer
    // rather than an error.
    const QJsonValue inner = answer.value(QLatin1String(key));
    return inner.isObject() ? inner.toObject() : answer;
}

bool flag(const QJsonObject &answer, const char *key, bool fallback)
{
    return ChatFields::booleanOr(answer, {key}, fallback);
}

QString describe(std::exception_ptr failure)
{
    return describeFailureForLog(failure);
}

void rethrowForCaller(std::exception_ptr failure, const TranslationService &translations)
{
    try {
        // Rethrowing is how the type inside the pointer is found, so the pointer must not be null.
        // A type without a handler here leaves the function as it came.
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        throw ApiException(mapErrorToMessage(error, translations));
    } catch (const ChatAnswerError &) {
        throw ApiException(translations.translate(QStringLiteral("errors.invalid_response")));
    } catch (const JsonTypeError &) {
        throw ApiException(translations.translate(QStringLiteral("errors.invalid_response")));
    }
}

} // namespace vesk::ChatAnswer
