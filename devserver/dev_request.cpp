#include "devserver/dev_request.h"

#include <QJsonDocument>

namespace vesk::dev {

QByteArray DevRequest::header(const QByteArray &name) const
{
    for (const auto &pair : headers)
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    return {};
}

QJsonObject DevRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

QString DevRequest::bearerToken() const
{
    const QByteArray value = header("Authorization");
    return value.startsWith("Bearer ") ? QString::fromUtf8(value.mid(7)) : QString();
}

DevResponse DevResponse::json(const QJsonObject &object, int status)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json"};
}

DevResponse DevResponse::error(int status, const QString &message)
{
    return json({{QStringLiteral("error"), message}}, status);
}

} // namespace vesk::dev
