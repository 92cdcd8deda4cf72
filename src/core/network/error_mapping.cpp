/*
 * Several entry points narrow down to two workers: httpErrorMessage for a typed ApiError and
 * cleanErrorText for a plain text. Both may call extractServerErrorMessage, which decodes a body
 * and lets fromMap pick one value out of its JSON object, so a server's own words are found the
 * same way on both paths. The typed path tries that first, then the kind of failure, and hands the
 * error's own message to cleanErrorText only as a last step. Nothing changes between calls, as the
 * only shared objects are constant regular expressions.
 */
#include "core/network/error_mapping.h"

#include "core/i18n/translation_service.h"
#include "core/network/api_exception.h"
#include "core/records/json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace vesk {

namespace {

// The texts of one call: tr("key") is the key's text in the translations it was given.
struct Texts
{
    // Held by reference, so a Texts must not outlive the translations it was built from.
    const TranslationService &translations;
    QString operator()(const char *key) const
    {
        return translations.translate(QString::fromLatin1(key));
    }
};

// Null and undefined come out as an empty text, which nonEmpty then turns into "no message".
QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return JsonFields::numberText(value.toDouble());
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

// A value that is not a string counts as blank too, so a false result tells callers that
// toString() gives usable text.
bool isBlankText(const QJsonValue &value)
{
    return !value.isString() || value.toString().trimmed().isEmpty();
}

std::optional<QString> nonEmpty(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The keys of the JSON object that `text` holds, in the order the server wrote them (a
// QJsonObject sorts its keys); `text` is known to parse as an object.
QStringList topLevelKeys(const QString &text)
{
    // Depth counts braces and brackets alike, and a key is expected only after the outer "{" or a
    // comma at depth 1. In {"b":[1,2],"a":0} the comma inside the list is at depth 2 and is passed
    // over, which gives b, a.
    QStringList keys;
    int depth = 0;
    bool expectKey = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype start = i;
            // The whole string is skipped here, so brackets and commas inside it never reach the
            // depth count. A backslash also skips the character after it, so an escaped quote does
            // not end the string.
            for (++i; i < text.size() && text.at(i) != QLatin1Char('"'); ++i) {
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            }
            if (depth == 1 && expectKey) {
                // The key is cut out with its quotes and decoded as a one-element JSON array, so
                // that its escapes are resolved and it equals the key QJsonObject holds.
                const QByteArray quoted = text.mid(start, i - start + 1).toUtf8();
                const QJsonArray decoded =
                    QJsonDocument::fromJson(QByteArray("[") + quoted + QByteArray("]")).array();
                keys.append(decoded.isEmpty() ? QString() : decoded.first().toString());
                expectKey = false;
            }
            continue;
        }
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
            if (depth == 1)
                expectKey = c == QLatin1Char('{');
        } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 1) {
            expectKey = true;
        }
    }
    return keys;
}

// `order`: the map's keys as the server sent them, when known; else the map's own order.
std::optional<QString> fromMap(const QJsonObject &map, const QStringList &order = {})
{
    // A key with a null value counts as absent: {"error":null,"message":"x"} goes on to "message".
    auto present = [&](const char *key) {
        const QJsonValue value = map.value(QLatin1String(key));
        return !value.isUndefined() && !value.isNull();
    };
    // The known keys are tried in a fixed order, and the first one present decides alone. If its
    // value holds no text, the result is "no message" and later keys are not looked at.
    if (present("error")) {
        const QJsonValue value = map.value(QLatin1String("error"));
        if (!isBlankText(value))
            return value.toString().trimmed();
        // A nested object goes through the same search, so {"error":{"message":"x"}} gives x. No
        // key order is passed down, so its fallback loop runs in the map's sorted order.
        if (value.isObject())
            return fromMap(value.toObject());
        if (value.isArray() && !value.toArray().isEmpty())
            return nonEmpty(textForm(value.toArray().first()));
        return nonEmpty(textForm(value));
    }
    if (present("message")) {
        const QJsonValue value = map.value(QLatin1String("message"));
        if (!isBlankText(value))
            return value.toString().trimmed();
        if (value.isArray() && !value.toArray().isEmpty())
            return nonEmpty(textForm(value.toArray().first()));
        return nonEmpty(textForm(value));
    }
    if (present("detail")) {
        const QJsonValue value = map.value(QLatin1String("detail"));
        if (!isBlankText(value))
            return value.toString().trimmed();
        // A list whose first item is an object with "msg" gives just that text. Any other list is
        // joined, so ["a","b"] becomes "a, b".
        if (value.isArray() && !value.toArray().isEmpty()) {
            const QJsonArray list = value.toArray();
            const QJsonValue first = list.first();
            if (first.isObject() && first.toObject().contains(QLatin1String("msg")))
                return nonEmpty(textForm(first.toObject().value(QLatin1String("msg"))));
            QStringList parts;
            for (const QJsonValue &item : list)
                parts.append(textForm(item));
            return nonEmpty(parts.join(QStringLiteral(", ")));
        }
        return nonEmpty(textForm(value));
    }
    if (present("non_field_errors")) {
        const QJsonValue value = map.value(QLatin1String("non_field_errors"));
        if (value.isArray() && !value.toArray().isEmpty())
            return nonEmpty(textForm(value.toArray().first()));
        return nonEmpty(textForm(value));
    }
    // "The first entry" is the first the server wrote.
    QStringList keys = order;
    // A key written twice is held once by the map, so duplicates go before the sizes are compared.
    // A size that still differs, as when no order was given, means the list cannot stand for the
    // map, and the map's own keys are used.
    keys.removeDuplicates();
    if (keys.size() != map.size())
        keys = map.keys();
    // A non-empty list keeps its key, so {"email":["taken"]} gives "email: taken", while a plain
    // string is returned without one. Numbers, booleans, objects and empty lists are passed over.
    for (const QString &key : std::as_const(keys)) {
        const QJsonValue value = map.value(key);
        if (value.isArray() && !value.toArray().isEmpty())
            return key + QStringLiteral(": ") + textForm(value.toArray().first()).trimmed();
        if (!isBlankText(value))
            return value.toString().trimmed();
    }
    return std::nullopt;
}

// Whole status numbers only, after addresses are taken out, so that "127.0.0.1:4013" or a
// host name with digits never decides the message.
bool mentionsStatus(const QString &text, const char *status)
{
    static const QRegularExpression addresses(QStringLiteral(
        R"([A-Za-z][A-Za-z0-9+.-]*://\S+|\b(?:\d{1,3}\.){3}\d{1,3}(?::\d+)?|\[[0-9A-Fa-f:]+\](?::\d+)?|:\d{2,5}\b)"));
    QString stripped = text;
    // A space takes the address's place so that the text on either side cannot join into a new
    // number. A number straight after a colon is taken for a port: "status: 404" keeps its 404,
    // "status:404" does not.
    stripped.replace(addresses, QStringLiteral(" "));
    // The number may not touch another digit or a dot, so 401 is not found in 4013 or in 1.401.
    const QRegularExpression number(
        QStringLiteral(R"((?<![\d.])%1(?![\d.]))").arg(QLatin1String(status)));
    return number.match(stripped).hasMatch();
}

bool containsNetworkFailureName(const QString &text)
{
    return text.contains(QLatin1String(PlatformErrorNames::kSocketFailure)) ||
           text.contains(QLatin1String(PlatformErrorNames::kTlsHandshakeFailure)) ||
           text.contains(QLatin1String("Network is unreachable"));
}

} // namespace

std::optional<QString> extractServerErrorMessage(const QJsonValue &body)
{
    if (body.isObject())
        return fromMap(body.toObject());
    if (!body.isString())
        return std::nullopt;
    const QString text = body.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError parseError;
    // Wrapped in an array so that a bare JSON text or number decodes too.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &parseError);
    // A text such as "1, 2" parses inside the added brackets but yields two elements, so it is
    // treated as plain text as well. Plain text is itself the message, unless it looks like an
    // HTML page.
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1) {
        if (text.startsWith(QLatin1Char('<')) || text.contains(QLatin1String("<!DOCTYPE")))
            return std::nullopt;
        return text;
    }
    const QJsonValue decoded = document.array().first();
    if (decoded.isObject())
        return fromMap(decoded.toObject(), topLevelKeys(text));
    if (!isBlankText(decoded))
        return decoded.toString().trimmed();
    // A bare number, boolean, null or list carries no message, so a body of just 404 ends here.
    return std::nullopt;
}

QString cleanErrorText(const QString &input, const TranslationService &translations)
{
    const Texts tr{translations};
    QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    static const QRegularExpression exceptionPrefix(QStringLiteral(R"(^Exception:\s*)"));
    text.remove(exceptionPrefix);
    // Text with either mark is technical and is never returned as it stands: each path in this
    // block ends in a translated text. The checks run in order, so a text naming both 403 and 401
    // reads as forbidden.
    if (text.startsWith(QLatin1String(ApiError::kTypeName)) ||
        text.contains(QLatin1String(ApiError::kValidationMark))) {
        if (mentionsStatus(text, "403"))
            return tr("errors.forbidden");
        if (mentionsStatus(text, "401"))
            return tr("errors.unauthorized");
        if (mentionsStatus(text, "404"))
            return tr("errors.not_found");
        if (mentionsStatus(text, "413"))
            return tr("errors.payload_too_large");
        if (!mentionsStatus(text, "500") && !mentionsStatus(text, "502") &&
            !mentionsStatus(text, "503"))
            return tr("errors.server_connection_error");
        return tr("errors.server_error");
    }
    // If the braces hold no JSON message, the text falls through and is returned unchanged.
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'))) {
        const auto server = extractServerErrorMessage(QJsonValue(text));
        if (server && !server->isEmpty())
            return *server;
    }
    return text;
}

QString httpErrorMessage(const ApiError &error, const TranslationService &translations)
{
    const Texts tr{translations};
    // The server's words win over the kind of failure, whatever the error's type.
    if (error.response() && !error.response()->body.isEmpty()) {
        const auto server =
            extractServerErrorMessage(QJsonValue(QString::fromUtf8(error.response()->body)));
        if (server && !server->isEmpty())
            return *server;
    }
    switch (error.type()) {
    case ApiErrorType::badCertificate:
        return tr("errors.bad_certificate");
    case ApiErrorType::badResponse:
        switch (error.status()) {
        case 401:
            return tr("errors.unauthorized");
        case 403:
            return tr("errors.forbidden");
        case 404:
            return tr("errors.not_found");
        case 413:
            return tr("errors.payload_too_large");
        default:
            // Other statuses below 500, such as 422, leave both switches and fall back on the
            // error's own message.
            if (error.status() >= 500)
                return tr("errors.server_error");
        }
        break;
    case ApiErrorType::cancelled:
        return tr("errors.operation_cancelled");
    case ApiErrorType::responseTooLarge:
        return tr("errors.response_too_large");
    case ApiErrorType::unknown: {
        QString text = error.underlying().describe();
        if (text.isEmpty())
            text = error.message();
        if (containsNetworkFailureName(text))
            return tr("common.network_error");
        break;
    }
    case ApiErrorType::connectionTimeout:
    case ApiErrorType::sendTimeout:
    case ApiErrorType::receiveTimeout:
    case ApiErrorType::connectionError:
        return tr("common.network_error");
    }
    if (!error.message().trimmed().isEmpty()) {
        const QString cleaned = cleanErrorText(error.message(), translations);
        if (!cleaned.isEmpty() && !cleaned.contains(QLatin1String(ApiError::kValidationMark)))
            return cleaned;
    }
    return tr("common.unknown_error");
}

QString mapErrorToMessage(const ApiError &error, const TranslationService &translations)
{
    return httpErrorMessage(error, translations);
}

// Blank input gives an empty string here, not the unknown-error text that the exception overloads
// end with.
QString mapErrorToMessage(const QString &text, const TranslationService &translations)
{
    return cleanErrorText(text, translations);
}

QString mapErrorToMessage(const std::exception &error, const TranslationService &translations)
{
    const Texts tr{translations};
    if (const auto *api = dynamic_cast<const ApiError *>(&error))
        return httpErrorMessage(*api, translations);
    // A blank message does not end the search; what() is tried next.
    if (const auto *exception = dynamic_cast<const ApiException *>(&error)) {
        if (!exception->message().trimmed().isEmpty())
            return cleanErrorText(exception->message(), translations);
    }
    const QString text = QString::fromUtf8(error.what());
    if (!text.trimmed().isEmpty())
        return cleanErrorText(text, translations);
    return tr("common.unknown_error");
}

QString mapErrorToMessage(std::exception_ptr error, const TranslationService &translations)
{
    const Texts tr{translations};
    // Rethrowing is the way to reach the stored exception, and it needs a non-null pointer. A null
    // one, like anything not derived from std::exception, ends in the unknown-error text.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return mapErrorToMessage(caught, translations);
    } catch (...) {
    }
    return tr("common.unknown_error");
}

} // namespace vesk
