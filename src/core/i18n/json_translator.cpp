#include "core/i18n/json_translator.h"

#include <QCoreApplication>
#include <QJsonValue>

namespace vesk {

// ~QTranslator takes an installed translator out of the application's list only after the
// texts here are gone, while another thread may still be asking it. Taken out first, which
// waits for a translation under way.
JsonTranslator::~JsonTranslator()
{
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(this);
}

void JsonTranslator::setTexts(QJsonObject texts)
{
    QWriteLocker locked(&lock_);
    texts_ = std::move(texts);
}

QJsonObject JsonTranslator::texts() const
{
    QReadLocker locked(&lock_);
    return texts_;
}

bool JsonTranslator::isEmpty() const
{
    QReadLocker locked(&lock_);
    return texts_.isEmpty();
}

QString JsonTranslator::lookup(const QString &key) const
{
    if (key.isEmpty())
        return {};
    QJsonValue node = texts();
    for (QStringView part : QStringView(key).split(QLatin1Char('.'))) {
        if (!node.isObject())
            return {};
        node = node.toObject().value(part);
    }
    return node.isString() ? node.toString() : QString();
}

QString JsonTranslator::translate(const char *context, const char *sourceText, const char *,
                                  int) const
{
    if (!sourceText)
        return {};
    const QString source = QString::fromUtf8(sourceText);
    const QString text = lookup(source);
    if (!text.isNull() || !context || !*context)
        return text;
    // Qt's own texts (a context and an English sentence) that Qt's translations lack.
    return lookup(QStringLiteral("qt.") + QString::fromUtf8(context) + QLatin1Char('.') + source);
}

} // namespace vesk
