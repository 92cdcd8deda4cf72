/*
 * Maps a menu row's variant to palette colours through two parallel switches, one for the label
 * and one for the highlighted fill. A new variant needs a case in both, or it falls back to the
 * Normal colours.
 */
#include "app_dropdown_item_look.h"

namespace vesk {

QColor AppDropdownItemLook::labelColor(const AppColors &p, int variant) const
{
    switch (variant) {
    case Secondary:
        return p.primarySoftContent;
    case Success:
        return p.successSoftContent;
    case Error:
        return p.errorSoftContent;
    default:
        return p.text;
    }
}

QColor AppDropdownItemLook::background(const AppColors &p, int variant, bool highlighted) const
{
    if (!highlighted)
        return Qt::transparent;
    switch (variant) {
    case Secondary:
        return p.primary12;
    case Success:
        return p.success12;
    case Error:
        return p.error12;
    default:
        return p.text8;
    }
}

} // namespace vesk
