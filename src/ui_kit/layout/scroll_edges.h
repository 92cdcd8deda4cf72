#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// Whether there is more to see above and below a scrolled view.
struct ScrollEdgeFlags
{
    Q_GADGET
    QML_VALUE_TYPE(scrollEdgeFlags)
    Q_PROPERTY(bool canScrollUp MEMBER canScrollUp CONSTANT)
    Q_PROPERTY(bool canScrollDown MEMBER canScrollDown CONSTANT)

public:
    bool canScrollUp = false;
    bool canScrollDown = false;

    friend bool operator==(const ScrollEdgeFlags &, const ScrollEdgeFlags &) = default;
};

// The scroll arithmetic of the kit's scroll helpers: the edge flags of a fading scroll view and
// where a keyboard or arrow step lands.
class ScrollEdges : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int stepDuration READ stepDuration CONSTANT)

public:
    // Within 2 px of an end counts as at that end.
    static constexpr double kEdgeSlack = 2;
    static constexpr int kStepDurationMs = 200;

    using QObject::QObject;

    static int stepDuration() { return kStepDurationMs; }

    // For a view at `offset` that scrolls between `minimum` and `maximum`.
    Q_INVOKABLE static vesk::ScrollEdgeFlags flags(double offset, double minimum, double maximum);
    // Where a step of `delta` from `offset` ends: never past either end.
    Q_INVOKABLE static double stepTarget(double offset, double delta, double minimum,
                                         double maximum);
};

} // namespace vesk
