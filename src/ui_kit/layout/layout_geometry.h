#pragma once

#include "ui_kit/layout/header_placement.h"
#include "ui_kit/layout/menu_placement.h"

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace vesk {

// The kit's placement rules as QML reaches them: header slots, the clock dial and context
// menus.
class LayoutGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Header bars, for children of fixed sizes; an invalid size (Qt.size(-1, -1)) is a slot
    // without a child.
    Q_INVOKABLE vesk::HeaderPlacement layoutTopBar(const QSizeF &bar, bool rightToLeft,
                                                   double sidebarWidth, const QSizeF &start,
                                                   const QSizeF &center, const QSizeF &end) const;
    Q_INVOKABLE vesk::HeaderPlacement layoutAppHeader(const QSizeF &bar, bool rightToLeft,
                                                      const QSizeF &start, const QSizeF &center,
                                                      const QSizeF &end) const;

    // Clock dial
    Q_INVOKABLE int dialHourAt(double x, double y) const;
    Q_INVOKABLE int dialMinuteAt(double x, double y) const;
    Q_INVOKABLE QPointF dialHourHandEnd(int hour) const;
    Q_INVOKABLE QPointF dialMinuteHandEnd(int minute) const;
    Q_INVOKABLE QPointF dialPoint(int step, int steps, double radius) const;
    Q_INVOKABLE QString dialHourLabel(int hour, bool persianDigits) const;
    Q_INVOKABLE QString dialMinuteLabel(int minute, bool persianDigits) const;

    // A menu asked for at a point of the overlay.
    Q_INVOKABLE vesk::MenuPlacement placeContextMenu(const QSizeF &overlay, const QPointF &point,
                                                     bool allowOpenAbove, double estimatedHeight,
                                                     double menuWidth, bool rightToLeft) const;
    // A menu opened by a control, aligned with the control's rectangle.
    Q_INVOKABLE vesk::MenuPlacement placeAnchoredMenu(const QSizeF &overlay, const QRectF &anchor,
                                                      bool allowOpenAbove, double estimatedHeight,
                                                      double menuWidth, bool rightToLeft) const;
};

} // namespace vesk
