/*
 * Builds text styles from the size scale and converts them between two ways of carrying weight:
 * the Latin family uses fontWeight, other families use a "wght" variation. The functions return
 * changed copies, so calls can be chained. styleWeight reads the weight from either form, which
 * lets withLocaleFont swap the family without losing it.
 */
#include "typography.h"

#include "ui_kit/theme/app_theme.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

const QString kPersianFamily = QStringLiteral("IRANYekanX");
const QString kLatinFamily = QStringLiteral("Gilroy");

const QStringList &persianFallbacks()
{
    static const QStringList list = themeFontFallback(QStringLiteral("fa"));
    return list;
}

const QStringList &latinFallbacks()
{
    static const QStringList list = themeFontFallback(QStringLiteral("en"));
    return list;
}

QList<QPair<QString, double>> weightVariations(int weight)
{
    return {{QStringLiteral("wght"), double(weight)}, {QStringLiteral("dots"), 1.0}};
}

// Clamps before rounding, so 400 becomes 500 and 1000 becomes 900.
int clampWeight(double weight)
{
    return int(
        std::lround(std::clamp(weight, double(kMinimumTextWeight), double(kMaximumTextWeight))));
}

} // namespace

std::optional<double> AppTextStyle::variation(const QString &axis) const
{
    for (const auto &[tag, value] : variations)
        if (tag == axis)
            return value;
    return std::nullopt;
}

AppTextStyle appTextStyle(double fontSize, double heightMultiple)
{
    AppTextStyle style;
    style.fontSize = fontSize;
    style.height = heightMultiple;
    style.family = kPersianFamily;
    style.fallbacks = persianFallbacks();
    style.variations = weightVariations(500);
    return style;
}

int nearestFontWeight(double weight)
{
    // Each step ends at its midpoint, which belongs to the lower weight: 550 gives 500, 551 gives
    // 600.
    const int w = clampWeight(weight);
    if (w <= 550)
        return 500;
    if (w <= 650)
        return 600;
    if (w <= 750)
        return 700;
    if (w <= 850)
        return 800;
    return 900;
}

AppTextStyle withFontWeight(const AppTextStyle &style, int weight)
{
    const int w = clampWeight(weight);
    AppTextStyle result = style;
    // Setting one form clears the other, so a style never leaves here with two weights that
    // disagree. At 650 the Latin family gets 600, while the variable face keeps 650.
    if (style.family == kLatinFamily) {
        result.fontWeight = nearestFontWeight(w);
        result.variations.clear();
    } else {
        result.fontWeight.reset();
        result.variations = weightVariations(w);
    }
    return result;
}

int styleWeight(const AppTextStyle &style)
{
    // The variation wins over the font weight when a style has both.
    if (const auto wght = style.variation(QStringLiteral("wght")))
        return clampWeight(*wght);
    // A font weight counts only as a whole hundred in range; 400 or 650 without a variation falls
    // through to 500.
    if (style.fontWeight && *style.fontWeight >= 500 && *style.fontWeight <= 900 &&
        *style.fontWeight % 100 == 0)
        return *style.fontWeight;
    return 500;
}

AppTextStyle withLocaleFont(const AppTextStyle &style, const QString &languageCode)
{
    // Going to Latin rounds the weight for good: 650 becomes 600, and converting back to Persian
    // then gives 600.
    const int w = styleWeight(style);
    AppTextStyle result = style;
    if (languageCode.toLower() == QLatin1String("en")) {
        result.family = kLatinFamily;
        result.fallbacks = latinFallbacks();
        result.fontWeight = nearestFontWeight(w);
        result.variations.clear();
    } else {
        result.family = kPersianFamily;
        result.fallbacks = persianFallbacks();
        result.fontWeight.reset();
        result.variations = weightVariations(w);
    }
    return result;
}

AppTextStyle textStyleForSize(std::optional<double> fontSize)
{
    struct Row
    {
        double size;
        double lineHeight;
    };
    static constexpr Row kScale[] = {{10, 14}, {12, 16}, {14, 18}, {16, 20}, {18, 22},
                                     {20, 24}, {24, 28}, {32, 36}, {40, 44}, {48, 52}};
    const double size = fontSize.value_or(14);
    // The row's line height is stored as a multiple of its size: 16 gives 20 / 16 = 1.25, and
    // lineHeight() multiplies it back to 20.
    for (const Row &row : kScale)
        if (row.size == size)
            return appTextStyle(row.size, row.lineHeight / row.size);
    // Size 15 is not on the scale, so its line height is 15 * 16 / 12 = 20.
    AppTextStyle style = appTextStyle(12, 16.0 / 12.0);
    style.fontSize = size;
    return style;
}

} // namespace vesk
