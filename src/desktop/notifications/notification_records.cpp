/*
 * Reads a notification from the socket's JSON and writes the smaller JSON text that travels with
 * its toast. Fields of an unexpected kind turn into empty or unset values; only a value that is no
 * object at all is refused.
 */
#include "notification_records.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <stdexcept>

namespace vesk {

namespace {

// Null, arrays and objects give nullopt.
std::optional<QString> optionalText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // 42.0 becomes "42" and 1.5 becomes "1.5". The bound keeps the cast within qint64; whole
        // numbers from 1e15 up take the general format, such as "1e+15".
        if (number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

std::optional<QDateTime> optionalDate(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // A text that is no ISO date counts as absent, so an unreadable "read_at" leaves the item
    // unread.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

AppNotificationItem AppNotificationItem::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        throw std::invalid_argument("a notification is not an object");
    const QJsonObject json = value.toObject();
    const auto text = [&json](const char *key) {
        return optionalText(json.value(QLatin1String(key))).value_or(QString());
    };
    AppNotificationItem item;
    item.id = text("id");
    item.source = text("source");
    item.title = text("title");
    item.body = text("body");
    item.url = text("url");
    // Anything but an object gives an empty object here.
    item.payload = json.value(QLatin1String("payload")).toObject();
    // Stays optional, unlike the texts above, so a missing identifier remains distinct from an
    // empty one.
    item.objectId = optionalText(json.value(QLatin1String("object_id")));
    item.createdAt = optionalDate(json.value(QLatin1String("created_at")));
    item.readAt = optionalDate(json.value(QLatin1String("read_at")));
    return item;
}

QString AppNotificationItem::toastPayload() const
{
    const QJsonObject payloadObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("source"), source},
        {QStringLiteral("url"), url},
        {QStringLiteral("objectId"),
         objectId ? QJsonValue(*objectId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("payload"), payload},
    };
    return QString::fromUtf8(QJsonDocument(payloadObject).toJson(QJsonDocument::Compact));
}

} // namespace vesk
