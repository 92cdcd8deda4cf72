/*
 * Works out the push button's colours, sizes and corner radius, and supplies the colour unpacking
 * that the badge, chip and segment looks also use. The invokable methods clamp or unpack loosely
 * typed QML values, call the static functions and, for colours and sizes, pack the result into a
 * map. Colours are settled in a fixed order: the disabled look first, then variant and pointer
 * state, then the caller's overrides.
 */
#include "app_button_look.h"

#include <algorithm>

namespace vesk {

std::optional<QColor> optionalColor(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QColor color = value.value<QColor>();
    // A value that does not convert to a colour ends up here, so callers fall back to their
    // default. A transparent colour is valid and counts as given.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

AppButtonLook::Colors AppButtonLook::colors(const AppColors &p, bool dark, Variant variant,
                                            bool enabled, bool hovered, bool pressed,
                                            std::optional<QColor> foreground,
                                            std::optional<QColor> border)
{
    // Returning here also skips the overrides at the end, so a custom foreground or border does
    // not show on a disabled button.
    if (!enabled) {
        // Hover and press mean nothing on a disabled (or loading) button.
        Colors c{colorWithTone(p.text, 6), p.text40, std::nullopt};
        if (variant == Outline)
            c.border = p.border;
        return c;
    }
    // Press wins over hover: a Primary button is at tone 100 at rest, 95 hovered and 90 pressed,
    // even with the pointer still over it.
    auto state = [&](const QColor &base, int hoverTone, int pressTone) {
        return colorWithTone(base, pressed ? pressTone : hovered ? hoverTone : 100);
    };
    Colors c;
    switch (variant) {
    case Primary:
        c = {state(p.primary, 95, 90), dark ? p.text : p.onPrimary, std::nullopt};
        break;
    case Neutral:
        c = {state(p.text, 95, 90), p.background, std::nullopt};
        break;
    case Success:
        c = {state(p.success, 92, 85), dark ? p.text : p.card, std::nullopt};
        break;
    case Error:
        c = {state(p.error, 92, 85), dark ? p.text : p.onError, std::nullopt};
        break;
    case Outline:
    // Press changes the fill and hover changes the border, so both can show at once.
    case HeaderPill:
        c = {pressed ? colorWithTone(p.card, 90) : p.card, p.text,
             hovered ? colorWithTone(p.text, 24) : p.border};
        break;
    case Ghost:
        // With a custom foreground the highlight is a tint of that colour, 18 % pressed and 10 %
        // hovered, so it matches the content.
        if (pressed)
            c.background = foreground ? colorWithTone(*foreground, 18) : p.border;
        else if (hovered)
            c.background = foreground ? colorWithTone(*foreground, 10) : colorWithTone(p.text, 6);
        else
            c.background = Qt::transparent;
        c.foreground = p.text;
        break;
    }
    if (foreground)
        c.foreground = *foreground;
    // An override adds a border even to variants that have none of their own.
    if (border)
        c.border = *border;
    return c;
}

AppButtonLook::Metrics AppButtonLook::metrics(Size size)
{
    switch (size) {
    case Xs:
        return {24, 8, 4, 12, 10};
    case Sm:
        return {28, 10, 6, 14, 12};
    case Md:
    default:
        return {32, 12, 6, 16, 12};
    }
}

double AppButtonLook::radius(Variant variant, std::optional<double> given)
{
    if (given)
        return *given;
    return variant == HeaderPill ? 999 : 8;
}

QVariantMap AppButtonLook::look(const AppColors &palette, bool dark, int variant, bool enabled,
                                bool hovered, bool pressed, const QVariant &foreground,
                                const QVariant &border) const
{
    const Colors c =
        colors(palette, dark, Variant(std::clamp(variant, 0, int(HeaderPill))), enabled, hovered,
               pressed, optionalColor(foreground), optionalColor(border));
    return {{QStringLiteral("background"), c.background},
            {QStringLiteral("foreground"), c.foreground},
            {QStringLiteral("border"), c.border.value_or(QColor(Qt::transparent))},
            {QStringLiteral("hasBorder"), c.border.has_value()}};
}

QVariantMap AppButtonLook::sizeMetrics(int size) const
{
    // Out-of-range sizes take the nearest end: -1 gives Xs and 9 gives Md.
    const Metrics m = metrics(Size(std::clamp(size, 0, int(Md))));
    return {{QStringLiteral("height"), m.height},
            {QStringLiteral("padding"), m.padding},
            {QStringLiteral("gap"), m.gap},
            {QStringLiteral("iconSize"), m.iconSize},
            {QStringLiteral("fontSize"), m.fontSize}};
}

double AppButtonLook::cornerRadius(int variant, const QVariant &given) const
{
    std::optional<double> r;
    // A negative radius means "not given" and falls back to the variant's own, while 0 is kept and
    // gives square corners.
    if (given.isValid() && !given.isNull() && given.toDouble() >= 0)
        r = given.toDouble();
    return radius(Variant(variant), r);
}

} // namespace vesk
