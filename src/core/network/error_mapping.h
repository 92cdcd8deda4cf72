#pragma once

#include "core/network/api_error.h"

#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>

namespace vesk {

class TranslationService;

// Turns a failure into the one line a user is shown: the server's own message when the
// response carries one, else a translated text chosen by the kind of failure. Applying it to
// a failure whose message it already replaced gives the same text again. The texts come from
// the given translations.
QString mapErrorToMessage(const ApiError &error, const TranslationService &translations);
QString mapErrorToMessage(const QString &text, const TranslationService &translations);
QString mapErrorToMessage(const std::exception &error, const TranslationService &translations);
QString mapErrorToMessage(std::exception_ptr error, const TranslationService &translations);

QString httpErrorMessage(const ApiError &error, const TranslationService &translations);
// The server's message from a response body (a JSON value, or the raw body as a text).
std::optional<QString> extractServerErrorMessage(const QJsonValue &body);
QString cleanErrorText(const QString &text, const TranslationService &translations);

// Names under which this platform's failures show up in error texts.
namespace PlatformErrorNames {
inline constexpr auto kSocketFailure = "SocketError";
inline constexpr auto kTlsHandshakeFailure = "TlsHandshakeError";
} // namespace PlatformErrorNames

} // namespace vesk
