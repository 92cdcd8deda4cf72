#include "plugins/url_opener_plugin.h"

#include <QDesktopServices>

namespace vesk::plugins {

UrlOpenerPlugin::UrlOpenerPlugin(QObject *parent)
    : NativePlugin(QStringLiteral("url_opener"), parent)
{}

bool UrlOpenerPlugin::isOpenable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool UrlOpenerPlugin::openUrl(const QUrl &url)
{
    if (!isOpenable(url)) {
        qCWarning(lcPlugins) << "url_opener: refused to open an address that is not http(s)";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace vesk::plugins
