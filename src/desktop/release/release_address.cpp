/*
 * Picks the release service's base address, builds the check URL from it and judges which
 * addresses the release path may use; building refuses nothing, so a plain http base is judged
 * only by the last function.
 */
#include "desktop/release/release_address.h"

#include <QHostAddress>

#ifndef VESK_DEFAULT_RELEASE_URL
#define VESK_DEFAULT_RELEASE_URL "http://127.0.0.1:8766"
#endif

namespace vesk {

QString releaseBaseUrl()
{
    // Trimming comes before the test, so a variable holding only spaces counts as unset.
    const QString fromEnvironment = qEnvironmentVariable("VESK_RELEASE_URL").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(VESK_DEFAULT_RELEASE_URL);
}

QUrl releaseCheckUrlFor(const QString &base)
{
    QString address = base.trimmed();
    // Without a scheme QUrl would not see a host here; myhost:9000 gets https, with 9000 as its
    // port.
    if (!address.startsWith(QLatin1String("http://")) &&
        !address.startsWith(QLatin1String("https://")))
        address.prepend(QStringLiteral("https://"));
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return QUrl(address + QStringLiteral("api/v1/morvantel/vesk/releases/check/"));
}

bool isSecureReleaseAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace vesk
