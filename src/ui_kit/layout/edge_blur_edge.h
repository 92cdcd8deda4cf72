#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QRectF>
#include <QSize>
#include <QVariantList>
#include <QVector4D>

namespace vesk {

// The edge of a view a blurred strip runs along (EdgeBlurSide.Top in QML).
namespace EdgeBlurSide {
Q_NAMESPACE
QML_NAMED_ELEMENT(EdgeBlurSide)
enum Side
{
    Top,
    Bottom,
    Left,
    Right
};
Q_ENUM_NS(Side)
} // namespace EdgeBlurSide

// One stop of an edge's fade: `offset` runs 0 .. 1 across the strip from the outer edge;
// `visible` shows the blurred copy fully there, else not at all. Between stops it blends.
struct EdgeBlurStop
{
    Q_GADGET
    QML_VALUE_TYPE(edgeBlurStop)
    Q_PROPERTY(double offset MEMBER offset)
    Q_PROPERTY(bool visible MEMBER visible)

public:
    double offset = 0;
    bool visible = true;

    friend bool operator==(const EdgeBlurStop &, const EdgeBlurStop &) = default;
};

// A blurred strip along one edge of a view: its depth in logical pixels, the blur's sigma and
// the fade across it. The blurred copy is clamped at the view's edges.
struct EdgeBlurEdge
{
    Q_GADGET
    QML_VALUE_TYPE(edgeBlurEdge)
    Q_PROPERTY(vesk::EdgeBlurSide::Side edge MEMBER edge)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(double sigma MEMBER sigma)
    // A list of edgeBlurStop values in QML (Qt 6.4's tools read a typed list as one value).
    Q_PROPERTY(QVariantList stops READ stopsForQml WRITE setStopsFromQml)

public:
    EdgeBlurSide::Side edge = EdgeBlurSide::Top;
    double size = 0;
    double sigma = 6;
    QList<EdgeBlurStop> stops;

    QVariantList stopsForQml() const;
    void setStopsFromQml(const QVariantList &list);

    friend bool operator==(const EdgeBlurEdge &, const EdgeBlurEdge &) = default;
};

// A piece of a strip drawn with one opacity: the fade is drawn as a few such bands, because
// without shader effects a picture cannot be faded by a gradient.
struct EdgeBlurBand
{
    Q_GADGET
    QML_VALUE_TYPE(edgeBlurBand)
    Q_PROPERTY(QRectF rect MEMBER rect)
    Q_PROPERTY(double opacity MEMBER opacity)

public:
    QRectF rect;
    double opacity = 1;

    friend bool operator==(const EdgeBlurBand &, const EdgeBlurBand &) = default;
};

// A whole strip drawn in one shader pass: the strip's picture at `textureSize` (1/sigma of its
// size), smoothed back up and faded by the edge's stops. The shader finds a point's offset
// from the outer edge as across.x * u + across.y * v + across.z over the strip's texture
// coordinates, and blends between the stops' `offsets` and `alphas` (the first `stopCount`).
struct EdgeBlurStrip
{
    Q_GADGET
    QML_VALUE_TYPE(edgeBlurStrip)
    Q_PROPERTY(QRectF rect MEMBER rect)
    Q_PROPERTY(QSize textureSize MEMBER textureSize)
    Q_PROPERTY(QVector4D across MEMBER across)
    Q_PROPERTY(QVector4D offsets MEMBER offsets)
    Q_PROPERTY(QVector4D alphas MEMBER alphas)
    Q_PROPERTY(int stopCount MEMBER stopCount)

public:
    QRectF rect;
    QSize textureSize;
    QVector4D across;
    QVector4D offsets;
    QVector4D alphas;
    int stopCount = 0;

    friend bool operator==(const EdgeBlurStrip &, const EdgeBlurStrip &) = default;
};

} // namespace vesk
