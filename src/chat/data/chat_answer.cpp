#include "chat_answer.h"

#include "core/i18n/translation_service.h"
#include "core/logging/log_redaction.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"
#include "core/network/error_mapping.h"

namespace vesk::ChatAnswer {

QJsonObject objectOf(const ApiResponse &response)
{
    if (!response.data.isObject())
        throw ChatAnswerError("the answer is not a JSON object");
    return response.data.toObject();
}

QJsonObject wrapped(const QJsonObject &answer, const char *key)
{
    const QJsonValue inner = answer.value(QLatin1String(key));
    return inner.isObject() ? inner.toObject() : answer;
}

bool flag(const QJsonObject &answer, const char *key, bool fallback)
{
    return ChatFields::booleanOr(answer, {key}, fallback);
}

QString describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        QString text = apiErrorTypeName(error.type());
        if (error.status() != 0)
            text += QLatin1Char(' ') + QString::number(error.status());
        return LogRedaction::maskText(text + QStringLiteral(": ") + error.message());
    } catch (const std::exception &error) {
        return LogRedaction::maskText(QString::fromUtf8(error.what()));
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

void rethrowForCaller(std::exception_ptr failure, const TranslationService &translations)
{
    try {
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
