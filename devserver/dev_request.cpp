/*
 * Reads what a route needs out of a raw request and builds the JSON answers. The readers parse
 * again on each call and report bad input as an empty value, so routes decide what counts as an
 * error.
 */
#include "devserver/dev_request.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace vesk::dev {

QByteArray DevRequest::header(const QByteArray &name) const
{
    // The first header of that name wins when it was sent twice.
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

QString DevRequest::queryValue(const QString &key) const
{
    QString raw = query.queryItemValue(key, QUrl::FullyEncoded);
    // Must come before the decoding, while a real plus is still "%2B": "a+b%2Bc" becomes "a b+c".
    raw.replace(QLatin1Char('+'), QLatin1String("%20"));
    return QUrl::fromPercentEncoding(raw.toUtf8());
}

QList<MultipartPart> DevRequest::multipart() const
{
    QList<MultipartPart> parts;
    const QByteArray type = header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            break;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", position);
        // The line break before a delimiter belongs to the delimiter, so it is searched for here
        // and kept out of the part's data. A part cut short ends the loop, and those already read
        // are kept.
        const qsizetype next = body.indexOf("\r\n" + delimiter, position);
        if (headersEnd < 0 || next < 0)
            break;
        MultipartPart part;
        const QList<QByteArray> lines = body.mid(position, headersEnd - position).split('\n');
        for (QByteArray line : lines) {
            line = line.trimmed();
            if (line.toLower().startsWith("content-type:"))
                part.contentType = line.mid(13).trimmed();
            if (!line.toLower().startsWith("content-disposition:"))
                continue;
            // The word boundary keeps this from matching inside "filename=".
            static const QRegularExpression name(QStringLiteral(R"re(\bname="([^"]*)")re"));
            static const QRegularExpression file(QStringLiteral(R"re(\bfilename="([^"]*)")re"));
            const QString text = QString::fromUtf8(line);
            part.name = name.match(text).captured(1);
            part.fileName = file.match(text).captured(1);
        }
        part.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Skips the line break, so position is at a delimiter again, as the loop expects.
        position = next + 2;
    }
    return parts;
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
