#pragma once

#include "ui_kit/theme/app_colors.h"
#include "ui_kit/theme/resolved_text_style.h"
#include "ui_kit/theme/typography.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

// The fifteen styles of the text theme in order: name, size, line height in pixels, weight.
// clang-format off
#define VESK_TEXT_THEME_STYLES(X)                                                                  \
    X(displayLarge, 48, 52, 700) X(displayMedium, 40, 44, 700) X(displaySmall, 32, 36, 700)        \
    X(headlineLarge, 24, 28, 700) X(headlineMedium, 20, 24, 600) X(headlineSmall, 18, 22, 600)     \
    X(titleLarge, 16, 20, 600) X(titleMedium, 14, 18, 600) X(titleSmall, 12, 16, 600)              \
    X(bodyLarge, 16, 20, 500) X(bodyMedium, 14, 18, 500) X(bodySmall, 12, 16, 500)                 \
    X(labelLarge, 14, 18, 500) X(labelMedium, 12, 16, 500) X(labelSmall, 10, 14, 500)
// clang-format on

namespace vesk {

// The named colour slots of a theme, taken from the colour set: the neutral text colour leads,
// the brand colour is secondary.
struct AppColorScheme
{
    Q_GADGET
    QML_VALUE_TYPE(appColorScheme)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor onBackground MEMBER onBackground CONSTANT)

public:
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor surface;
    QColor onSurface;
    QColor outline;
    QColor background;
    QColor onBackground;

    friend bool operator==(const AppColorScheme &, const AppColorScheme &) = default;
};

struct AppDividerTheme
{
    Q_GADGET
    QML_VALUE_TYPE(appDividerTheme)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double thickness MEMBER thickness CONSTANT)
    // The room a divider takes across its line, the line centred in it.
    Q_PROPERTY(double space MEMBER space CONSTANT)

public:
    QColor color;
    double thickness = 1;
    double space = 1;

    friend bool operator==(const AppDividerTheme &, const AppDividerTheme &) = default;
};

// The plain hover hint: a small card with one line of text, shown after a short rest.
struct AppTooltipTheme
{
    Q_GADGET
    QML_VALUE_TYPE(appTooltipTheme)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(QColor borderColor MEMBER borderColor CONSTANT)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor CONSTANT)
    Q_PROPERTY(QPointF shadowOffset MEMBER shadowOffset CONSTANT)
    Q_PROPERTY(double shadowBlur MEMBER shadowBlur CONSTANT)
    Q_PROPERTY(double shadowSpread MEMBER shadowSpread CONSTANT)
    Q_PROPERTY(vesk::ResolvedTextStyle textStyle MEMBER textStyle CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    // Milliseconds the pointer rests on a control before its hint shows.
    Q_PROPERTY(int waitDuration MEMBER waitDuration CONSTANT)

public:
    double radius = 6;
    QColor fill;
    double borderWidth = 1;
    QColor borderColor;
    QColor shadowColor;
    QPointF shadowOffset{0, 2};
    double shadowBlur = 6;
    double shadowSpread = 0;
    ResolvedTextStyle textStyle;
    QColor textColor;
    int waitDuration = 300;

    friend bool operator==(const AppTooltipTheme &, const AppTooltipTheme &) = default;
};

struct AppTextSelectionTheme
{
    Q_GADGET
    QML_VALUE_TYPE(appTextSelectionTheme)
    Q_PROPERTY(QColor cursorColor MEMBER cursorColor CONSTANT)
    Q_PROPERTY(QColor selectionColor MEMBER selectionColor CONSTANT)
    // The text drawn on a selection keeps the text colour.
    Q_PROPERTY(QColor selectedTextColor MEMBER selectedTextColor CONSTANT)

public:
    QColor cursorColor;
    QColor selectionColor;
    QColor selectedTextColor;

    friend bool operator==(const AppTextSelectionTheme &, const AppTextSelectionTheme &) = default;
};

// The text theme as the design states it (families with fallbacks, weights, variable axes).
struct AppTextTheme
{
#define VESK_TEXT_THEME_FIELD(name, size, lineHeight, weight) AppTextStyle name;
    VESK_TEXT_THEME_STYLES(VESK_TEXT_THEME_FIELD)
#undef VESK_TEXT_THEME_FIELD

    friend bool operator==(const AppTextTheme &, const AppTextTheme &) = default;
};

// The text theme as views draw it: the bundled faces, with the weight applied as a font weight
// (Qt 6.4 has no way to set a variable axis).
struct ResolvedTextTheme
{
    Q_GADGET
    QML_VALUE_TYPE(resolvedTextTheme)
#define VESK_TEXT_THEME_PROPERTY(name, size, lineHeight, weight)                                   \
    Q_PROPERTY(vesk::ResolvedTextStyle name MEMBER name CONSTANT)
    VESK_TEXT_THEME_STYLES(VESK_TEXT_THEME_PROPERTY)
#undef VESK_TEXT_THEME_PROPERTY

public:
#define VESK_TEXT_THEME_FIELD(name, size, lineHeight, weight) ResolvedTextStyle name;
    VESK_TEXT_THEME_STYLES(VESK_TEXT_THEME_FIELD)
#undef VESK_TEXT_THEME_FIELD

    friend bool operator==(const ResolvedTextTheme &, const ResolvedTextTheme &) = default;
};

// One window's theme: brightness, the language's fonts, the colour set and what the kit's
// controls take from it.
struct AppTheme
{
    bool dark = false;
    QString fontFamily;
    QStringList fontFallback;
    AppColors colors;
    AppColorScheme colorScheme;
    AppDividerTheme divider;
    AppTooltipTheme tooltip;
    AppTextSelectionTheme textSelection;
    AppTextTheme textTheme;
    // Plain fills of pages and panels, and the highlight of a pressed or selected row.
    QColor scaffoldBackground;
    QColor canvasColor;
    QColor primaryColor;
    QColor highlightColor;

    friend bool operator==(const AppTheme &, const AppTheme &) = default;
};

// The language code of a locale ("fa_IR", "EN-us" and "en" are "fa", "en", "en").
QString themeLanguage(const QString &locale);
// The font rule: "en" takes the Latin face, any other language the Persian face.
QString themeFontFamily(const QString &language);
QStringList themeFontFallback(const QString &language);

AppTextTheme buildTextTheme(const QString &language, const QColor &textColor);
ResolvedTextTheme resolveTextTheme(const AppTextTheme &theme);
// A design text style as a view draws it: the weight from the font weight, else from "wght".
ResolvedTextStyle resolveTextStyle(const AppTextStyle &style);

AppTheme buildLightTheme(const QString &locale);
AppTheme buildDarkTheme(const QString &locale);
// The theme for a colour set part-way between light (darkness 0) and dark (1): the fixed
// colours that differ by brightness (white or black on a colour) blend with the same amount,
// so a theme switch fades every colour of the theme together.
AppTheme buildTheme(const QString &locale, const AppColors &colors, double darkness);

} // namespace vesk
