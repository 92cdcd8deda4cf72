#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// One device signed in to the account, as "auth/devices/" lists it.
struct DeviceSession
{
    QString id{};
    QString authType = QStringLiteral("mobile_token");
    QString deviceName{};
    QString deviceType = QStringLiteral("desktop");
    std::optional<QString> platform{};
    QString osName{};
    QString browserName{};
    std::optional<QString> appVersion{};
    QString ipAddress{};
    std::optional<QDateTime> lastSeenAt{};
    std::optional<QDateTime> createdAt{};
    bool isCurrent = false;

    // Texts of another JSON kind read as absent; a date-time is kept only when it is a
    // non-empty ISO-8601 text, and one that carries a zone is turned into local time.
    static DeviceSession fromJson(const QJsonObject &json);
    // All twelve keys, absent values as null.
    QJsonObject toJson() const;

    friend bool operator==(const DeviceSession &, const DeviceSession &) = default;
};

// The "devices" list of an answer; absent or null gives an empty list. Throws
// std::runtime_error when "devices" is not a list or one of its elements is not an object.
QList<DeviceSession> deviceSessionsFromJson(const QJsonObject &body);

} // namespace vesk
