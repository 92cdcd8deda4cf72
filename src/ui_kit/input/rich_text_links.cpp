#include "ui_kit/input/rich_text_links.h"

#include <QUrlQuery>

namespace vesk {

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A mail address to write to, with only the fields of a letter; nothing when it names no one
// and asks for nothing to be written.
QUrl mailAddress(const QUrl &url)
{
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("mailto") ||
        !url.host().isEmpty())
        return {};
    static const QStringList kept{QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc"),
                                  QStringLiteral("subject"), QStringLiteral("body")};
    QUrlQuery query;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded))
        if (kept.contains(key.toLower()))
            query.addQueryItem(key, value);
    if (url.path().trimmed().isEmpty() && query.isEmpty())
        return {};
    QUrl clean;
    clean.setScheme(QStringLiteral("mailto"));
    clean.setPath(url.path(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!query.isEmpty())
        clean.setQuery(query);
    return clean.isValid() ? clean : QUrl();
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
    if (isWebAddress(url))
        return url;
    return mailAddress(url);
}

bool RichTextLinks::open(const QString &link) const
{
    const QUrl url = openableAddress(link);
    if (!url.isEmpty() && open_)
        open_(url);
    return true;
}

} // namespace vesk
