/*
 * Checks the themes built from a language and a colour set, from the font choice up to the theme a
 * window follows. The language decides the family, its fallbacks and how a weight is stored, and
 * the colour set fills the scheme, tooltip and text colours. A blend value mixes the colours that
 * are not part of the set. The last case drives a ThemePalette and expects CurrentTheme to equal a
 * theme built directly from the same inputs.
 */
#include "ui_kit/theme/app_theme.h"
#include "ui_kit/theme/current_theme.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Gives "#AARRGGBB" in capitals. Comparing this text looks at 8 bits per channel, while QColor's
// own equality also compares the colour spec and the 16-bit channel values.
QString argb(const QColor &color)
{
    return color.name(QColor::HexArgb).toUpper();
}

TEST(AppTheme, FontRuleByLanguage)
{
    // Each list starts with the family of its own language and has the other language's family
    // second. Order matters, because the lists are compared element by element.
    const QStringList latin{"Gilroy", "IRANYekanX",     "Segoe UI",
                            "Roboto", "Helvetica Neue", "sans-serif"};
    const QStringList persian{"IRANYekanX", "Gilroy", "Vazirmatn",
                              "Segoe UI",   "Roboto", "sans-serif"};
    struct Case
    {
        QString locale;
        QString family;
        QStringList fallback;
    };
    // Matching ignores case and accepts both "-" and "_" before the region. Every locale here that
    // is not English gets the Persian fonts, Arabic included.
    const Case cases[] = {
        {"en", "Gilroy", latin},
        {"EN-us", "Gilroy", latin},
        {"en_GB", "Gilroy", latin},
        {"fa", "IRANYekanX", persian},
        {"fa_IR", "IRANYekanX", persian},
        {"ar", "IRANYekanX", persian},
        // Only the language code counts: "eng" or an empty locale is not English.
        {"eng", "IRANYekanX", persian},
        {"", "IRANYekanX", persian},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(themeFontFamily(c.locale), c.family) << c.locale.toStdString();
        EXPECT_EQ(themeFontFallback(c.locale), c.fallback) << c.locale.toStdString();
        // The same answers must reach the built theme, both in its own font fields and inside a
        // text style.
        const AppTheme theme = buildLightTheme(c.locale);
        EXPECT_EQ(theme.fontFamily, c.family) << c.locale.toStdString();
        EXPECT_EQ(theme.fontFallback, c.fallback) << c.locale.toStdString();
        EXPECT_EQ(theme.textTheme.bodyMedium.family, c.family) << c.locale.toStdString();
    }
}

TEST(AppTheme, TextThemeScaleAndWeights)
{
    struct Row
    {
        // A pointer to member lets one row read the same style from the English and the Persian
        // theme.
        AppTextStyle AppTextTheme::*style;
        const char *name;
        double size;
        // In pixels. A style stores its height as a multiple of the font size, so 52 comes from 48
        // * (52 / 48) and is compared with a tolerance for rounding.
        double lineHeight;
        int weight;
    };
    const Row rows[] = {
        {&AppTextTheme::displayLarge, "displayLarge", 48, 52, 700},
        {&AppTextTheme::displayMedium, "displayMedium", 40, 44, 700},
        {&AppTextTheme::displaySmall, "displaySmall", 32, 36, 700},
        {&AppTextTheme::headlineLarge, "headlineLarge", 24, 28, 700},
        {&AppTextTheme::headlineMedium, "headlineMedium", 20, 24, 600},
        {&AppTextTheme::headlineSmall, "headlineSmall", 18, 22, 600},
        {&AppTextTheme::titleLarge, "titleLarge", 16, 20, 600},
        {&AppTextTheme::titleMedium, "titleMedium", 14, 18, 600},
        {&AppTextTheme::titleSmall, "titleSmall", 12, 16, 600},
        {&AppTextTheme::bodyLarge, "bodyLarge", 16, 20, 500},
        {&AppTextTheme::bodyMedium, "bodyMedium", 14, 18, 500},
        {&AppTextTheme::bodySmall, "bodySmall", 12, 16, 500},
        {&AppTextTheme::labelLarge, "labelLarge", 14, 18, 500},
        {&AppTextTheme::labelMedium, "labelMedium", 12, 16, 500},
        {&AppTextTheme::labelSmall, "labelSmall", 10, 14, 500},
    };
    // One ink goes into both themes and must come back in each style, whatever the language or
    // size.
    const QColor ink(0x12, 0x34, 0x56);
    const AppTextTheme english = buildTextTheme("en", ink);
    const AppTextTheme persian = buildTextTheme("fa", ink);
    // Resolving turns a style into what is drawn: a bundled face, the size, the line height in
    // pixels and one plain weight. The themes themselves keep naming Gilroy and IRANYekanX.
    const ResolvedTextTheme englishResolved = resolveTextTheme(english);
    const ResolvedTextTheme persianResolved = resolveTextTheme(persian);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const AppTextStyle &en = english.*row.style;
        const AppTextStyle &fa = persian.*row.style;
        for (const AppTextStyle *style : {&en, &fa}) {
            EXPECT_EQ(style->fontSize, row.size);
            EXPECT_DOUBLE_EQ(style->lineHeight(), row.lineHeight);
            EXPECT_EQ(style->variation("wght"), double(row.weight));
            EXPECT_EQ(style->variation("dots"), 1.0);
            EXPECT_EQ(style->color, ink);
        }
        // English carries its weight as a font weight as well; Persian only on the axis.
        EXPECT_EQ(en.fontWeight, row.weight);
        // The Persian weight must stay unset here, since it already sits on the "wght" axis.
        EXPECT_FALSE(fa.fontWeight);
    }

    // Drawn with the bundled faces, the weight applied as a weight in both languages.
    EXPECT_EQ(englishResolved.headlineMedium, (ResolvedTextStyle{"Inter", 20, 24, 600}));
    EXPECT_EQ(persianResolved.displayLarge, (ResolvedTextStyle{"Vazirmatn", 48, 52, 700}));
    EXPECT_EQ(persianResolved.labelSmall, (ResolvedTextStyle{"Vazirmatn", 10, 14, 500}));
}

TEST(AppTheme, LightAndDarkThemesFromTheColourSets)
{
    struct Expected
    {
        const AppTheme theme;
        const AppColors &colors;
        bool dark;
        QString onPrimary;
        QString onSurface;
        QString background;
        QString onBackground;
    };
    // The colour that lies on the lead colour flips with the theme: the lead is the text colour,
    // which is white in the dark set and so needs black on it.
    const Expected cases[] = {
        {buildLightTheme("fa"), AppColors::light(), false, "#FFFFFFFF", "#FF000000", "#FFFFFFFF",
         "#FF000000"},
        {buildDarkTheme("fa"), AppColors::dark(), true, "#FF000000", "#FFFFFFFF", "#FF121212",
         "#FFFFFFFF"},
    };
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        const AppTheme &t = c.theme;
        const AppColors &k = c.colors;
        EXPECT_EQ(t.dark, c.dark);
        EXPECT_EQ(t.colors, k);

        const AppColorScheme &s = t.colorScheme;
        // The scheme's primary is the set's text colour, and the set's own primary moves to
        // secondary. Code that wants the brand colour from the scheme must read secondary.
        EXPECT_EQ(s.primary, k.text);
        EXPECT_EQ(argb(s.onPrimary), c.onPrimary);
        EXPECT_EQ(s.primaryContainer, k.text8);
        EXPECT_EQ(s.secondary, k.primary);
        // Black here and white on the error colour are the same in both themes, so they are
        // written out instead of coming from the table.
        EXPECT_EQ(argb(s.onSecondary), "#FF000000");
        EXPECT_EQ(s.secondaryContainer, k.primary12);
        EXPECT_EQ(s.error, k.error);
        EXPECT_EQ(argb(s.onError), "#FFFFFFFF");
        EXPECT_EQ(s.errorContainer, k.error12);
        EXPECT_EQ(s.surface, k.surface);
        EXPECT_EQ(argb(s.onSurface), c.onSurface);
        EXPECT_EQ(s.outline, k.border);
        // This is a fixed colour and not the set's background field: the dark scheme has #121212,
        // while the field holds #16151A.
        EXPECT_EQ(argb(s.background), c.background);
        EXPECT_EQ(argb(s.onBackground), c.onBackground);

        EXPECT_EQ(t.divider, (AppDividerTheme{k.border, 1, 1}));

        const AppTooltipTheme &tip = t.tooltip;
        EXPECT_EQ(tip.radius, 6);
        EXPECT_EQ(tip.fill, k.card);
        EXPECT_EQ(tip.borderWidth, 1);
        EXPECT_EQ(tip.borderColor, k.border);
        EXPECT_EQ(argb(tip.shadowColor), argb(colorWithTone(k.text, 8)));
        EXPECT_EQ(tip.shadowColor.alpha(), 20); // 8 % of 255, rounded
        EXPECT_EQ(tip.shadowOffset, QPointF(0, 2));
        EXPECT_EQ(tip.shadowBlur, 6);
        EXPECT_EQ(tip.shadowSpread, 0);
        // The size and line height of labelSmall, but at weight 600 where that style has 500.
        EXPECT_EQ(tip.textStyle, (ResolvedTextStyle{"Vazirmatn", 10, 14, 600}));
        EXPECT_EQ(tip.textColor, k.text);
        EXPECT_EQ(tip.waitDuration, 300);

        EXPECT_EQ(t.textSelection.cursorColor, k.text);
        EXPECT_EQ(t.textSelection.selectionColor, k.text8);
        EXPECT_EQ(t.textSelection.selectedTextColor, k.text);

        EXPECT_EQ(t.scaffoldBackground, k.surface);
        EXPECT_EQ(t.canvasColor, k.surface);
        EXPECT_EQ(t.primaryColor, k.text);
        // 12 % of 255 is 30.6, so the alpha rounds to 31, or 1F in the text form.
        EXPECT_EQ(argb(t.highlightColor), argb(colorWithTone(k.text, 12)));
        // Equality with a freshly built text theme shows that all styles take the set's text
        // colour as their ink.
        EXPECT_EQ(t.textTheme, buildTextTheme("fa", k.text));
    }
    // The tooltip's text takes the language's face.
    EXPECT_EQ(buildDarkTheme("en").tooltip.textStyle, (ResolvedTextStyle{"Inter", 10, 14, 600}));
}

TEST(AppTheme, ThemeChangeBlendsEveryColour)
{
    // buildTheme takes colours that are already mixed. Its blend argument mixes only the fixed
    // colours and decides the dark flag, so both calls must be given the same value.
    const AppColors half = AppColors::light().lerp(&AppColors::dark(), 0.5);
    const AppTheme theme = buildTheme("fa", half, 0.5);
    EXPECT_TRUE(theme.dark);
    EXPECT_EQ(theme.colorScheme.primary, half.text);
    EXPECT_EQ(theme.tooltip.fill, half.card);
    // The fixed colours of each brightness meet halfway too: white and black on the lead colour,
    // white and #121212 behind everything.
    EXPECT_EQ(argb(theme.colorScheme.onPrimary), "#FF808080");
    // Halfway between 255 and 18 is 136.5, which rounds to 137, or 89 in hex. White and black meet
    // at 127.5, which rounds to 128, or 80.
    EXPECT_EQ(argb(theme.colorScheme.background), "#FF898989");
    // The ends are the two themes exactly.
    EXPECT_EQ(buildTheme("en", AppColors::light(), 0), buildLightTheme("en"));
    EXPECT_EQ(buildTheme("en", AppColors::dark(), 1), buildDarkTheme("en"));
    // The dark flag switches at one half: 0.5 above is already dark, 0.49 is still light.
    EXPECT_FALSE(buildTheme("en", AppColors::light(), 0.49).dark);
}

TEST(AppTheme, WindowThemeFollowsThePalette)
{
    // The palette is declared first, so it is destroyed after the CurrentTheme that was given a
    // pointer to it.
    ThemePalette palette(nullptr);
    CurrentTheme current(&palette, nullptr);
    EXPECT_EQ(current.theme(), buildLightTheme("fa"));
    // The spy is attached after construction, so it counts later changes only. No event loop runs
    // before the count is read, so the signal must be emitted inside setThemeBlend.
    QSignalSpy changes(&current, &CurrentTheme::themeChanged);
    palette.setThemeBlend(0.25);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(current.theme(), buildTheme("fa", palette.colors(), 0.25));
    // With false as the second argument the palette is dark as soon as the call returns, with no
    // fade to wait for.
    palette.setDark(true, false);
    EXPECT_EQ(current.theme(), buildDarkTheme("fa"));
    // CurrentTheme reports the face that is drawn, not the IRANYekanX that the theme names.
    EXPECT_EQ(current.fontFamily(), "Vazirmatn");
    EXPECT_EQ(current.textTheme().titleSmall, (ResolvedTextStyle{"Vazirmatn", 12, 16, 600}));
}

} // namespace
