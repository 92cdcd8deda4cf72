#pragma once

#include "ui_kit/layout/edge_blur_edge.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include <optional>

namespace vesk {

// Where an EdgeBlur draws its blurred strips and how strongly, and which edges a fading scroll
// view blurs for its scroll state.
class EdgeBlurLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The fade's steps: a strip is drawn in at most this many bands of equal depth, merged
    // where their opacity is the same.
    static constexpr int kFadeSteps = 6;
    // The blurred copy is drawn at 1/sigma of the resolution and smoothed back up.
    static constexpr double kMinimumSigma = 1;

    using QObject::QObject;

    // (0.5, visible), (1.0, transparent): the outer half of the strip is fully blurred, the
    // inner half fades out.
    static QList<EdgeBlurStop> defaultStops();
    Q_INVOKABLE static QVariantList defaultStopsOf();
    // One stop, for a fade of the caller's own (QML cannot build a stop by itself).
    Q_INVOKABLE static vesk::EdgeBlurStop stop(double offset, bool visible);
    // An edge with the default stops.
    Q_INVOKABLE static vesk::EdgeBlurEdge edge(vesk::EdgeBlurSide::Side side, double size,
                                               double sigma = 6);
    // The bands of one edge over a view of that size, outermost first: full-opacity runs are
    // one band, fading runs kFadeSteps steps sampled at their middles; clear bands are left
    // out.
    static QList<EdgeBlurBand> bands(const EdgeBlurEdge &edge, double width, double height);
    Q_INVOKABLE static QVariantList bandsOf(const vesk::EdgeBlurEdge &edge, double width,
                                            double height);

    // Where the renderer runs shaders an edge is one strip, faded smoothly by its stops, so
    // the view under it is drawn once more per edge instead of once per band. A fade of more
    // than kShaderStops stops is drawn in bands even there.
    static constexpr int kShaderStops = 4;
    static bool drawsAsStrip(const EdgeBlurEdge &edge);
    // The strip of one edge over a view of that size; none where the strip would be empty.
    static std::optional<EdgeBlurStrip> strip(const EdgeBlurEdge &edge, double width,
                                              double height);
    // The strips of the edges (a list of edgeBlurEdge values) that draw as one.
    Q_INVOKABLE static QVariantList stripsOf(const QVariantList &edges, double width,
                                             double height);
    // The edges that draw in bands: those with longer fades (all of them when `shaded` is false,
    // a form the software renderer no longer asks for: it draws no bands).
    Q_INVOKABLE static QVariantList bandedEdgesOf(const QVariantList &edges, bool shaded);
    // The opacity of the fade at `offset` (0 at the outer edge).
    static double fadeAt(const QList<EdgeBlurStop> &stops, double offset);

    // The edges a fading scroll view blurs: the top (covering a header of `topInset` too)
    // while it can scroll up, the bottom (4 deeper, past the arrow's fade) while it can scroll
    // down; both with sigma 6.
    static QList<EdgeBlurEdge> fadingScrollEdges(bool canScrollUp, bool canScrollDown,
                                                 double topInset, double blurSize);
    Q_INVOKABLE static QVariantList fadingScrollEdgesOf(bool canScrollUp, bool canScrollDown,
                                                        double topInset, double blurSize);
};

} // namespace vesk
