#include "app_control_looks.h"

namespace vesk {

SearchFieldLook AppControlLooks::searchField(const AppColors &palette, bool focused,
                                             bool hovered) const
{
    SearchFieldLook look;
    look.border = focused   ? palette.text40
                  : hovered ? colorWithTone(palette.text, 24)
                            : palette.border;
    // The unfocused icon is a mark on the card: the 40 % grey falls short of 3:1 there.
    look.icon = focused ? palette.text : palette.text60;
    return look;
}

SwitchLook AppControlLooks::switchLook(const AppColors &palette, bool on, bool hovered,
                                       bool rightToLeft) const
{
    SwitchLook look;
    look.track = on ? palette.primary : palette.card;
    look.border = on ? palette.primary : hovered ? colorWithTone(palette.text, 24) : palette.border;
    // The off thumb is a mark on the card, drawn in the icon grey for the same reason.
    look.thumb = on ? palette.surface : palette.text60;
    const double start = kSwitchPadding;
    const double end = kSwitchWidth - kSwitchPadding - kSwitchThumb;
    look.thumbX = on != rightToLeft ? end : start;
    return look;
}

HoverIconButtonLook AppControlLooks::hoverIconButton(bool enabled, bool hasAction, bool active,
                                                     bool hovered, bool pressed) const
{
    HoverIconButtonLook look;
    look.interactive = enabled && hasAction;
    look.shownHover = hovered && look.interactive;
    look.shownPress = pressed || active;
    look.highlighted = look.shownHover || look.shownPress;
    look.opacity = look.interactive ? 1.0 : 0.35;
    look.showsHint = look.interactive && !active;
    return look;
}

RowActionButtonLook AppControlLooks::rowActionButton(const AppColors &palette, bool isDelete,
                                                     bool hovered) const
{
    RowActionButtonLook look;
    look.icon = isDelete ? QStringLiteral("assets/icons/common/close_remove_outline.svg")
                         : QStringLiteral("assets/icons/common/pencil_outline.svg");
    // The resting icon is a mark on the card, where the 40 % grey falls short of 3:1; on a
    // role's tint the icon takes the role's soft content, as every tinted control does.
    if (!hovered) {
        look.iconColor = palette.text60;
        look.background = Qt::transparent;
    } else if (isDelete) {
        look.iconColor = palette.errorSoftContent;
        look.background = palette.error12;
    } else {
        look.iconColor = palette.text;
        look.background = palette.text8;
    }
    return look;
}

} // namespace vesk
