/*
 * Converts the entries of an account's device list between JSON and DeviceSession values. Reading
 * goes through small helpers that treat a missing key, a null and a value of another kind alike,
 * so one odd field costs only that field and not the entry. The list itself is checked more
 * strictly: a wrong shape there throws. Writing mirrors the reading, with absent optionals put out
 * as null, which the helpers read back as absent.
 */
#include "core/auth/device_session.h"

#include <QJsonArray>

#include <stdexcept>

namespace vesk {

namespace {

std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The fallback covers only a key that is missing or not a string; an empty string from the server
// is kept, so "auth_type": "" does not become the default.
QString text(const QJsonObject &json, const char *key, const QString &fallback = {})
{
    return optionalText(json, key).value_or(fallback);
}

// Text without a zone is parsed as local time and passes through unchanged. Text ending in Z is
// converted: on a machine at UTC+2, 2024-05-01T10:00:00Z is returned as 12:00 local time.
std::optional<QDateTime> dateTime(const QJsonObject &json, const char *key)
{
    const std::optional<QString> raw = optionalText(json, key);
    if (!raw || raw->isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(*raw, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toLocalTime();
    return parsed;
}

QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A local time is written without a zone suffix, and dateTime() takes such text as local time
// again.
QJsonValue orNull(const std::optional<QDateTime> &value)
{
    return value ? QJsonValue(value->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

} // namespace

DeviceSession DeviceSession::fromJson(const QJsonObject &json)
{
    DeviceSession session;
    session.id = text(json, "id");
    session.authType = text(json, "auth_type", QStringLiteral("mobile_token"));
    session.deviceName = text(json, "device_name");
    session.deviceType = text(json, "device_type", QStringLiteral("desktop"));
    session.platform = optionalText(json, "platform");
    session.osName = text(json, "os_name");
    session.browserName = text(json, "browser_name");
    session.appVersion = optionalText(json, "app_version");
    session.ipAddress = text(json, "ip_address");
    session.lastSeenAt = dateTime(json, "last_seen_at");
    session.createdAt = dateTime(json, "created_at");
    // Only a JSON true counts; the number 1 or the text "true" leaves the session marked as not
    // current.
    session.isCurrent = json.value(QLatin1String("is_current")).toBool(false);
    return session;
}

QJsonObject DeviceSession::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("auth_type"), authType},
        {QStringLiteral("device_name"), deviceName},
        {QStringLiteral("device_type"), deviceType},
        {QStringLiteral("platform"), orNull(platform)},
        {QStringLiteral("os_name"), osName},
        {QStringLiteral("browser_name"), browserName},
        {QStringLiteral("app_version"), orNull(appVersion)},
        {QStringLiteral("ip_address"), ipAddress},
        {QStringLiteral("last_seen_at"), orNull(lastSeenAt)},
        {QStringLiteral("created_at"), orNull(createdAt)},
        {QStringLiteral("is_current"), isCurrent},
    };
}

QList<DeviceSession> deviceSessionsFromJson(const QJsonObject &body)
{
    const QJsonValue devices = body.value(QLatin1String("devices"));
    if (devices.isUndefined() || devices.isNull())
        return {};
    if (!devices.isArray())
        throw std::runtime_error("\"devices\" is not a list");
    QList<DeviceSession> sessions;
    // One element of the wrong kind discards the whole list, including the sessions already read,
    // because the exception leaves before anything is returned.
    for (const QJsonValue &element : devices.toArray()) {
        if (!element.isObject())
            throw std::runtime_error("a device is not an object");
        sessions.append(DeviceSession::fromJson(element.toObject()));
    }
    return sessions;
}

} // namespace vesk
