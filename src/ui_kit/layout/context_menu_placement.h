#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <optional>

namespace vesk {

struct ContextMenuRequest
{
    QPointF position{};                 // where the menu was asked for, in overlay coordinates
    std::optional<QRectF> anchorRect{}; // the control that opened it; decides when present
    bool allowOpenAbove = false;
    double estimatedHeight = 120;
    double width = 210;
};

// Distances of the menu's corner from the overlay's edges: exactly one of left/right and one
// of top/bottom is set. The scale origin is the corner next to the point or anchor
// (x = +1 when the menu opens to the left, y = +1 when it opens upwards).
struct ContextMenuPlacement
{
    std::optional<double> left;
    std::optional<double> right;
    std::optional<double> top;
    std::optional<double> bottom;
    QPointF scaleOrigin;

    bool opensLeft() const { return right.has_value(); }
    bool opensUp() const { return bottom.has_value(); }
};

// Keeps a menu 12 inside the overlay and flips it to the other side or above when there is
// no room. Anchored menus align with their anchor and open to the left in right-to-left
// layouts.
ContextMenuPlacement placeContextMenu(const QSizeF &overlay, const ContextMenuRequest &request,
                                      Qt::LayoutDirection direction);

// The taller default of pop-up menus.
inline ContextMenuRequest popupMenuRequest(const QPointF &position)
{
    return {position, std::nullopt, false, 160, 210};
}

} // namespace vesk
