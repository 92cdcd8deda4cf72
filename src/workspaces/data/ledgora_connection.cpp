/*
 * Turns a connection reply, nested or flat, into an id and one connected flag, letting any
 * positive sign among several key spellings count.
 */
#include "ledgora_connection.h"

#include "core/records/json_fields.h"

namespace vesk {

namespace F = JsonFields;

LedgoraConnection LedgoraConnection::fromJson(const QJsonObject &json)
{
    const QJsonObject source = F::object(json, QStringLiteral("connection")).value_or(json);
    // The results are dropped on purpose: these reads only make a value of the wrong kind throw.
    for (const char *key : {"business_id", "businessId", "base_url", "baseUrl"})
        F::text(source, QString::fromLatin1(key));
    // Only a JSON true counts; 1, "true" or a missing key does not.
    const auto isTrue = [&](const char *key) {
        return source.value(QLatin1String(key)) == QJsonValue(true);
    };
    const QJsonValue status = source.value(QStringLiteral("status"));
    LedgoraConnection c;
    c.id = F::anyAsText(source, QStringLiteral("id")).value_or(QString());
    // One match is enough, so {"is_active": false, "status": "active"} still gives connected.
    c.isConnected = isTrue("is_active") || isTrue("isActive") || isTrue("is_connected") ||
                    isTrue("connected") || status == QJsonValue(QStringLiteral("connected")) ||
                    status == QJsonValue(QStringLiteral("active"));
    return c;
}

} // namespace vesk
