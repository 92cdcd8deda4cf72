#pragma once

#include "context_menu_placement.h"

#include <QPointF>
#include <QQmlEngine>
#include <QSizeF>

namespace vesk {

// A placed context menu as QML reads it: which corner is pinned and how far it lies from the
// overlay's edges. The menu sizes itself, so its top-left corner is known only once its own
// size is, which topLeft works out.
class ContextMenuFrame
{
    Q_GADGET
    QML_VALUE_TYPE(contextMenuFrame)
    Q_PROPERTY(bool opensLeft MEMBER opensLeft)
    Q_PROPERTY(bool opensUp MEMBER opensUp)
    Q_PROPERTY(double horizontal MEMBER horizontal)
    Q_PROPERTY(double vertical MEMBER vertical)
    Q_PROPERTY(QPointF scaleOrigin MEMBER scaleOrigin)
    Q_PROPERTY(bool rightToLeft MEMBER rightToLeft)

public:
    // Opens to the left: `horizontal` is the distance of the right edge from the overlay's
    // right edge, else of the left edge from its left edge; the same for opensUp/vertical.
    bool opensLeft = false;
    bool opensUp = false;
    double horizontal = 0;
    double vertical = 0;
    // x = +1 when the right edge is pinned, y = +1 when the bottom edge is.
    QPointF scaleOrigin{-1, -1};
    // The direction the menu's content is laid out in: the calling view's.
    bool rightToLeft = false;

    static ContextMenuFrame from(const ContextMenuPlacement &placement, bool rightToLeft);

    Q_INVOKABLE QPointF topLeft(const QSizeF &overlay, const QSizeF &menu) const;

    bool operator==(const ContextMenuFrame &) const = default;
};

} // namespace vesk
