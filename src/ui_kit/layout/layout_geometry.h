#pragma once

#include "ui_kit/layout/header_placement.h"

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
};

} // namespace vesk
