#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantAnimation>
#include <QVariantMap>

namespace vesk {

// The window's current colour roles as QML reads them (AppColors.text60, AppColors.card): one
// object per engine, shared with the kit's other singletons. Every role follows the blend of
// the light and dark sets, so a theme switch cross-fades all of them together.
class ThemePalette : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppColors)
    QML_SINGLETON
    // 0 = the light set, 1 = the dark set; setDark animates it.
    Q_PROPERTY(double themeBlend READ themeBlend WRITE setThemeBlend NOTIFY colorsChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY colorsChanged)
    // The whole current set, for the looks that pick roles in C++.
    Q_PROPERTY(vesk::AppColors colors READ colors NOTIFY colorsChanged)
#define VESK_PALETTE_ROLE_PROPERTY(role) Q_PROPERTY(QColor role READ role NOTIFY colorsChanged)
    VESK_PALETTE_ROLES(VESK_PALETTE_ROLE_PROPERTY)
#undef VESK_PALETTE_ROLE_PROPERTY

public:
    // No default constructor: QML would prefer it to create(), and the kit's other singletons
    // would not share the engine's palette.
    explicit ThemePalette(QObject *parent);
    // The engine's one palette, made on first use and owned by the engine.
    static ThemePalette *forEngine(QQmlEngine *engine);
    static ThemePalette *create(QQmlEngine *engine, QJSEngine *)
    {
        return forEngine(engine);
    }

    double themeBlend() const
    {
        return themeBlend_;
    }
    void setThemeBlend(double blend);
    bool dark() const
    {
        return themeBlend_ >= 0.5;
    }
    const AppColors &colors() const
    {
        return colors_;
    }

#define VESK_PALETTE_ROLE_GETTER(role)                                                             \
    QColor role() const                                                                            \
    {                                                                                              \
        return colors_.role;                                                                       \
    }
    VESK_PALETTE_ROLES(VESK_PALETTE_ROLE_GETTER)
#undef VESK_PALETTE_ROLE_GETTER

    // Switches the theme; every role cross-fades over the theme animation unless asked to
    // jump (start-up, tests).
    Q_INVOKABLE void setDark(bool value, bool animated = true);

    // The text role at any tone (tone 100 = the base; 80, 60 and 40 the stored tones).
    Q_INVOKABLE QColor textTone(int tone) const
    {
        return colors_.tone(ColorRole::Neutral, tone);
    }
    Q_INVOKABLE QColor withTone(const QColor &color, double tone) const
    {
        return colorWithTone(color, tone);
    }
    // `top` laid over `bottom`: the opaque colour a translucent tint shows on a card. Blends as
    // Qt.tint does, so the views draw the same pixels as when they tinted in QML.
    Q_INVOKABLE QColor composite(const QColor &top, const QColor &bottom) const;
    // {color, offsetX, offsetY, blurRadius, spreadRadius} of the current theme.
    Q_INVOKABLE QVariantMap cardShadow() const;

Q_SIGNALS:
    void colorsChanged();

private:
    double themeBlend_ = 0;
    AppColors colors_;
    QVariantAnimation blend_;
};

} // namespace vesk
