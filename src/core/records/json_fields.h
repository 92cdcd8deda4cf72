#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QtNumeric>

#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>

namespace vesk {

// A record read met a key whose value has the wrong JSON kind (a number where text belongs).
// The caller treats it like any other failure of the read.
class JsonTypeError : public std::runtime_error
{
public:
    explicit JsonTypeError(const QString &key)
        : std::runtime_error("unexpected JSON type for \"" + key.toStdString() + "\"")
    {}
};

// Tolerant, typed reads of wire and cache records: a missing key or null reads as absent; a
// present value of another kind throws JsonTypeError.
namespace JsonFields {

inline bool present(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return !value.isUndefined() && !value.isNull();
}

inline std::optional<QString> text(const QJsonObject &object, const QString &key)
{
    if (!present(object, key))
        return std::nullopt;
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw JsonTypeError(key);
    return value.toString();
}

inline std::optional<bool> boolean(const QJsonObject &object, const QString &key)
{
    if (!present(object, key))
        return std::nullopt;
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        throw JsonTypeError(key);
    return value.toBool();
}

inline std::optional<double> number(const QJsonObject &object, const QString &key)
{
    if (!present(object, key))
        return std::nullopt;
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        throw JsonTypeError(key);
    return value.toDouble();
}

// The whole part of a number (a fraction is cut towards zero) when that fits 64 bits; none for
// a value beyond the range or not finite, which a cast would turn into undefined behaviour.
inline std::optional<qint64> truncatedInteger(double d)
{
    // 2^63 is exactly representable; anything at or beyond it would overflow. NaN fails both.
    if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0))
        return std::nullopt;
    return qint64(d);
}

// The whole part of a number held at the 64-bit range's ends (NaN is 0): for amounts a
// reader must show as something rather than drop.
inline qint64 saturatedInteger(double d)
{
    if (const auto whole = truncatedInteger(d))
        return *whole;
    if (d > 0)
        return std::numeric_limits<qint64>::max();
    if (d < 0)
        return std::numeric_limits<qint64>::min();
    return 0;
}

// A number cut to a whole number; a number past the 64-bit range reads as absent.
inline std::optional<qint64> integer(const QJsonObject &object, const QString &key)
{
    const auto value = number(object, key);
    if (!value)
        return std::nullopt;
    return truncatedInteger(*value);
}

inline std::optional<QJsonObject> object(const QJsonObject &object, const QString &key)
{
    if (!present(object, key))
        return std::nullopt;
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        throw JsonTypeError(key);
    return value.toObject();
}

inline std::optional<QJsonArray> array(const QJsonObject &object, const QString &key)
{
    if (!present(object, key))
        return std::nullopt;
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        throw JsonTypeError(key);
    return value.toArray();
}

// The number as a 64-bit whole number when it is exactly one; none for a fraction, and for a
// value outside the range, which a cast would turn into undefined behaviour.
inline std::optional<qint64> exactInteger(double d)
{
    const auto whole = truncatedInteger(d);
    if (!whole || double(*whole) != d)
        return std::nullopt;
    return whole;
}

// A number as text: a whole one as its digits, any other (a fraction, one past 64 bits) as
// it is, never the garbage of a cast.
inline QString numberText(double d)
{
    if (const auto whole = exactInteger(d))
        return QString::number(*whole);
    return QString::number(d);
}

// Any kind, as its text form (identifiers arrive as numbers from some endpoints).
inline std::optional<QString> anyAsText(const QJsonObject &object, const QString &key)
{
    if (!present(object, key))
        return std::nullopt;
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return numberText(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromUtf8(value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// A whole number from any kind: a number's integer part (truncated towards zero), or a text
// that is a plain decimal whole number; anything else, and any value outside the 64-bit range,
// is none. Never throws: money and counters must not fail a whole record.
inline std::optional<qint64> wholeNumber(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble())
        return truncatedInteger(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

// A real number from any kind: a finite number, or a text that parses as one; else none.
inline std::optional<double> realNumber(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble()) {
        const double d = value.toDouble();
        return qIsFinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (ok && qIsFinite(parsed))
            return parsed;
    }
    return std::nullopt;
}

// The first key that is present wins, even when its value is empty.
template <typename Reader>
auto firstOf(const QJsonObject &object, std::initializer_list<const char *> keys, Reader read)
    -> decltype(read(object, QString()))
{
    for (const char *key : keys) {
        const QString name = QString::fromLatin1(key);
        if (present(object, name))
            return read(object, name);
    }
    return std::nullopt;
}

// Lenient ISO-8601 date-time; text that does not parse gives none.
inline std::optional<QDateTime> parseDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

inline QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace JsonFields

} // namespace vesk
