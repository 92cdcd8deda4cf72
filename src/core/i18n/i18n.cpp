#include "core/i18n/i18n.h"
#include "core/i18n/translation_service.h"

namespace vesk {

I18n::I18n(QObject *parent) : QObject(parent)
{
    connect(&TranslationService::instance(), &TranslationService::languageChanged, this,
            &I18n::languageChanged);
}

I18n *I18n::create(QQmlEngine *engine, QJSEngine *)
{
    TranslationService::instance().attachEngine(engine);
    return new I18n();
}

QString I18n::language() const
{
    return TranslationService::instance().language();
}

bool I18n::rightToLeft() const
{
    return TranslationService::instance().isRightToLeft();
}

QString I18n::fill(const QString &text, const QStringList &positional,
                   const QVariantMap &named) const
{
    return TranslationService::fill(text, positional, named);
}

void I18n::setLocale(const QString &locale)
{
    TranslationService::instance().setLocale(locale);
}

} // namespace vesk
