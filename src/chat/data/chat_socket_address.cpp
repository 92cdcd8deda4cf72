#include "chat_socket_address.h"

#include "core/network/api_path.h"

#include <QHostAddress>

namespace vesk {

std::optional<QUrl> ChatSocketAddress::build(const QString &backendAddress, const QString &path,
                                             const std::optional<QString> &token)
{
    QString rest = backendAddress.trimmed();
    const bool secure = rest.startsWith(QLatin1String("https://"));
    if (secure)
        rest = rest.mid(8);
    else if (rest.startsWith(QLatin1String("http://")))
        rest = rest.mid(7);
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    QString text = (secure ? QStringLiteral("wss://") : QStringLiteral("ws://")) + rest + path;
    if (token && !token->isEmpty())
        text += QStringLiteral("?token=") + ApiPath::queryComponent(*token);
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (!secure && !isLoopbackHost(url.host()))
        return std::nullopt;
    return url;
}

bool ChatSocketAddress::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace vesk
