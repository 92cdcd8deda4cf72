#pragma once

#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <functional>
#include <optional>

namespace vesk {

// A slot child as the layouts see it: it is offered a maximal size and answers with the size
// it takes. A missing child is not placed.
using SlotMeasure = std::function<QSizeF(const QSizeF &maximum)>;

struct HeaderSlots
{
    SlotMeasure start;
    SlotMeasure center;
    SlotMeasure end;
};

struct HeaderSlotRects
{
    std::optional<QRectF> start;
    std::optional<QRectF> center;
    std::optional<QRectF> end;
};

// The window's top bar: start and end measured independently; the middle centred over the area
// beside the sidebar, never overlapping the sides; mirrored for right to left.
class TopBarLayoutDelegate
{
public:
    TopBarLayoutDelegate(Qt::LayoutDirection direction, double sidebarWidth)
        : direction_(direction), sidebarWidth_(sidebarWidth)
    {}
    HeaderSlotRects layout(const QSizeF &size, const HeaderSlots &children) const;

private:
    Qt::LayoutDirection direction_;
    double sidebarWidth_;
};

// The page header: the end (actions) measured first so it keeps its width; the title centred
// in the bar when it fits, else in the room left between the sides.
class AppHeaderLayoutDelegate
{
public:
    explicit AppHeaderLayoutDelegate(Qt::LayoutDirection direction) : direction_(direction) {}
    HeaderSlotRects layout(const QSizeF &size, const HeaderSlots &children) const;

    // Whether a middle slot that wide stands between the two ends of a bar that wide, 8 clear
    // of each; a wider one is laid over them.
    static bool centreFits(double barWidth, double startWidth, double centreWidth, double endWidth);

private:
    Qt::LayoutDirection direction_;
};

} // namespace vesk
