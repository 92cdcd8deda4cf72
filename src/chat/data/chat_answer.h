#pragma once

#include "chat_fields.h"
#include "core/network/api_request.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <stdexcept>

namespace vesk {

class AppLogger;
class TranslationService;

// An answer of another shape than the call reads: the call fails like an HTTP failure.
class ChatAnswerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reading the answers of chat calls. Every answer must be a JSON object; a named key that
// holds the wrong kind of value fails the call.
namespace ChatAnswer {

QJsonObject objectOf(const ApiResponse &response);
// The object under the key when the key holds one, else the whole answer.
QJsonObject wrapped(const QJsonObject &answer, const char *key);
// The boolean under the key; missing or null gives the fallback.
bool flag(const QJsonObject &answer, const char *key, bool fallback);

// The list under the key read with the record's reader; missing or null is empty.
template <typename Record> QList<Record> listOf(const ApiResponse &response, const char *key)
{
    return ChatFields::records<Record>(objectOf(response), key);
}

// The failure as a log line shows it, with addresses and secrets masked.
QString describe(std::exception_ptr failure);

// Rethrows the failure the way callers receive it: an HTTP failure as ApiException with the
// text a user is shown, an unreadable answer as ApiException("errors.invalid_response"),
// anything else (a missing workspace, a blank identifier) unchanged.
[[noreturn]] void rethrowForCaller(std::exception_ptr failure,
                                   const TranslationService &translations);

} // namespace ChatAnswer

} // namespace vesk
