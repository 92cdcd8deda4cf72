#include "context_menu_frame.h"

namespace vesk {

ContextMenuFrame ContextMenuFrame::from(const ContextMenuPlacement &placement, bool rightToLeft)
{
    ContextMenuFrame frame;
    frame.opensLeft = placement.opensLeft();
    frame.opensUp = placement.opensUp();
    frame.horizontal = placement.opensLeft() ? *placement.right : placement.left.value_or(0);
    frame.vertical = placement.opensUp() ? *placement.bottom : placement.top.value_or(0);
    frame.scaleOrigin = placement.scaleOrigin;
    frame.rightToLeft = rightToLeft;
    return frame;
}

QPointF ContextMenuFrame::topLeft(const QSizeF &overlay, const QSizeF &menu) const
{
    const double x = opensLeft ? overlay.width() - horizontal - menu.width() : horizontal;
    const double y = opensUp ? overlay.height() - vertical - menu.height() : vertical;
    return {x, y};
}

} // namespace vesk
