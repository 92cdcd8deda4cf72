#include "context_menu_placement.h"

#include <algorithm>

namespace vesk {

namespace {

constexpr double kMargin = 12;
constexpr double kAnchorGap = 6;
constexpr double kTopZone = 120;

// Unlike std::clamp this tolerates crossed bounds (an overlay narrower than the menu): the
// lower bound wins, so the menu keeps its margin at the start of the overlay.
double clampTo(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

ContextMenuPlacement placeContextMenu(const QSizeF &overlay, const ContextMenuRequest &request,
                                      Qt::LayoutDirection direction)
{
    const double W = overlay.width(), H = overlay.height();
    const double M = kMargin;
    ContextMenuPlacement placement;

    if (!request.anchorRect) {
        const double x = request.position.x(), y = request.position.y();
        if (x > W / 2)
            placement.right = clampTo(W - x, M, W - request.width - M);
        else
            placement.left = clampTo(x, M, W - request.width - M);
        const double below = H - y;
        if (below >= request.estimatedHeight + M || y <= below)
            placement.top = clampTo(y, M, H - M);
        else
            placement.bottom = clampTo(below, M, H - M);
    } else {
        const QRectF a = *request.anchorRect;
        if (direction == Qt::RightToLeft || a.center().x() > W / 2)
            placement.right = clampTo(W - a.right(), M, W - request.width - M);
        else
            placement.left = clampTo(a.left(), M, W - request.width - M);
        const double roomBelow = H - a.bottom();
        const bool above = a.top() >= kTopZone && request.allowOpenAbove && roomBelow < kTopZone &&
                           a.top() > roomBelow;
        if (above)
            placement.bottom = clampTo(H - a.top() + kAnchorGap, M, H - M);
        else
            placement.top = clampTo(a.bottom() + kAnchorGap, M, H - M);
    }
    placement.scaleOrigin = QPointF(placement.opensLeft() ? 1 : -1, placement.opensUp() ? 1 : -1);
    return placement;
}

} // namespace vesk
