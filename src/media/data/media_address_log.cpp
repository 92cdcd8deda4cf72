/*
 * Trims a media address down to what a debug line may carry, by separate routes for data
 * addresses, texts without a scheme and proper URLs.
 */
#include "media_address_log.h"

#include <QUrl>

namespace vesk {

QString mediaAddressForLog(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return trimmed.section(QLatin1Char(','), 0, 0).left(64);
    const QUrl url(trimmed);
    if (!url.isValid() || url.scheme().isEmpty())
        return trimmed.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace vesk
