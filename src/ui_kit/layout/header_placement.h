#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QRectF>

namespace vesk {

// Where a header bar puts its three slot children; a slot without a child keeps an empty
// rectangle.
struct HeaderPlacement
{
    Q_GADGET
    QML_VALUE_TYPE(headerPlacement)
    Q_PROPERTY(QRectF start MEMBER start CONSTANT)
    Q_PROPERTY(QRectF center MEMBER center CONSTANT)
    Q_PROPERTY(QRectF end MEMBER end CONSTANT)

public:
    QRectF start;
    QRectF center;
    QRectF end;

    friend bool operator==(const HeaderPlacement &, const HeaderPlacement &) = default;
};

} // namespace vesk
