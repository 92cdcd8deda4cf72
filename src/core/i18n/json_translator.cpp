#include "core/i18n/json_translator.h"

#include <QJsonValue>

namespace vesk {

QString JsonTranslator::lookup(const QString &key) const
{
    if (key.isEmpty())
        return {};
    QJsonValue node = texts_;
    for (QStringView part : QStringView(key).split(QLatin1Char('.'))) {
        if (!node.isObject())
            return {};
        node = node.toObject().value(part);
    }
    return node.isString() ? node.toString() : QString();
}

QString JsonTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    return sourceText ? lookup(QString::fromUtf8(sourceText)) : QString();
}

} // namespace vesk
