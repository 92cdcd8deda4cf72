#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

namespace vesk {

// A text style as the kit hands it to views: size, line height multiple, the family with its
// fallbacks, and the weight either as a font weight (static fonts) or as a "wght" variation
// (the variable Persian face). Views map the design families to the bundled faces through
// AppFonts::familyFor.
struct AppTextStyle
{
    double fontSize = 14;
    double height = 18.0 / 14.0;
    QString family;
    QStringList fallbacks;
    std::optional<int> fontWeight;
    QList<QPair<QString, double>> variations;
    double letterSpacing = 0;
    std::optional<QColor> color;

    double lineHeight() const { return fontSize * height; }
    std::optional<double> variation(const QString &axis) const;

    friend bool operator==(const AppTextStyle &, const AppTextStyle &) = default;
};

inline constexpr int kMinimumTextWeight = 500;
inline constexpr int kMaximumTextWeight = 900;

// The base style: the Persian face at weight 500, no colour and no font weight.
AppTextStyle appTextStyle(double fontSize, double heightMultiple);
AppTextStyle withFontWeight(const AppTextStyle &style, int weight);
int nearestFontWeight(double weight);
// The weight a style carries: its "wght" variation, else its font weight, else 500; always
// within 500..900 so that no text is lighter than medium.
int styleWeight(const AppTextStyle &style);
// Re-fonts a style for a language ("en" gets the Latin face), keeping its weight.
AppTextStyle withLocaleFont(const AppTextStyle &style, const QString &languageCode);
// The size scale; no size gives the 14 row, sizes off the scale take the 12 row's multiple.
AppTextStyle textStyleForSize(std::optional<double> fontSize = std::nullopt);

inline AppTextStyle medium(const AppTextStyle &s)
{
    return withFontWeight(s, 500);
}
inline AppTextStyle semiBold(const AppTextStyle &s)
{
    return withFontWeight(s, 600);
}
inline AppTextStyle bold(const AppTextStyle &s)
{
    return withFontWeight(s, 700);
}
inline AppTextStyle textStyleExtraBold(const AppTextStyle &s)
{
    return withFontWeight(s, 800);
}
inline AppTextStyle withBlackWeight(const AppTextStyle &s)
{
    return withFontWeight(s, 900);
}

} // namespace vesk
