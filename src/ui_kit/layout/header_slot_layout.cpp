#include "header_slot_layout.h"

#include <algorithm>

namespace vesk {

namespace {

QSizeF measure(const SlotMeasure &child, double maxWidth, double maxHeight)
{
    if (!child)
        return {0, 0};
    const QSizeF wanted = child(QSizeF(maxWidth, maxHeight));
    return {std::clamp(wanted.width(), 0.0, maxWidth), std::clamp(wanted.height(), 0.0, maxHeight)};
}

QRectF placed(double x, const QSizeF &child, double height)
{
    return {QPointF(x, (height - child.height()) / 2), child};
}

// Start at the leading edge and end at the trailing one, mirrored for right to left.
void placeSides(HeaderSlotRects &rects, const HeaderSlots &children, const QSizeF &size,
                const QSizeF &start, const QSizeF &end, bool rtl)
{
    const double W = size.width(), H = size.height();
    if (children.start)
        rects.start = placed(rtl ? W - start.width() : 0, start, H);
    if (children.end)
        rects.end = placed(rtl ? 0 : W - end.width(), end, H);
}

} // namespace

HeaderSlotRects TopBarLayoutDelegate::layout(const QSizeF &size, const HeaderSlots &children) const
{
    const double W = size.width(), H = size.height();
    const bool rtl = direction_ == Qt::RightToLeft;
    const QSizeF start = measure(children.start, W, H);
    const QSizeF end = measure(children.end, W, H);
    const double S = start.width(), E = end.width();
    const QSizeF center = measure(children.center, std::max(0.0, std::min(W, W - S - E - 16)), H);
    const double C = center.width();

    HeaderSlotRects rects;
    placeSides(rects, children, size, start, end, rtl);
    if (children.center) {
        const double lowest = rtl ? E + 8 : S + 8;
        const double highest = rtl ? W - S - C - 8 : W - E - C - 8;
        const double wanted =
            rtl ? (W - sidebarWidth_ - 20 - C) / 2 : (W + sidebarWidth_ + 20 - C) / 2;
        double x;
        if (highest >= lowest)
            x = std::clamp(wanted, lowest, highest);
        else
            x = rtl ? lowest : highest;
        rects.center = placed(x, center, H);
    }
    return rects;
}

HeaderSlotRects AppHeaderLayoutDelegate::layout(const QSizeF &size,
                                                const HeaderSlots &children) const
{
    const double W = size.width(), H = size.height();
    const bool rtl = direction_ == Qt::RightToLeft;
    const QSizeF end = measure(children.end, W, H);
    const double E = end.width();
    const QSizeF start = measure(children.start, std::max(0.0, std::min(W, W - E - 16)), H);
    const double S = start.width();
    const QSizeF center = measure(children.center, std::max(0.0, std::min(W, W - S - E - 16)), H);
    const double C = center.width();

    HeaderSlotRects rects;
    placeSides(rects, children, size, start, end, rtl);
    if (children.center) {
        const double lowest = rtl ? E + 8 : S + 8;
        const double highest = rtl ? W - S - C - 8 : W - E - C - 8;
        double x;
        if (highest < lowest) {
            x = rtl ? lowest : highest;
        } else {
            const double centred = (W - C) / 2;
            x = centred >= lowest && centred <= highest ? centred : (lowest + highest) / 2;
        }
        rects.center = placed(x, center, H);
    }
    return rects;
}

bool AppHeaderLayoutDelegate::centreFits(double barWidth, double startWidth, double centreWidth,
                                         double endWidth)
{
    // The same room `layout` leaves between the ends: an unknown width (NaN) never fits.
    return centreWidth <= barWidth - startWidth - endWidth - 16;
}

} // namespace vesk
