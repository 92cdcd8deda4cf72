#include "chat_fields.h"

#include <cmath>

namespace vesk::ChatFields {

namespace F = JsonFields;

namespace {

std::optional<QString> firstPresentKey(const QJsonObject &object,
                                       std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString name = QString::fromLatin1(key);
        if (F::present(object, name))
            return name;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> text(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    const auto key = firstPresentKey(object, keys);
    if (!key)
        return std::nullopt;
    return F::anyAsText(object, *key);
}

QString textOr(const QJsonObject &object, std::initializer_list<const char *> keys,
               const QString &fallback)
{
    return text(object, keys).value_or(fallback);
}

qint64 integerValue(const QJsonValue &value, const char *key)
{
    if (!value.isDouble())
        throw JsonTypeError(QString::fromLatin1(key));
    const double number = std::trunc(value.toDouble());
    // Casting a double outside the 64-bit range is undefined; such a number is held at the
    // range's ends instead.
    if (!(number > -9223372036854775808.0))
        return std::numeric_limits<qint64>::min();
    if (!(number < 9223372036854775808.0))
        return std::numeric_limits<qint64>::max();
    return qint64(number);
}

std::optional<qint64> integer(const QJsonObject &object, const char *key)
{
    const QString name = QString::fromLatin1(key);
    if (!F::present(object, name))
        return std::nullopt;
    return integerValue(object.value(name), key);
}

qint64 integerOr(const QJsonObject &object, const char *key, qint64 fallback)
{
    return integer(object, key).value_or(fallback);
}

std::optional<bool> boolean(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    const auto key = firstPresentKey(object, keys);
    if (!key)
        return std::nullopt;
    return F::boolean(object, *key);
}

bool booleanOr(const QJsonObject &object, std::initializer_list<const char *> keys, bool fallback)
{
    return boolean(object, keys).value_or(fallback);
}

std::optional<QDateTime> date(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    const auto key = firstPresentKey(object, keys);
    if (!key)
        return std::nullopt;
    const QJsonValue value = object.value(*key);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return F::parseDateTime(value.toString());
}

QDateTime dateOrNow(const QJsonObject &object, const char *key)
{
    return date(object, {key}).value_or(QDateTime::currentDateTime());
}

std::optional<QJsonObject> object(const QJsonObject &object, const char *key)
{
    return F::object(object, QString::fromLatin1(key));
}

QList<QJsonObject> objects(const QJsonObject &object, const char *key)
{
    QList<QJsonObject> list;
    const auto array = F::array(object, QString::fromLatin1(key));
    if (!array)
        return list;
    list.reserve(array->size());
    for (const QJsonValue &entry : *array) {
        if (!entry.isObject())
            throw JsonTypeError(QString::fromLatin1(key));
        list.append(entry.toObject());
    }
    return list;
}

QJsonValue writeDate(const QDateTime &value)
{
    if (!value.isValid())
        return QJsonValue::Null;
    return value.toString(Qt::ISODateWithMs);
}

QJsonValue writeDate(const std::optional<QDateTime> &value)
{
    return value ? writeDate(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue writeText(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue writeInteger(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace vesk::ChatFields
