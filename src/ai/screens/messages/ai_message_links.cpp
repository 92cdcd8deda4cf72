#include "ai_message_links.h"

#include "ai_message_click_guard.h"

#include <QDesktopServices>

namespace vesk {

namespace {

AiMessageLinks::Opener &openerOverride()
{
    static AiMessageLinks::Opener opener;
    return opener;
}

} // namespace

QUrl AiMessageLinks::openableAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    if (scheme == u"mailto" && !url.path().trimmed().isEmpty())
        return url;
    return {};
}

void AiMessageLinks::open(const QString &address) const
{
    AiMessageClickGuard::mark();
    const QUrl url = openableAddress(address);
    if (url.isEmpty())
        return;
    if (const Opener &opener = openerOverride())
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

void AiMessageLinks::setOpenerForTesting(Opener opener)
{
    openerOverride() = std::move(opener);
}

} // namespace vesk
