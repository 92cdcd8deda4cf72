/*
 * Pins the colour values and the rules that derive other colours from them. The first cases cover
 * the light and dark sets: stored tones, computed tones, blending, contrast and card shadows. The
 * parsing cases turn loose input into an optional colour, which the tag and accent mappings then
 * match to a role of the set or tint on its own. An empty optional stands for no colour and leads
 * to the neutral look. The last case checks that ThemePalette publishes blends of the same sets.
 */
#include "ui_kit/theme/app_colors.h"
#include "ui_kit/theme/color_parsing.h"
#include "ui_kit/theme/theme_palette.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Returns std::string so that a comparison with a const char * table entry compares the text and
// not the pointers.
std::string argb(const QColor &color)
{
    return color.name(QColor::HexArgb).toUpper().toStdString();
}

TEST(AppColors, SetsHoldTheTableValues)
{
    struct Case
    {
        QColor AppColors::*field;
        const char *light;
        const char *dark;
    };
    // Alpha comes first in each value. 60 % of 255 is 153, or 99 in hex; 12 % is 31, or 1F; 8 % is
    // 20, or 14. The same field can use another strength in each set: border is 12 % of the text
    // colour in light and 8 % in dark, primarySoft 12 % and 24 %.
    const Case cases[] = {
        {&AppColors::text, "#FF3D4351", "#FFFFFFFF"},
        {&AppColors::background, "#FFFFFFFF", "#FF16151A"},
        {&AppColors::text60, "#993D4351", "#99FFFFFF"},
        {&AppColors::text8, "#143D4351", "#14FFFFFF"},
        {&AppColors::border, "#1F3D4351", "#14FFFFFF"},
        {&AppColors::primary, "#FFB84279", "#FFB84279"},
        {&AppColors::primary12, "#1FB84279", "#1FB84279"},
        {&AppColors::primarySoftContent, "#FFB03F74", "#FFDA99B7"},
        {&AppColors::primarySoft, "#1FB84279", "#3DB84279"},
        {&AppColors::accent40, "#66D3410A", "#66D3410A"},
        {&AppColors::infoSoft, "#1F207EA1", "#3D207EA1"},
        {&AppColors::onSuccess, "#FFFFFFFF", "#FFFFFFFF"},
        {&AppColors::warning80, "#CC926F39", "#CC926F39"},
        {&AppColors::errorSoftContent, "#FFB64141", "#FFDB9A9A"},
        {&AppColors::surface, "#FFEFEFF3", "#FF1C1B21"},
        {&AppColors::onSurface, "#FF3D4351", "#FFFFFFFF"},
        {&AppColors::surface80, "#CCEFEFF3", "#CC1C1B21"},
        {&AppColors::card, "#FFFFFFFF", "#FF16151A"},
        {&AppColors::onCard, "#FF3D4351", "#FFFFFFFF"},
        {&AppColors::cardBorder, "#1F3D4351", "#14FFFFFF"},
        // The chrome roles, set one by one.
        {&AppColors::skeletonBase, "#FFE8E8EE", "#FF26252C"},
        {&AppColors::backdropTop, "#FF2E3B63", "#FF10131C"},
        {&AppColors::scrim, "#66000000", "#66000000"},
        {&AppColors::tooltipShadow, "#143D4351", "#5C282828"},
        {&AppColors::captionClose, "#FFFF525A", "#FFFF525A"},
        {&AppColors::captionGlyph, "#80000000", "#80000000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(argb(AppColors::light().*c.field), c.light);
        EXPECT_EQ(argb(AppColors::dark().*c.field), c.dark);
    }
}

TEST(AppColors, ToneAccessorsUseStoredTonesOrReplaceTheAlpha)
{
    for (const AppColors *set : {&AppColors::light(), &AppColors::dark()}) {
        // Without a percentage tone() returns the role's base colour.
        EXPECT_EQ(set->tone(ColorRole::Primary), set->primary);
        EXPECT_EQ(set->tone(ColorRole::Primary, 80), set->primary80);
        EXPECT_EQ(set->tone(ColorRole::Error, 40), set->error40);
        // 12 is computed from the base, never the soft slot (24 % in the dark set).
        EXPECT_EQ(argb(set->tone(ColorRole::Primary, 12)), "#1FB84279");
        EXPECT_EQ(set->tone(ColorRole::Surface, 60), set->surface60);
    }
    // Neutral is based on the text colour. 6 % of 255 is 15.3, which rounds to 15, or 0F.
    EXPECT_EQ(argb(AppColors::light().tone(ColorRole::Neutral, 6)), "#0F3D4351");
    EXPECT_EQ(colorWithTone(QColor(0x12, 0x34, 0x56), 0).alpha(), 0);
    // Percentages beyond 0 to 100 are clamped: 150 gives full alpha and -20 gives none.
    EXPECT_EQ(colorWithTone(QColor(0x12, 0x34, 0x56), 150).alpha(), 255);
    EXPECT_EQ(colorWithTone(QColor(0x12, 0x34, 0x56), -20).alpha(), 0);
    // The alpha is replaced, not multiplied.
    EXPECT_EQ(colorWithTone(QColor::fromRgba(0x10123456), 60).alpha(), 153);
}

TEST(AppColors, LerpInterpolatesEveryFieldIndependently)
{
    const AppColors &light = AppColors::light();
    const AppColors &dark = AppColors::dark();
    // The ends must equal the sets exactly, so a finished fade leaves no rounding behind. A null
    // target returns the starting set whatever the blend value.
    EXPECT_EQ(light.lerp(&dark, 0), light);
    EXPECT_EQ(light.lerp(&dark, 1), dark);
    EXPECT_EQ(light.lerp(nullptr, 0.7), light);

    const AppColors half = light.lerp(&dark, 0.5);
    // fields() is the list this check walks, so a colour that is not in it goes untested here.
    for (const auto field : AppColors::fields()) {
        const QColor a = light.*field, b = dark.*field, m = half.*field;
        // The tolerance is smaller than one 8-bit step, which is about 0.0039, yet leaves room for
        // the rounding of QColor's 16-bit channels. Alpha is averaged on its own, without
        // weighting the other channels.
        EXPECT_NEAR(m.redF(), (a.redF() + b.redF()) / 2, 1e-3);
        EXPECT_NEAR(m.greenF(), (a.greenF() + b.greenF()) / 2, 1e-3);
        EXPECT_NEAR(m.blueF(), (a.blueF() + b.blueF()) / 2, 1e-3);
        EXPECT_NEAR(m.alphaF(), (a.alphaF() + b.alphaF()) / 2, 1e-3);
    }
    // Fields are not mixed up: the 64 field pointers are distinct.
    const auto &fields = AppColors::fields();
    // Starting j at i + 1 compares each pair once and no field with itself. A field listed twice
    // would fail here.
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            EXPECT_NE(fields[i], fields[j]) << i << " " << j;
}

// Every pair of roles the kit draws keeps the accessibility guidelines' contrast (AA) in both
// sets: text 4.5:1, marks and control borders 3:1.
TEST(AppColors, KitPairsKeepTheirContrastInBothSets)
{
    // A pair names its colours as fields, so the same list is measured against either set. The
    // checks do not stop at a failure, so one run reports each pair that falls short.
    for (const bool dark : {false, true}) {
        const AppColors &set = AppColors::forTheme(dark);
        for (const ContrastPair &pair : kitContrastPairs())
            EXPECT_GE(pair.ratio(set), pair.minimum) << (dark ? "dark: " : "light: ") << pair.use;
    }
}

TEST(AppColors, ContrastFollowsTheGuidelinesFormula)
{
    // The formula adds 0.05 to both luminances, so white on black gives 1.05 / 0.05 = 21, and
    // equal colours give 1.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // #767676 is the lightest grey that passes 4.5:1 on white.
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // A translucent colour counts as what it shows over its ground.
    EXPECT_EQ(compositeOver(QColor::fromRgba(0x80000000), Qt::white).name(), "#7f7f7f");
    // The result lies below the pair's own minimum of 4.5: ratio() only measures, and the caller
    // compares.
    const ContrastPair hint{"hint", &AppColors::text40, &AppColors::background,
                            &AppColors::background, 4.5};
    EXPECT_LT(hint.ratio(AppColors::light()), 2.5);
}

TEST(AppColors, CardShadowByTheme)
{
    // The light shadow is the text colour at 6 % and lies evenly around the card. The dark one has
    // another colour, is shifted down by 4 and blurs wider.
    const BoxShadow light = cardShadow(false);
    EXPECT_EQ(argb(light.color), "#0F3D4351");
    EXPECT_EQ(light.offset, QPointF(0, 0));
    EXPECT_EQ(light.blurRadius, 12);
    const BoxShadow dark = cardShadow(true);
    EXPECT_EQ(argb(dark.color), "#66282828");
    EXPECT_EQ(dark.offset, QPointF(0, 4));
    EXPECT_EQ(dark.blurRadius, 16);
}

TEST(ColorParsing, ReadsNamesHexAndIntegers)
{
    struct Case
    {
        QVariant input;
        // An empty optional means the input is refused, which differs from a fully transparent
        // colour.
        std::optional<QRgb> expected;
    };
    // Text is trimmed, names ignore case and the "#" is optional. Three digits are doubled, six
    // are opaque and eight start with alpha; other lengths are refused. Numbers are read as full
    // ARGB with no alpha filled in, so 0x2590B8 is transparent while the same digits as text would
    // be opaque. A negative whole number keeps its low 32 bits, which turns -1 into opaque white,
    // and 1e12 is refused.
    const Case cases[] = {
        {QString("#B84279"), 0xFFB84279},
        {QString("b84279"), 0xFFB84279},
        {QString("  Error "), 0xFFB84242},
        {QString("secondary"), 0xFFF78154},
        {QString("NEUTRAL"), 0xFF3D4351},
        {QString("0xFF2590B8"), 0xFF2590B8},
        {QString("#8000FF00"), 0x8000FF00},
        {QString("#abc"), 0xFFAABBCC},
        {QString("#12345"), std::nullopt},
        {QString("purple"), std::nullopt},
        {QString(""), std::nullopt},
        {QString("   "), std::nullopt},
        {QString("0XFF2590B8"), std::nullopt}, // only a lower-case "0x" prefix is removed
        {QString("+12345"), std::nullopt},
        {QVariant(0x2590B8), 0x002590B8},
        {QVariant(qint64(0xFF2590B8)), 0xFF2590B8},
        {QVariant(), std::nullopt},
        {QVariant(3.5), std::nullopt},
        // QML hands every number over as a double: whole ones are colours like integers.
        {QVariant(double(0xFF2590B8)), 0xFF2590B8},
        {QVariant(2461880.0), 0x002590B8},
        {QVariant(-1.0), 0xFFFFFFFF},
        {QVariant(1e12), std::nullopt},
        {QVariant(qQNaN()), std::nullopt},
        {QVariant(qInf()), std::nullopt},
        {QVariant(QColor(1, 2, 3)), 0xFF010203},
    };
    for (const auto &c : cases) {
        const auto color = parseColorValue(c.input);
        // The assertion ends the test when only one side holds a value, so the lines below never
        // read an empty optional.
        ASSERT_EQ(color.has_value(), c.expected.has_value()) << c.input.toString().toStdString();
        if (color) {
            EXPECT_EQ(color->rgba(), *c.expected) << c.input.toString().toStdString();
        }
    }
}

TEST(ColorParsing, LabelColoursFallBackToInfo)
{
    // Unlike parseColorValue, this returns a colour for any of these texts: empty or unknown ones
    // give the info colour.
    EXPECT_EQ(parseLabelColor("").rgba(), 0xFF2590B8);
    EXPECT_EQ(parseLabelColor("purple").rgba(), 0xFF2590B8);
    EXPECT_EQ(parseLabelColor("secondary").rgba(), 0xFFF78154);
    // Space between the "#" and the digits is accepted.
    EXPECT_EQ(parseLabelColor("# 41A375").rgba(), 0xFF41A375);
}

TEST(ColorParsing, ColourSetsFollowTheRoles)
{
    const AppColors &light = AppColors::light();
    const AppColors &dark = AppColors::dark();
    // The RGB of primary at about half alpha, which separates the two mappings below.
    const QColor halfPrimary = QColor::fromRgba(0x80B84279);

    // The tag mapping ignores alpha, the accent mapping does not.
    EXPECT_EQ(tagColorSet(light, halfPrimary),
              (TagColorSet{light.primary, light.primary12, light.primary60, light.primarySoft}));
    // With the alpha counted, this is no longer the role's colour. It is kept as given, and its
    // tints replace the alpha with 12 % and 24 %.
    EXPECT_EQ(accentColorSet(light, halfPrimary),
              (AccentColorSet{halfPrimary, colorWithTone(halfPrimary, 12),
                              colorWithTone(halfPrimary, 24)}));

    // Known colours map to a role, and the result is the set's colour for that role, not the one
    // passed in: 0xFFAF52DE comes out as #B84279.
    const std::pair<QRgb, QColor AppColors::*> systemColours[] = {
        {0xFFAF52DE, &AppColors::primary}, {0xFF5856D6, &AppColors::primary},
        {0xFFFF9500, &AppColors::accent},  {0xFF007AFF, &AppColors::info},
        {0xFF34C759, &AppColors::success}, {0xFFFF3B30, &AppColors::error},
        {0xFFB88C49, &AppColors::warning}, {0xFF8E8E93, &AppColors::text},
    };
    for (const auto &[rgb, role] : systemColours)
        EXPECT_EQ(tagColorSet(dark, QColor::fromRgba(rgb)).foreground, dark.*role)
            << std::hex << rgb;

    EXPECT_EQ(tagColorSet(light, std::nullopt),
              (TagColorSet{light.text, light.text8, light.text60, light.border}));
    // A colour that matches no role supplies its own tints, at 12, 36 and 24 %.
    const QColor other(0x12, 0x34, 0x56);
    EXPECT_EQ(tagColorSet(light, other),
              (TagColorSet{other, colorWithTone(other, 12), colorWithTone(other, 36),
                           colorWithTone(other, 24)}));
    // In the dark set a role keeps its base but takes the dark soft field.
    EXPECT_EQ(accentColorSet(dark, parseColorValue(QString("error"))),
              (AccentColorSet{dark.error, dark.error12, dark.errorSoft}));
    // 24 % of 255 is 61, or 3D, so the border comes from the dark soft field and not from the 12 %
    // tone.
    EXPECT_EQ(argb(accentColorSet(dark, parseColorValue(QString("error"))).border), "#3DB84242");
    // The neutral colour takes the text role's fields, with 8 % where the other roles have 12 %.
    EXPECT_EQ(accentColorSet(light, QColor(0x3D, 0x43, 0x51)),
              (AccentColorSet{light.text, light.text8, light.border}));
    EXPECT_EQ(resolveLabelColor(light, "nonsense").foreground, light.info);

    EXPECT_TRUE(isDefaultColor(std::nullopt));
    // Matches the text colour by its RGB alone, so an alpha of 0x20 still counts as the default.
    EXPECT_TRUE(isDefaultColor(QColor::fromRgba(0x203D4351)));
    EXPECT_FALSE(isDefaultColor(QColor(0xB8, 0x42, 0x79)));
    // No colour is never equal to a colour.
    EXPECT_FALSE(sameRgb(QColor(1, 2, 3), std::nullopt));
}

TEST(ThemePalette, ThemeBlendCrossFadesThePalette)
{
    vesk::ThemePalette palette(nullptr);
    int changes = 0;
    // A lambda connected without a context object runs inside the emit, so the counter is current
    // as soon as a setter returns.
    QObject::connect(&palette, &vesk::ThemePalette::colorsChanged, [&] { ++changes; });
    palette.setThemeBlend(0.5);
    EXPECT_EQ(palette.colors(), vesk::AppColors::light().lerp(&vesk::AppColors::dark(), 0.5));
    EXPECT_TRUE(palette.dark());
    palette.setDark(true, false);
    EXPECT_EQ(palette.colors(), vesk::AppColors::dark());
    palette.setThemeBlend(7); // clamped: already dark, nothing changes
    // One signal for the blend to 0.5 and one for the switch to dark. The clamped call adds none.
    EXPECT_EQ(changes, 2);
    // The offset of the dark card shadow; the light one has 0.
    EXPECT_EQ(palette.cardShadow().value("offsetY").toDouble(), 4);
}

} // namespace
