/*
 * Reads the replies of task calls and turns their failures into the exceptions that callers
 * receive. The readers throw TaskAnswerError for a shape they cannot accept, except list, which
 * falls back to an empty array. rethrowForCaller later maps that error, along with path, file and
 * client errors, to translated text.
 */
#include "task_answer.h"

#include "core/i18n/translation_service.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"
#include "core/network/error_mapping.h"
#include "core/network/failure_log.h"
#include "core/records/json_fields.h"
#include "task_api_paths.h"

namespace vesk::TaskAnswer {

QJsonObject objectOf(const ApiResponse &response)
{
    if (!response.data.isObject())
        throw TaskAnswerError("the reply is not a JSON object");
    return response.data.toObject();
}

QJsonObject record(const ApiResponse &response, const char *key)
{
    const QJsonObject answer = objectOf(response);
    const QLatin1StringView name(key);
    // Tests for presence, not for null: with the key "task", {"id":"7"} is returned whole, but
    // {"task":null} goes on to the throw below instead of passing for a record.
    if (!answer.contains(name))
        return answer;
    const QJsonValue inner = answer.value(name);
    if (!inner.isObject())
        throw TaskAnswerError("the reply's record is not a JSON object");
    return inner.toObject();
}

QJsonArray list(const ApiResponse &response, std::initializer_list<const char *> keys)
{
    if (response.data.isArray())
        return response.data.toArray();
    if (!response.data.isObject())
        return {};
    const QJsonObject answer = response.data.toObject();
    for (const char *key : keys) {
        const QJsonValue value = answer.value(QLatin1StringView(key));
        // Only a missing or null value moves on to the next key. With keys "a" and "b",
        // {"a":null,"b":[1]} gives [1], but {"a":5,"b":[1]} gives an empty list.
        if (value.isUndefined() || value.isNull())
            continue;
        return value.isArray() ? value.toArray() : QJsonArray();
    }
    return {};
}

QString describe(std::exception_ptr failure)
{
    return describeFailureForLog(failure);
}

// The failure must not be null, as std::rethrow_exception requires. Something thrown that is not a
// std::exception matches no handler and leaves unchanged.
void rethrowForCaller(std::exception_ptr failure, const TranslationService &translations)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &) {
        // A bare throw keeps the dynamic type, so a TaskReplyException passes through with its
        // reply text.
        throw;
    } catch (const ApiError &error) {
        const QString message = mapErrorToMessage(error, translations);
        if (error.response()) {
            const QJsonValue replyError =
                error.response()->data.toObject().value(QStringLiteral("error"));
            if (replyError.isString() && !replyError.toString().trimmed().isEmpty())
                throw TaskReplyException(message, replyError.toString().trimmed());
        }
        throw ApiException(message);
    } catch (const TaskAnswerError &) {
        throw ApiException(translations.translate(QStringLiteral("errors.invalid_response")));
    } catch (const JsonTypeError &) {
        throw ApiException(translations.translate(QStringLiteral("errors.invalid_response")));
    } catch (const TaskPathError &) {
        throw ApiException(translations.translate(QStringLiteral("errors.not_found")));
    } catch (const TaskFileError &) {
        throw ApiException(translations.translate(QStringLiteral("errors.file_unreadable")));
    } catch (const std::exception &error) {
        throw ApiException(mapErrorToMessage(error, translations));
    }
}

} // namespace vesk::TaskAnswer
