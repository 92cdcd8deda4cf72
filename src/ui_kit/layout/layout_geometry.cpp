/*
 * Adapts values QML can pass (plain sizes, numbers, variant lists) to the layout rules in the
 * header delegates, ClockDialGeometry and LabelPillLayout, and turns their results back into
 * values QML can read. Nothing is stored between calls, so they may come in any order. Both header
 * calls take the same path: fixed sizes become measuring callbacks, a delegate places them, and
 * the optional rectangles are flattened into a HeaderPlacement.
 */
#include "layout_geometry.h"

#include "ui_kit/layout/clock_dial_geometry.h"
#include "ui_kit/layout/header_slot_layout.h"
#include "ui_kit/layout/label_pill_layout.h"

namespace vesk {

namespace {

Qt::LayoutDirection direction(bool rightToLeft)
{
    return rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
}

SlotMeasure fixedChild(const QSizeF &size)
{
    // QSizeF is valid from 0 x 0 upwards, so a zero-sized child still gets a measure; only a
    // negative side yields the empty one.
    if (!size.isValid())
        return {};
    // The size is captured by value, since the callback may run after the reference has gone. The
    // size it is offered is ignored.
    return [size](const QSizeF &) { return size; };
}

HeaderSlots fixedChildren(const QSizeF &start, const QSizeF &center, const QSizeF &end)
{
    return {fixedChild(start), fixedChild(center), fixedChild(end)};
}

HeaderPlacement placement(const HeaderSlotRects &rects)
{
    // A slot without a rectangle becomes a null QRectF, which looks the same to QML as an empty
    // rectangle at 0, 0.
    return {rects.start.value_or(QRectF()), rects.center.value_or(QRectF()),
            rects.end.value_or(QRectF())};
}

} // namespace

HeaderPlacement LayoutGeometry::layoutTopBar(const QSizeF &bar, bool rightToLeft,
                                             double sidebarWidth, const QSizeF &start,
                                             const QSizeF &center, const QSizeF &end) const
{
    const TopBarLayoutDelegate layout(direction(rightToLeft), sidebarWidth);
    return placement(layout.layout(bar, fixedChildren(start, center, end)));
}

HeaderPlacement LayoutGeometry::layoutAppHeader(const QSizeF &bar, bool rightToLeft,
                                                const QSizeF &start, const QSizeF &center,
                                                const QSizeF &end) const
{
    const AppHeaderLayoutDelegate layout(direction(rightToLeft));
    return placement(layout.layout(bar, fixedChildren(start, center, end)));
}

bool LayoutGeometry::appHeaderCentreFits(double barWidth, double startWidth, double centreWidth,
                                         double endWidth) const
{
    return AppHeaderLayoutDelegate::centreFits(barWidth, startWidth, centreWidth, endWidth);
}

int LayoutGeometry::dialHourAt(double x, double y) const
{
    return ClockDialGeometry::hourAt({x, y});
}

int LayoutGeometry::dialMinuteAt(double x, double y) const
{
    return ClockDialGeometry::minuteAt({x, y});
}

QPointF LayoutGeometry::dialHourHandEnd(int hour) const
{
    return ClockDialGeometry::hourHandEnd(hour);
}

QPointF LayoutGeometry::dialMinuteHandEnd(int minute) const
{
    return ClockDialGeometry::minuteHandEnd(minute);
}

QPointF LayoutGeometry::dialPoint(int step, int steps, double radius) const
{
    return ClockDialGeometry::pointOnRing(step, steps, radius);
}

QString LayoutGeometry::dialHourLabel(int hour, bool persianDigits) const
{
    return ClockDialGeometry::hourLabel(hour, persianDigits);
}

QString LayoutGeometry::dialMinuteLabel(int minute, bool persianDigits) const
{
    return ClockDialGeometry::minuteLabel(minute, persianDigits);
}

QList<QRectF> LayoutGeometry::labelPills(const QString &text, const QFont &font, double width,
                                         int horizontalAlignment, bool rightToLeft,
                                         const QVariantList &ranges) const
{
    QList<LabelPillLayout::Range> list;
    for (const QVariant &range : ranges) {
        const QVariantList bounds = range.toList();
        // An entry without exactly two elements is dropped: [[0, 4], [7]] passes on one range.
        // toInt() turns a bound that is not a number into 0.
        if (bounds.size() == 2)
            list << LabelPillLayout::Range{bounds.at(0).toInt(), bounds.at(1).toInt()};
    }
    return LabelPillLayout::pills(text, font, width, Qt::Alignment(horizontalAlignment),
                                  direction(rightToLeft), list);
}

} // namespace vesk
