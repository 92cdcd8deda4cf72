#pragma once

#include "core/network/api_exception.h"
#include "core/network/api_request.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <initializer_list>
#include <stdexcept>

namespace vesk {

class TranslationService;

// A reply of another shape than the call reads: the call fails like an unreadable reply.
class TaskAnswerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A local file of an upload that cannot be read: the upload fails before anything is sent.
class TaskFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A refused task call whose reply was an object with a non-empty "error": the user's text as
// ApiException carries it, and that "error" text for callers that show it as it is.
class TaskReplyException : public ApiException
{
public:
    TaskReplyException(QString message, QString replyError)
        : ApiException(std::move(message)), replyError_(std::move(replyError))
    {}

    const QString &replyError() const { return replyError_; }

private:
    QString replyError_;
};

// Reading the replies of task calls.
namespace TaskAnswer {

// The reply as an object; anything else throws TaskAnswerError.
QJsonObject objectOf(const ApiResponse &response);
// The record of a record call: the value under the key whenever the key is there (a null or
// a value that is not an object throws TaskAnswerError), else the whole object.
QJsonObject record(const ApiResponse &response, const char *key);
// The list of a list call: a bare array, or the first value that is not null among the keys
// of an object when it is an array; anything else is the empty list.
QJsonArray list(const ApiResponse &response, std::initializer_list<const char *> keys);

// The failure as a log line shows it, with addresses and secrets masked.
QString describe(std::exception_ptr failure);

// Rethrows the failure the way callers receive it: as ApiException with the text a user is
// shown ("errors.invalid_response" for an unreadable reply, "errors.not_found" for a blank
// identifier, "errors.file_unreadable" for an unreadable upload); a reply object with a
// non-empty "error" text gives TaskReplyException.
[[noreturn]] void rethrowForCaller(std::exception_ptr failure,
                                   const TranslationService &translations);

} // namespace TaskAnswer

} // namespace vesk
