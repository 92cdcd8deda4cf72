#include "api_path.h"

#include <QUrl>

namespace vesk::ApiPath {

QString segment(const QString &identifier)
{
    // QUrl decodes "%2E" and then removes dot segments, so "." and ".." could walk up the
    // path however they were encoded. No identifier is a dot segment; such a text is sent
    // encoded twice, naming nothing rather than the resource above.
    if (identifier == QLatin1String("."))
        return QStringLiteral("%252E");
    if (identifier == QLatin1String(".."))
        return QStringLiteral("%252E%252E");
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

QString queryComponent(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!~*'()"));
}

} // namespace vesk::ApiPath
