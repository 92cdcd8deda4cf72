#pragma once

#include <QJsonObject>
#include <QString>

namespace vesk {

// A workspace's link to the Ledgora accounting service.
struct LedgoraConnection
{
    QString id;
    bool isConnected = false;

    // Reads the map under "connection" when there is one. Throws JsonTypeError when a key
    // holds the wrong kind of value.
    static LedgoraConnection fromJson(const QJsonObject &json);

    friend bool operator==(const LedgoraConnection &, const LedgoraConnection &) = default;
};

} // namespace vesk
