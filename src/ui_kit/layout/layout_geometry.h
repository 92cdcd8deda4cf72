#pragma once

#include "ui_kit/layout/header_placement.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>

namespace vesk {

// The kit's placement rules as QML reaches them: header slots, the clock dial, context menus
// and the labels painter's pills.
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
    // Whether the header's middle slot stands clear of its two ends at those widths.
    Q_INVOKABLE bool appHeaderCentreFits(double barWidth, double startWidth, double centreWidth,
                                         double endWidth) const;
    Q_INVOKABLE int dialHourAt(double x, double y) const;
    Q_INVOKABLE int dialMinuteAt(double x, double y) const;
    Q_INVOKABLE QPointF dialHourHandEnd(int hour) const;
    Q_INVOKABLE QPointF dialMinuteHandEnd(int minute) const;
    Q_INVOKABLE QPointF dialPoint(int step, int steps, double radius) const;
    Q_INVOKABLE QString dialHourLabel(int hour, bool persianDigits) const;
    Q_INVOKABLE QString dialMinuteLabel(int minute, bool persianDigits) const;

    // The labels painter's pills behind character ranges of a plain text laid out at `width`
    // with the view's font, horizontal alignment and direction. Each range is [start, end),
    // end exclusive.
    Q_INVOKABLE QList<QRectF> labelPills(const QString &text, const QFont &font, double width,
                                         int horizontalAlignment, bool rightToLeft,
                                         const QVariantList &ranges) const;
};

} // namespace vesk
