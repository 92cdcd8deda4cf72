/*
 * Builds a complete theme value from a locale, a colour set and a darkness between 0 and 1.
 * buildTheme does the work: the light and dark builders call it with a fixed set and the matching
 * end of the range, while a theme change passes an interpolated set with the darkness in between.
 * The locale is cut to a language code, which picks the fonts; every text style is then stamped
 * out of the header's style table, and resolving a style turns its family and weight into what a
 * view draws.
 */
#include "app_theme.h"

#include "core/app/app_fonts.h"

#include <QRegularExpression>

#include <algorithm>

namespace vesk {

namespace {

const QString kLatinLanguage = QStringLiteral("en");

// The brightness-bound fixed colours blend with the colour set during a theme change.
QColor blend(QRgb light, QRgb dark, double darkness)
{
    const QColor a = QColor::fromRgba(light);
    const QColor b = QColor::fromRgba(dark);
    // The two ends return the stored colour itself, so a settled theme carries no rounding from
    // the mix. In between, white to black at 0.25 gives 1 + (0 - 1) * 0.25 = 0.75 in red, green
    // and blue.
    if (darkness <= 0)
        return a;
    if (darkness >= 1)
        return b;
    const auto mix = [darkness](float from, float to) {
        return std::clamp(from + (to - from) * float(darkness), 0.0f, 1.0f);
    };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kDarkBackground = 0xFF121212;

// The language must already be a code from themeLanguage: the weight test below compares it with
// "en" exactly, so "en-US" would get the Latin family but no font weight.
AppTextStyle themeTextStyle(const QString &language, const QColor &color, double size,
                            double lineHeight, int weight)
{
    AppTextStyle style;
    style.fontSize = size;
    // Height is a multiple of the font size, not pixels: 52 over 48 is about 1.083. The size must
    // therefore not be zero.
    style.height = lineHeight / size;
    style.family = themeFontFamily(language);
    style.fallbacks = themeFontFallback(language);
    // The Latin face is a set of static weights as well as a variable font; the Persian face
    // takes its weight from the axis alone.
    if (language == kLatinLanguage)
        style.fontWeight = weight;
    // The weight goes on the axis for both languages; for Persian this is the sole place
    // resolveTextStyle can find it.
    style.variations = {{QStringLiteral("wght"), double(weight)}, {QStringLiteral("dots"), 1.0}};
    style.color = color;
    return style;
}

} // namespace

// Applying this to its own result changes nothing, so callers may pass a locale or a code. An
// empty locale gives an empty code, which takes the Persian face.
QString themeLanguage(const QString &locale)
{
    static const QRegularExpression separator(QStringLiteral("[-_]"));
    return locale.trimmed().section(separator, 0, 0).toLower();
}

QString themeFontFamily(const QString &language)
{
    return themeLanguage(language) == kLatinLanguage ? QStringLiteral("Gilroy")
                                                     : QStringLiteral("IRANYekanX");
}

// Each list opens with the family themeFontFamily returns for that language, so the two functions
// have to change together.
QStringList themeFontFallback(const QString &language)
{
    if (themeLanguage(language) == kLatinLanguage)
        return {QStringLiteral("Gilroy"),         QStringLiteral("IRANYekanX"),
                QStringLiteral("Segoe UI"),       QStringLiteral("Roboto"),
                QStringLiteral("Helvetica Neue"), QStringLiteral("sans-serif")};
    return {QStringLiteral("IRANYekanX"), QStringLiteral("Gilroy"), QStringLiteral("Vazirmatn"),
            QStringLiteral("Segoe UI"),   QStringLiteral("Roboto"), QStringLiteral("sans-serif")};
}

AppTextTheme buildTextTheme(const QString &language, const QColor &textColor)
{
    const QString code = themeLanguage(language);
    AppTextTheme theme;
// Expands to one assignment per table row, such as displayLarge from 48, 52 and 700; a row added
// to the table is filled here without further code.
#define VESK_TEXT_THEME_BUILD(name, size, lineHeight, weight)                                      \
    theme.name = themeTextStyle(code, textColor, size, lineHeight, weight);
    VESK_TEXT_THEME_STYLES(VESK_TEXT_THEME_BUILD)
#undef VESK_TEXT_THEME_BUILD
    return theme;
}

ResolvedTextStyle resolveTextStyle(const AppTextStyle &style)
{
    ResolvedTextStyle resolved;
    resolved.family = AppFonts::familyFor(style.family);
    resolved.pixelSize = style.fontSize;
    resolved.lineHeight = style.lineHeight();
    // Persian styles have no font weight, so theirs is read from the axis, 700 for displayLarge; a
    // style with neither falls back to 400.
    resolved.weight = style.fontWeight ? *style.fontWeight
                                       : int(style.variation(QStringLiteral("wght")).value_or(400));
    return resolved;
}

ResolvedTextTheme resolveTextTheme(const AppTextTheme &theme)
{
    ResolvedTextTheme resolved;
#define VESK_TEXT_THEME_RESOLVE(name, size, lineHeight, weight)                                    \
    resolved.name = resolveTextStyle(theme.name);
    VESK_TEXT_THEME_STYLES(VESK_TEXT_THEME_RESOLVE)
#undef VESK_TEXT_THEME_RESOLVE
    return resolved;
}

AppTheme buildTheme(const QString &locale, const AppColors &colors, double darkness)
{
    darkness = std::clamp(darkness, 0.0, 1.0);
    const QString language = themeLanguage(locale);
    AppTheme theme;
    // The flag flips at the halfway point while the colours move gradually: at 0.49 the theme
    // still reports light.
    theme.dark = darkness >= 0.5;
    theme.fontFamily = themeFontFamily(language);
    theme.fontFallback = themeFontFallback(language);
    theme.colors = colors;

    AppColorScheme &scheme = theme.colorScheme;
    scheme.primary = colors.text;
    scheme.onPrimary = blend(kWhite, kBlack, darkness);
    scheme.primaryContainer = colors.text8;
    scheme.secondary = colors.primary;
    // Black here and white on the error colour hold in both themes, so neither is blended.
    scheme.onSecondary = QColor::fromRgba(kBlack);
    scheme.secondaryContainer = colors.primary12;
    scheme.error = colors.error;
    scheme.onError = QColor::fromRgba(kWhite);
    scheme.errorContainer = colors.error12;
    scheme.surface = colors.surface;
    scheme.onSurface = blend(kBlack, kWhite, darkness);
    scheme.outline = colors.border;
    scheme.background = blend(kWhite, kDarkBackground, darkness);
    scheme.onBackground = blend(kBlack, kWhite, darkness);

    theme.divider.color = colors.border;

    // The same size as labelSmall but heavier, 600 against 500, so it is built here and not taken
    // from the text theme.
    const AppTextStyle tooltipText = themeTextStyle(language, colors.text, 10, 14, 600);
    AppTooltipTheme &tooltip = theme.tooltip;
    tooltip.fill = colors.card;
    tooltip.borderColor = colors.border;
    tooltip.shadowColor = colorWithTone(colors.text, 8);
    tooltip.textStyle = resolveTextStyle(tooltipText);
    tooltip.textColor = colors.text;

    theme.textSelection.cursorColor = colors.text;
    theme.textSelection.selectionColor = colors.text8;
    theme.textSelection.selectedTextColor = colors.text;

    theme.textTheme = buildTextTheme(language, colors.text);
    theme.scaffoldBackground = colors.surface;
    theme.canvasColor = colors.surface;
    theme.primaryColor = colors.text;
    theme.highlightColor = colorWithTone(colors.text, 12);
    return theme;
}

AppTheme buildLightTheme(const QString &locale)
{
    // The set and the darkness must name the same end, or the blended colours would not suit the
    // set.
    return buildTheme(locale, AppColors::light(), 0);
}

AppTheme buildDarkTheme(const QString &locale)
{
    return buildTheme(locale, AppColors::dark(), 1);
}

} // namespace vesk
