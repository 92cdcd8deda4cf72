#pragma once

#include <QString>
#include <QUrl>

namespace vesk {

// The release service's base address setting: VESK_RELEASE_URL from the environment when set
// (scripts/run points it at the stand-in), else the address the build was configured with.
QString releaseBaseUrl();
// The base trimmed, "https://" put in front when it has no scheme, "/" added when missing,
// then the check path.
QUrl releaseCheckUrlFor(const QString &base);

// Whether an address of the release path (the release service, an installer download, a
// download opened in the browser) may be used: https with a host, or plain http only to a
// loopback host (the stand-in service of tests and local runs).
bool isSecureReleaseAddress(const QUrl &url);

} // namespace vesk
