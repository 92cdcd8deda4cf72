/*
 * Decides from an address's user info, scheme and host whether it may be opened, without a network
 * lookup.
 */
#include "payment_address.h"

#include <QHostAddress>

namespace vesk {

bool PaymentAddress::isOpenable(const QUrl &address)
{
    // User info is refused because text before an "@" can pass for the host.
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = address.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // A host name does not parse as an IP and leaves this null, so only literal loopback addresses
    // pass.
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

} // namespace vesk
