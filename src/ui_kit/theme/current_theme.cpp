/*
 * Builds the theme from two inputs, the palette and the interface language, and rebuilds it whole
 * when either one signals a change. During a fade that means one rebuild for each step of the
 * blend.
 */
#include "current_theme.h"

#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/providers/engine_services.h"

namespace vesk {

CurrentTheme::CurrentTheme(ThemePalette *palette, TranslationService *translations, QObject *parent)
    : QObject(parent), palette_(palette), translations_(translations)
{
    if (palette_)
        connect(palette_, &ThemePalette::colorsChanged, this, &CurrentTheme::rebuild);
    if (translations_)
        connect(translations_, &TranslationService::languageChanged, this, &CurrentTheme::rebuild);
    rebuild();
}

CurrentTheme *CurrentTheme::create(QQmlEngine *engine, QJSEngine *)
{
    return new CurrentTheme(ThemePalette::forEngine(engine),
                            &EngineServices::of(engine).get<TranslationService>(), engine);
}

QString CurrentTheme::fontFamily() const
{
    return AppFonts::familyFor(theme_.fontFamily);
}

void CurrentTheme::rebuild()
{
    // A missing service and an empty language both take the fallback locale, so buildTheme gets a
    // language in either case.
    const QString language = translations_ && !translations_->language().isEmpty()
                                 ? translations_->language()
                                 : TranslationService::fallbackLocale();
    if (palette_)
        theme_ = buildTheme(language, palette_->colors(), palette_->themeBlend());
    else
        theme_ = buildLightTheme(language);
    // Derived from theme_, so it has to follow the assignment above; the signal comes last so that
    // readers see both parts renewed.
    textTheme_ = resolveTextTheme(theme_.textTheme);
    Q_EMIT themeChanged();
}

} // namespace vesk
