#include "core/i18n/i18n.h"
#include "core/i18n/translation_service.h"
#include "core/providers/engine_services.h"

namespace vesk {

I18n::I18n(TranslationService &translations, QObject *parent)
    : QObject(parent), translations_(translations)
{
    connect(&translations_, &TranslationService::languageChanged, this, &I18n::languageChanged);
}

I18n *I18n::create(QQmlEngine *engine, QJSEngine *)
{
    auto &translations = EngineServices::of(engine).get<TranslationService>();
    translations.attachEngine(engine);
    return new I18n(translations);
}

QString I18n::language() const
{
    return translations_.language();
}

bool I18n::rightToLeft() const
{
    return translations_.isRightToLeft();
}

bool I18n::isRightToLeftLanguage(const QString &language) const
{
    return TranslationService::isRightToLeftLanguage(language);
}

QString I18n::fill(const QString &text, const QStringList &positional,
                   const QVariantMap &named) const
{
    return TranslationService::fill(text, positional, named);
}

void I18n::setLocale(const QString &locale)
{
    translations_.setLocale(locale);
}

} // namespace vesk
