#include "ui_kit/input/rich_text_links.h"

namespace vesk {

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

RichTextLinks::RichTextLinks(MediaUrlResolver resolveMediaUrl, Opener open)
    : resolveMediaUrl_(std::move(resolveMediaUrl)), open_(std::move(open))
{}

QUrl RichTextLinks::openableAddress(const QString &link) const
{
    QString address = link.trimmed();
    if (address.isEmpty())
        return {};
    if (address.startsWith(QLatin1Char('/'))) {
        // "//host/x" would take the scheme of whatever page it is resolved against.
        if (address.startsWith(QLatin1String("//")) || !resolveMediaUrl_)
            return {};
        address = resolveMediaUrl_(address);
    }
    const QUrl url(address);
    return isWebAddress(url) ? url : QUrl();
}

bool RichTextLinks::open(const QString &link) const
{
    const QUrl url = openableAddress(link);
    if (!url.isEmpty() && open_)
        open_(url);
    return true;
}

} // namespace vesk
