/*
 * Holds the blend between the light and dark sets and the colour set computed from it. A jump, a
 * fade step and a direct write from QML all pass through setThemeBlend, which recomputes the set
 * and raises colorsChanged.
 */
#include "theme_palette.h"

#include <QEasingCurve>

#include <algorithm>

namespace vesk {

ThemePalette::ThemePalette(QObject *parent) : QObject(parent), colors_(AppColors::light())
{
    blend_.setDuration(200);
    blend_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&blend_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setThemeBlend(value.toDouble()); });
}

ThemePalette *ThemePalette::forEngine(QQmlEngine *engine)
{
    // Kept on the engine itself: the engine may take the singleton's parentage over, so a
    // child look-up would not find it again.
    static const char *const key = "_veskThemePalette";
    // The property holds a plain QObject pointer, so the cast back also covers the first call,
    // when the property is unset and the result is null.
    if (auto *existing = qobject_cast<ThemePalette *>(engine->property(key).value<QObject *>()))
        return existing;
    auto *palette = new ThemePalette(engine);
    engine->setProperty(key, QVariant::fromValue<QObject *>(palette));
    return palette;
}

void ThemePalette::setThemeBlend(double blend)
{
    blend = std::clamp(blend, 0.0, 1.0);
    if (blend == themeBlend_)
        return;
    themeBlend_ = blend;
    // The two ends take the stored sets themselves; only values strictly between them are
    // interpolated.
    colors_ = blend <= 0   ? AppColors::light()
              : blend >= 1 ? AppColors::dark()
                           : AppColors::light().lerp(&AppColors::dark(), blend);
    Q_EMIT colorsChanged();
}

void ThemePalette::setDark(bool value, bool animated)
{
    // Stopped first, or a fade still running would overwrite the value a jump sets.
    blend_.stop();
    const double target = value ? 1 : 0;
    if (!animated) {
        setThemeBlend(target);
        return;
    }
    // Starts from the blend on show: switching back to light at 0.3 fades from 0.3 to 0, with no
    // leap to 1 first.
    blend_.setStartValue(themeBlend_);
    blend_.setEndValue(target);
    blend_.start();
}

QColor ThemePalette::composite(const QColor &top, const QColor &bottom) const
{
    const QColor tint = top.toRgb();
    if (tint.alpha() == 0xFF)
        return top;
    if (tint.alpha() == 0)
        return bottom;
    const QColor base = bottom.toRgb();
    const qreal a = tint.alphaF();
    const qreal rest = 1.0 - a;
    // Half-transparent black over opaque white gives 0 * 0.5 + 1 * 0.5 = 0.5 in each channel and
    // alpha 0.5 + 0.5 * 1 = 1.
    return QColor::fromRgbF(tint.redF() * a + base.redF() * rest,
                            tint.greenF() * a + base.greenF() * rest,
                            tint.blueF() * a + base.blueF() * rest, a + rest * base.alphaF());
}

QVariantMap ThemePalette::cardShadow() const
{
    const BoxShadow shadow = vesk::cardShadow(dark());
    return {{QStringLiteral("color"), shadow.color},
            {QStringLiteral("offsetX"), shadow.offset.x()},
            {QStringLiteral("offsetY"), shadow.offset.y()},
            {QStringLiteral("blurRadius"), shadow.blurRadius},
            {QStringLiteral("spreadRadius"), shadow.spreadRadius}};
}

} // namespace vesk
