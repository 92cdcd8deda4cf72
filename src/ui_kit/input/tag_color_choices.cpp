/*
 * Builds the fixed list of tag swatches once, on first use, and decides which of them matches a
 * given colour. The neutral test comes first in that decision, so a colour that counts as neutral
 * can mark only the neutral swatch.
 */
#include "tag_color_choices.h"

#include "ui_kit/theme/app_colors.h"
#include "ui_kit/theme/color_parsing.h"

namespace vesk {

const QList<TagColorChoice> &tagColorChoices()
{
    static const QList<TagColorChoice> choices = [] {
        const QRgb bases[] = {PaletteBase::neutral, PaletteBase::primary, PaletteBase::accent,
                              PaletteBase::info,    PaletteBase::success, PaletteBase::warning,
                              PaletteBase::error};
        QList<TagColorChoice> list;
        // The size before the append is the position, so the first base gets position 0 and is the
        // one marked neutral; moving another base to the front would change which swatch is
        // neutral.
        for (QRgb base : bases)
            list.append({int(list.size()), QColor::fromRgba(base), list.isEmpty()});
        return list;
    }();
    return choices;
}

bool isNeutralTagColor(const std::optional<QColor> &color)
{
    return isDefaultColor(color);
}

bool tagSwatchSelected(const TagColorChoice &choice, const std::optional<QColor> &selected)
{
    if (choice.neutral)
        return isNeutralTagColor(selected);
    return !isNeutralTagColor(selected) && sameRgb(choice.color, selected);
}

} // namespace vesk
