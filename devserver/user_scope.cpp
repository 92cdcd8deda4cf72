#include "devserver/user_scope.h"

#include "devserver/dev_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vesk::dev {

namespace {

DevResponse notFound()
{
    return DevResponse::json({{QStringLiteral("detail"), QStringLiteral("Not found.")}}, 404);
}

// The query names a workspace: the list routes take it as "business_id" (or "business").
bool namesWorkspace(const QUrlQuery &query, const QByteArray &businessHeader)
{
    return !businessHeader.isEmpty() ||
           !query.queryItemValue(QStringLiteral("business_id")).isEmpty() ||
           !query.queryItemValue(QStringLiteral("business")).isEmpty();
}

} // namespace

QString UserScope::ownerOf(const QString &token) const
{
    return owner_ && !token.isEmpty() ? owner_(token) : QString();
}

bool UserScope::isDemo(const QString &phone)
{
    return phone == QLatin1String(DevServer::kDemoPhone);
}

void UserScope::record(const QString &owner, const QStringList &segments, const QUrlQuery &query,
                       const QByteArray &businessHeader)
{
    QSet<QString> &named = named_[owner];
    for (const QString &segment : segments)
        if (!segment.isEmpty())
            named.insert(segment);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        // Never the token a socket carries in its address.
        if (key != QLatin1String("token") && !value.isEmpty())
            named.insert(value);
    }
    if (!businessHeader.isEmpty())
        named.insert(QString::fromUtf8(businessHeader));
}

std::optional<DevResponse> UserScope::admit(const QString &method, const QStringList &segments,
                                            const QUrlQuery &query,
                                            const QByteArray &businessHeader, const QString &token)
{
    const QString owner = ownerOf(token);
    record(owner, segments, query, businessHeader);
    if (owner.isEmpty() || isDemo(owner))
        return std::nullopt;
    const QString first = segments.value(0);
    // The account's own business: signing in and out, its profile and devices.
    if (first == QLatin1String("auth"))
        return std::nullopt;
    if (first == QLatin1String("businesses")) {
        // Its lists, empty, in the shape the routes answer them.
        if (method == QLatin1String("GET") && segments.size() == 1)
            return DevResponse::json({{QStringLiteral("workspaces"), QJsonArray()}});
        if (method == QLatin1String("GET") && segments.size() == 2 &&
            segments.at(1) == QLatin1String("invites"))
            return DevResponse::json({{QStringLiteral("invites"), QJsonArray()}});
        return notFound();
    }
    if (namesWorkspace(query, businessHeader))
        return notFound();
    // Its own AI history, which holds nothing yet.
    if (method == QLatin1String("GET") && segments == QStringList{QStringLiteral("conversations")})
        return DevResponse::json({{QStringLiteral("conversations"), QJsonArray()}});
    // The tasks and the AI conversations are the demo's (the chat and the letters live below
    // their workspace).
    static const QStringList demoAreas{QStringLiteral("tasks"), QStringLiteral("conversations"),
                                       QStringLiteral("messages"), QStringLiteral("chat")};
    if (demoAreas.contains(first))
        return notFound();
    return std::nullopt;
}

bool UserScope::admitSocket(const QString &path, const QUrlQuery &query, const QString &token)
{
    const QString owner = ownerOf(token);
    record(owner, path.split(QLatin1Char('/'), Qt::SkipEmptyParts), query, {});
    if (owner.isEmpty() || isDemo(owner))
        return true;
    // A number's own notifications; the chat's and the letters' sockets carry the demo's.
    return path.startsWith(QLatin1String("/ws/notifications/"));
}

} // namespace vesk::dev
