/*
 * Decides by the text alone whether an address from server data already stands by itself or needs
 * the backend address in front of it.
 */
#include "media_url.h"

#include <QRegularExpression>

namespace vesk {

namespace {

bool keptAsItIs(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
    static const QRegularExpression drivePath(QStringLiteral("^[a-zA-Z]:[/\\\\]"));
    static const QLatin1String prefixes[] = {
        QLatin1String("assets/"),   QLatin1String("<svg"),   QLatin1String("//"),
        QLatin1String("/Users/"),   QLatin1String("/home/"), QLatin1String("/tmp/"),
        QLatin1String("/private/"), QLatin1String("/var/"),
    };
    for (const QLatin1String &prefix : prefixes) {
        if (text.startsWith(prefix))
            return true;
    }
    return text.contains(scheme) || text.contains(drivePath) || text.contains(u'\\');
}

} // namespace

QString resolveMediaUrl(const QString &backendAddress, const QString &source)
{
    const QString text = source.trimmed();
    if (text.isEmpty() || keptAsItIs(text))
        return text;
    QString base = backendAddress.trimmed();
    if (base.endsWith(u'/'))
        base.chop(1);
    // The chop at the base's end and this test at the path's start meet in one slash: base "b/"
    // with "media/a.png" or "/media/a.png" gives "b/media/a.png" both times.
    return base + (text.startsWith(u'/') ? QString() : QStringLiteral("/")) + text;
}

MediaUrlResolver mediaUrlResolverFor(const QString &backendAddress)
{
    // The lambda holds its own trimmed copy, so the resolver outlives the string it was made from.
    return [backend = backendAddress.trimmed()](const QString &source) {
        return resolveMediaUrl(backend, source);
    };
}

} // namespace vesk
