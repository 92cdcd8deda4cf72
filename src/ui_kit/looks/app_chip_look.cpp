/*
 * Picks a chip's background, foreground and border in three layers: a row chosen by variant and
 * selection, then the caller's overrides, then the hover border. It shares the override unpacking
 * with the button look, so an undefined, null or invalid colour leaves the row's value in place.
 */
#include "app_chip_look.h"

#include "app_button_look.h"

#include <algorithm>

namespace vesk {

QVariantMap AppChipLook::look(const AppColors &p, int variant, bool selected, bool hovered,
                              const QVariant &background, const QVariant &foreground,
                              const QVariant &border) const
{
    struct Row
    {
        QColor b, f, l;
    };
    // The foreground is the role's soft content: the colour that reads on its tint.
    const Row selectedPrimary{p.primary12, p.primarySoftContent, p.primary};
    Row row;
    // Selection matters only for Neutral, Surface, Primary and Secondary, which all switch to the
    // same primary row; the other roles look the same either way. A selected Primary chip differs
    // from an unselected one only in its border.
    switch (std::clamp(variant, 0, int(ColorRole::Secondary))) {
    case ColorRole::Neutral:
    case ColorRole::Surface:
        row = selected ? selectedPrimary : Row{p.text8, p.text, p.border};
        break;
    case ColorRole::Primary:
        row = selected ? selectedPrimary : Row{p.primary12, p.primarySoftContent, p.primarySoft};
        break;
    case ColorRole::Accent:
        row = {p.accent12, p.accentSoftContent, p.accentSoft};
        break;
    case ColorRole::Info:
        row = {p.info12, p.infoSoftContent, p.infoSoft};
        break;
    case ColorRole::Success:
        row = {p.success12, p.successSoftContent, p.successSoft};
        break;
    case ColorRole::Warning:
        row = {p.warning12, p.warningSoftContent, p.warningSoft};
        break;
    case ColorRole::Error:
        row = {p.error12, p.errorSoftContent, p.errorSoft};
        break;
    case ColorRole::Secondary:
        row = selected ? selectedPrimary : Row{p.card, p.text, p.border};
        break;
    }
    const QColor b = optionalColor(background).value_or(row.b);
    const QColor f = optionalColor(foreground).value_or(row.f);
    QColor l = optionalColor(border).value_or(row.l);
    // Runs after the overrides, so hovering replaces even a custom border, and the tint follows a
    // custom foreground.
    if (hovered)
        l = colorWithTone(f, 40);
    return {{QStringLiteral("background"), b},
            {QStringLiteral("foreground"), f},
            {QStringLiteral("border"), l}};
}

} // namespace vesk
