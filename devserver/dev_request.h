#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrlQuery>

namespace vesk::dev {

// One part of a multipart body, in the order it was sent.
struct MultipartPart
{
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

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
    // A query value decoded from either form a client may use ("%20" or "+" for a space).
    QString queryValue(const QString &key) const;
    // The parts of a multipart/form-data body in their order; empty for any other body.
    QList<MultipartPart> multipart() const;
};

// A piece of a streamed body, written after its pause.
struct DevStreamPiece
{
    QByteArray bytes;
    int delayMs = 0;
};

struct DevResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // When set, the body is written in these pieces (chunked), each after its pause, instead
    // of `body`; a client that goes away ends the writes.
    QList<DevStreamPiece> stream{};

    static DevResponse json(const QJsonObject &object, int status = 200);
    static DevResponse error(int status, const QString &message);
};

} // namespace vesk::dev
