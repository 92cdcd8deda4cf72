/*
 * Builds requests and edits the headers and extras they carry. The factories fill in method, path
 * and JSON body, and apply lays per-call options, such as those of businessOptions, over the
 * result. Header reads, writes and removals all compare through sameName, so "x-business-id" and
 * "X-Business-Id" are one header.
 */
#include "core/network/api_request.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>

namespace vesk {

namespace {
bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

RequestOptions businessOptions(const QString &workspaceId)
{
    RequestOptions options;
    if (!workspaceId.trimmed().isEmpty())
        options.headers.append({"X-Business-Id", workspaceId.toUtf8()});
    return options;
}

ApiRequest ApiRequest::get(const QString &path)
{
    ApiRequest request;
    request.path = path;
    return request;
}

ApiRequest ApiRequest::post(const QString &path, const QJsonObject &body)
{
    return withJson("POST", path, body);
}

ApiRequest ApiRequest::withJson(const QByteArray &method, const QString &path,
                                const QJsonValue &body)
{
    ApiRequest request;
    request.method = method;
    request.path = path;
    // Only an object or an array becomes a body; a string, number, null or undefined value leaves
    // `body` unset, which is not the same as an empty body.
    if (body.isObject())
        request.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        request.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    return request;
}

void ApiRequest::apply(const RequestOptions &options)
{
    // Options win: a header of the same name or an extra with the same key is replaced.
    for (const auto &[name, value] : options.headers)
        setHeader(name, value);
    for (auto it = options.extra.begin(); it != options.extra.end(); ++it)
        extra.insert(it.key(), it.value());
}

// An absent header and one with an empty value both read as empty; hasHeader tells them apart.
QByteArray ApiRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (sameName(key, name))
            return value;
    return {};
}

bool ApiRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers)
        if (sameName(entry.first, name))
            return true;
    return false;
}

void ApiRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Clears each entry of this name first, so even a list with duplicates ends up with one.
    removeHeader(name);
    headers.append({name, value});
}

void ApiRequest::removeHeader(const QByteArray &name)
{
    headers.removeIf([&](const auto &entry) { return sameName(entry.first, name); });
}

bool ApiRequest::flag(const char *extraKey, bool fallback) const
{
    const QVariant value = extra.value(QString::fromLatin1(extraKey));
    // The fallback stands in for a missing key only; a stored false stays false.
    return value.isValid() ? value.toBool() : fallback;
}

bool ApiRequest::isReplayable() const
{
    if (!stream)
        return true;
    // A sequential device cannot seek back to its start, so what was sent from it cannot be read
    // again.
    return !stream->isSequential();
}

QByteArray ApiResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (sameName(key, name))
            return value;
    return {};
}

} // namespace vesk
