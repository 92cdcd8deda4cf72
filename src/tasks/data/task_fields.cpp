/*
 * Reads JSON values by the conventions of the task records and turns optional values back into
 * JSON. The readers look a key up through valueOf() and then differ in strictness: some give a
 * fallback or nothing for a wrong kind, others throw an error that names the key. That error
 * passes through the record's fromJson(), so no half-read record comes back.
 */
#include "task_fields.h"

#include <QJsonDocument>
#include <QLocale>

namespace vesk::TaskFields {

namespace {

QJsonValue valueOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1StringView(key));
}

bool absent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

std::optional<QString> textForm(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // The range check must come first, because casting a double that qint64 can't hold is
        // undefined behavior. Inside the range 42.0 equals its cast and gives "42", while 1.5 does
        // not and goes on to the next line.
        if (d > -9007199254740992.0 && d < 9007199254740992.0 && d == double(qint64(d)))
            return QString::number(qint64(d));
        // Uses the fewest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return std::nullopt;
}

std::optional<QString> text(const QJsonObject &object, const char *key)
{
    return textForm(valueOf(object, key));
}

// The fallback covers only null and a missing key; an empty text in the JSON is kept.
QString textOr(const QJsonObject &object, const char *key, const QString &fallback)
{
    return text(object, key).value_or(fallback);
}

qint64 integerValue(const QJsonValue &value, const char *key)
{
    if (!value.isDouble())
        throw JsonTypeError(QString::fromLatin1(key));
    return JsonFields::saturatedInteger(value.toDouble());
}

std::optional<qint64> integer(const QJsonObject &object, const char *key)
{
    const QJsonValue value = valueOf(object, key);
    if (absent(value))
        return std::nullopt;
    return integerValue(value, key);
}

// The fallback does not cover a wrong kind: the text "5" still throws.
qint64 integerOr(const QJsonObject &object, const char *key, qint64 fallback)
{
    return integer(object, key).value_or(fallback);
}

bool isTrue(const QJsonObject &object, const char *key)
{
    const QJsonValue value = valueOf(object, key);
    return value.isBool() && value.toBool();
}

bool unlessFalse(const QJsonObject &object, const char *key)
{
    const QJsonValue value = valueOf(object, key);
    return !(value.isBool() && !value.toBool());
}

std::optional<bool> booleanIfAny(const QJsonObject &object, const char *key)
{
    const QJsonValue value = valueOf(object, key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

bool strictBoolean(const QJsonObject &object, const char *key, bool fallback)
{
    const QJsonValue value = valueOf(object, key);
    if (absent(value))
        return fallback;
    if (!value.isBool())
        throw JsonTypeError(QString::fromLatin1(key));
    return value.toBool();
}

// Goes through the text form, so a number reaches the parser as its digits.
std::optional<Timestamp> date(const QJsonObject &object, const char *key)
{
    const auto raw = text(object, key);
    if (!raw)
        return std::nullopt;
    return Timestamp::parse(*raw);
}

std::optional<QJsonObject> objectIfAny(const QJsonObject &object, const char *key)
{
    const QJsonValue value = valueOf(object, key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

// An empty list comes back as an empty array, so callers can tell it from a list that was not
// sent.
std::optional<QJsonArray> array(const QJsonObject &object, const char *key)
{
    const QJsonValue value = valueOf(object, key);
    if (absent(value))
        return std::nullopt;
    if (!value.isArray())
        throw JsonTypeError(QString::fromLatin1(key));
    return value.toArray();
}

// Takes elements of any kind in their text form: [7, null, "a"] gives "7" and "a".
QStringList texts(const QJsonObject &object, const char *key)
{
    QStringList list;
    const auto entries = array(object, key);
    if (!entries)
        return list;
    // A null element has no text form and names nothing; it is left out.
    for (const QJsonValue &entry : *entries)
        if (const auto value = textForm(entry))
            list.append(*value);
    return list;
}

// Unlike in texts(), a null element is not skipped: it is no number, so it throws.
QList<qint64> integers(const QJsonObject &object, const char *key)
{
    QList<qint64> list;
    const auto entries = array(object, key);
    if (!entries)
        return list;
    for (const QJsonValue &entry : *entries)
        list.append(integerValue(entry, key));
    return list;
}

// Gives null and not an undefined value, because inserting undefined into a QJsonObject removes
// the key.
QJsonValue writeText(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue writeInteger(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A timestamp that is set but not valid becomes null as well, so a later read finds no date.
QJsonValue writeDate(const std::optional<Timestamp> &value)
{
    return value && value->isValid() ? QJsonValue(value->toIsoString())
                                     : QJsonValue(QJsonValue::Null);
}

QJsonArray writeTexts(const QStringList &values)
{
    QJsonArray array;
    for (const QString &value : values)
        array.append(value);
    return array;
}

} // namespace vesk::TaskFields
