#pragma once

#include <QUrl>

namespace vesk {

// Which payment page addresses the client hands to the browser: https only, plus plain http
// to this machine (the stand-in backend's page). A charge answer is remote data; anything else
// in it (another scheme, a local path, http to another host) is refused.
struct PaymentAddress
{
    static bool isOpenable(const QUrl &address);
};

} // namespace vesk
