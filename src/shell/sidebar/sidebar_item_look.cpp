/*
 * Turns a palette, an entry and its hover, focus and press flags into the colours its item paints,
 * keeping nothing between calls. The entry's own colour is settled first because both dot and icon
 * draw on it. A disabled entry then leaves early; for the others the icon is chosen in one chain
 * and the label with its pill in another.
 */
#include "sidebar_item_look.h"

namespace vesk {

namespace {

QColor withAlpha(QColor color, double alpha)
{
    // Scales the alpha the colour already has: 0.5 dimmed by 0.8 gives 0.4, not 0.8.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// The entry's own colour: its role's, else the one it carries; none when it has neither.
std::optional<QColor> ownColor(const AppColors &palette, const SidebarEntry &entry)
{
    if (entry.colorRole != SidebarEntry::kNoRole)
        return palette.tone(ColorRole::Role(entry.colorRole));
    if (entry.color.isValid())
        return entry.color;
    return std::nullopt;
}

} // namespace

SidebarItemColors SidebarItemLook::colorsOf(const AppColors &palette, const SidebarEntry &entry,
                                            bool hovered, bool focused, bool pressed)
{
    SidebarItemColors colors;
    const std::optional<QColor> own = ownColor(palette, entry);
    colors.dot = own.value_or(palette.primary);
    // The dot is already set here, so a disabled entry keeps it, while selection, hover and its
    // own icon colour no longer count and the pill stays transparent.
    if (!entry.enabled) {
        colors.icon = withAlpha(palette.text, 0.6);
        colors.label = withAlpha(palette.text, 0.6);
        return colors;
    }
    const bool quiet = !hovered && !focused && !pressed;
    if (entry.alwaysUseColor && own)
        colors.icon = *own;
    else if (entry.selected)
        colors.icon = own.value_or(palette.text);
    else if (quiet)
        colors.icon = withAlpha(palette.text, 0.8);
    else
        colors.icon = palette.text;

    // Selection is tested before pressing, so a selected entry keeps its card pill while pressed
    // or hovered.
    if (entry.selected) {
        colors.label = palette.text;
        colors.background = palette.card;
    } else if (pressed) {
        colors.label = palette.text;
        colors.background = withAlpha(palette.text, 0.08);
    } else if (quiet) {
        colors.label = withAlpha(palette.text, 0.8);
    } else {
        colors.label = palette.text;
        colors.background = withAlpha(palette.text, 0.06);
    }
    return colors;
}

QColor SidebarItemLook::roleColor(const AppColors &palette, int role) const
{
    if (role == SidebarEntry::kNoRole)
        return palette.text;
    return palette.tone(ColorRole::Role(role));
}

} // namespace vesk
