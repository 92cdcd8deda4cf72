#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrlQuery>

namespace vesk::dev {

// One request as a route sees it: the path below "api/v1/" with its segments decoded.
struct DevRequest
{
    QString method;
    QString path;                   // e.g. "auth/request-otp/"
    QHash<QString, QString> params; // captured "<name>" segments of the route
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    // The body as a JSON object; empty when it is not one.
    QJsonObject json() const;
    // The bearer token of the "Authorization" header, or an empty string.
    QString bearerToken() const;
};

struct DevResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";

    static DevResponse json(const QJsonObject &object, int status = 200);
    static DevResponse error(int status, const QString &message);
};

} // namespace vesk::dev
