#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The tiles of a patterned panel: a grid of overlapping tiles, centred on the panel and
// overhanging every edge alike, at least two by two. Empty for a panel without area.
struct PatternTileGrid
{
    Q_GADGET
    QML_VALUE_TYPE(patternTileGrid)
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(int rows MEMBER rows)
    Q_PROPERTY(double originX MEMBER originX)
    Q_PROPERTY(double originY MEMBER originY)
    Q_PROPERTY(double stepX MEMBER stepX)
    Q_PROPERTY(double stepY MEMBER stepY)
    Q_PROPERTY(double tileWidth MEMBER tileWidth)
    Q_PROPERTY(double tileHeight MEMBER tileHeight)

public:
    int columns = 0;
    int rows = 0;
    double originX = 0;
    double originY = 0;
    double stepX = 0;
    double stepY = 0;
    double tileWidth = 0;
    double tileHeight = 0;

    bool isEmpty() const { return columns == 0 || rows == 0; }
};

// The grid of the chat and AI panels' pattern: tiles 460 high at scale 1 with the tile's
// shape (460/881), overlapping by 44 across and 36 down, all scaled by `scale` (clamped to
// 0.2 ... 5).
class PatternBackgroundLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double defaultScale READ defaultScale CONSTANT)

public:
    static constexpr double kScale = 1.5;
    static constexpr double kTileHeight = 460;
    static constexpr double kTileAspect = 460.0 / 881.0;
    static constexpr double kHorizontalOverlap = 44;
    static constexpr double kVerticalOverlap = 36;

    using QObject::QObject;

    double defaultScale() const { return kScale; }

    Q_INVOKABLE static vesk::PatternTileGrid grid(double width, double height,
                                                  double scale = kScale);
};

} // namespace vesk
