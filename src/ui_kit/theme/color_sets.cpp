/*
 * Turns the values QML passes in into colours and tint sets, each worked out against the palette's
 * set as it stands at the call. The results are plain values that do not follow a later theme
 * change; a view has to ask again.
 */
#include "color_sets.h"

namespace vesk {

ColorSets::ColorSets(ThemePalette *palette, QObject *parent) : QObject(parent), palette_(palette) {}

ColorSets *ColorSets::create(QQmlEngine *engine, QJSEngine *)
{
    return new ColorSets(ThemePalette::forEngine(engine), engine);
}

const AppColors &ColorSets::colors() const
{
    // The QPointer turns null once the palette is destroyed, and the light set stands in.
    return palette_ ? palette_->colors() : AppColors::light();
}

QVariant ColorSets::parseColor(const QVariant &value) const
{
    const auto color = parseColorValue(value);
    return color ? QVariant(*color) : QVariant();
}

bool ColorSets::isDefaultColor(const QVariant &value) const
{
    return vesk::isDefaultColor(parseColorValue(value));
}

AccentColorSet ColorSets::accentColors(const QVariant &value) const
{
    return accentColorSet(colors(), parseColorValue(value));
}

TagColorSet ColorSets::tagColors(const QVariant &value) const
{
    return tagColorSet(colors(), parseColorValue(value));
}

TagColorSet ColorSets::labelColors(const QString &label) const
{
    return resolveLabelColor(colors(), label);
}

} // namespace vesk
