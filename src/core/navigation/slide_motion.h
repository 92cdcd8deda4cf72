#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>

namespace vesk {

// How content changes: whether it slides, and where the outgoing picture goes and the new
// content comes from, as fractions of the content's size in screen coordinates.
struct SlideMotion
{
    Q_GADGET
    QML_VALUE_TYPE(slideMotion)
    Q_PROPERTY(bool slide MEMBER slide CONSTANT)
    Q_PROPERTY(bool forward MEMBER forward CONSTANT)
    Q_PROPERTY(QPointF outgoingTo MEMBER outgoingTo CONSTANT)
    Q_PROPERTY(QPointF incomingFrom MEMBER incomingFrom CONSTANT)

public:
    bool slide = false;
    // The new content comes later in its order than the old one.
    bool forward = true;
    QPointF outgoingTo;
    QPointF incomingFrom;

    friend bool operator==(const SlideMotion &, const SlideMotion &) = default;
};

} // namespace vesk
