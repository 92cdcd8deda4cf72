/*
 * Reads single values out of JSON objects, with a default in place of an error. text,
 * optionalText, whole and dateTime go through textOf, so a number and its text form read alike,
 * while flag and object accept only their own JSON kind. An absent key is treated like null
 * throughout.
 */
#include "mail_fields.h"

#include <cmath>

namespace vesk::MailFields {

namespace {

QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Below this bound a double holds each whole number exactly (that ends at 2^53, about
        // 9.007e15) and the cast to qint64 cannot overflow, so 42 gives "42".
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        // 17 digits are enough to restore any double, at the price of texts such as
        // "0.10000000000000001" for 0.1.
        return QString::number(number, 'g', 17);
    }
    default:
        return {};
    }
}

} // namespace

bool present(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return !value.isUndefined() && !value.isNull();
}

QString text(const QJsonObject &object, const QString &key)
{
    return textOf(object.value(key));
}

std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    if (!present(object, key))
        return std::nullopt;
    return textOf(object.value(key));
}

qint64 whole(const QJsonObject &object, const QString &key, qint64 fallback)
{
    if (!present(object, key))
        return fallback;
    bool ok = false;
    // "12" and 12 both give 12; true, "" and 1e17, whose text is "1e+17", give the fallback.
    const qint64 value = textOf(object.value(key)).toLongLong(&ok, 10);
    return ok ? value : fallback;
}

bool flag(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool();
}

std::optional<QDateTime> dateTime(const QJsonObject &object, const QString &key)
{
    if (!present(object, key))
        return std::nullopt;
    const QString value = textOf(object.value(key)).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(value, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QJsonObject object(const QJsonObject &object, const QString &key)
{
    // Inside this body "object" means the parameter, which hides the function of the same name.
    const QJsonValue value = object.value(key);
    return value.isObject() ? value.toObject() : QJsonObject();
}

} // namespace vesk::MailFields
