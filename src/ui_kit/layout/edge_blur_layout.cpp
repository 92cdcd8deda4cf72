#include "edge_blur_layout.h"

#include <algorithm>
#include <cmath>

namespace vesk {

QList<EdgeBlurStop> EdgeBlurLayout::defaultStops()
{
    return {{0.5, true}, {1.0, false}};
}

QVariantList EdgeBlurLayout::defaultStopsOf()
{
    return EdgeBlurEdge{EdgeBlurSide::Top, 0, 0, defaultStops()}.stopsForQml();
}

EdgeBlurStop EdgeBlurLayout::stop(double offset, bool visible)
{
    return {offset, visible};
}

EdgeBlurEdge EdgeBlurLayout::edge(EdgeBlurSide::Side side, double size, double sigma)
{
    return {side, size, sigma, defaultStops()};
}

double EdgeBlurLayout::fadeAt(const QList<EdgeBlurStop> &stops, double offset)
{
    if (stops.isEmpty())
        return 0;
    const auto alpha = [](const EdgeBlurStop &stop) { return stop.visible ? 1.0 : 0.0; };
    if (offset <= stops.first().offset)
        return alpha(stops.first());
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const EdgeBlurStop &before = stops.at(i - 1);
        const EdgeBlurStop &after = stops.at(i);
        if (offset > after.offset)
            continue;
        const double span = after.offset - before.offset;
        const double share = span > 0 ? (offset - before.offset) / span : 1;
        return alpha(before) + (alpha(after) - alpha(before)) * share;
    }
    return alpha(stops.last());
}

QList<EdgeBlurBand> EdgeBlurLayout::bands(const EdgeBlurEdge &edge, double width, double height)
{
    QList<EdgeBlurBand> result;
    const bool vertical = edge.edge == EdgeBlurSide::Top || edge.edge == EdgeBlurSide::Bottom;
    const double across = vertical ? height : width;
    const double depth = std::min(edge.size, across);
    if (!(depth > 0) || !(width > 0) || !(height > 0))
        return result;
    const double step = depth / kFadeSteps;
    // Runs of equal opacity along the strip, from the outer edge inwards.
    struct Run
    {
        double from;
        double to;
        double opacity;
    };
    QList<Run> runs;
    for (int i = 0; i < kFadeSteps; ++i) {
        const double opacity = fadeAt(edge.stops, (i + 0.5) / kFadeSteps);
        if (!runs.isEmpty() && std::abs(runs.last().opacity - opacity) < 1e-9)
            runs.last().to += step;
        else
            runs.append({i * step, (i + 1) * step, opacity});
    }
    for (const Run &run : std::as_const(runs)) {
        if (run.opacity <= 0)
            continue;
        QRectF rect;
        switch (edge.edge) {
        case EdgeBlurSide::Top:
            rect = QRectF(0, run.from, width, run.to - run.from);
            break;
        case EdgeBlurSide::Bottom:
            rect = QRectF(0, height - run.to, width, run.to - run.from);
            break;
        case EdgeBlurSide::Left:
            rect = QRectF(run.from, 0, run.to - run.from, height);
            break;
        case EdgeBlurSide::Right:
            rect = QRectF(width - run.to, 0, run.to - run.from, height);
            break;
        }
        result.append({rect, run.opacity});
    }
    return result;
}

QVariantList EdgeBlurLayout::bandsOf(const EdgeBlurEdge &edge, double width, double height)
{
    QVariantList result;
    for (const EdgeBlurBand &band : bands(edge, width, height))
        result.append(QVariant::fromValue(band));
    return result;
}

bool EdgeBlurLayout::drawsAsStrip(const EdgeBlurEdge &edge)
{
    return edge.stops.size() <= kShaderStops;
}

std::optional<EdgeBlurStrip> EdgeBlurLayout::strip(const EdgeBlurEdge &edge, double width,
                                                   double height)
{
    const bool vertical = edge.edge == EdgeBlurSide::Top || edge.edge == EdgeBlurSide::Bottom;
    const double depth = std::min(edge.size, vertical ? height : width);
    if (!(depth > 0) || !(width > 0) || !(height > 0) || edge.stops.isEmpty())
        return std::nullopt;
    EdgeBlurStrip result;
    switch (edge.edge) {
    case EdgeBlurSide::Top:
        result.rect = QRectF(0, 0, width, depth);
        result.across = QVector4D(0, 1, 0, 0);
        break;
    case EdgeBlurSide::Bottom:
        result.rect = QRectF(0, height - depth, width, depth);
        result.across = QVector4D(0, -1, 1, 0);
        break;
    case EdgeBlurSide::Left:
        result.rect = QRectF(0, 0, depth, height);
        result.across = QVector4D(1, 0, 0, 0);
        break;
    case EdgeBlurSide::Right:
        result.rect = QRectF(width - depth, 0, depth, height);
        result.across = QVector4D(-1, 0, 1, 0);
        break;
    }
    const double sigma = std::max(kMinimumSigma, edge.sigma);
    result.textureSize = QSize(std::max(1, int(std::ceil(result.rect.width() / sigma))),
                               std::max(1, int(std::ceil(result.rect.height() / sigma))));
    result.stopCount = int(std::min<qsizetype>(edge.stops.size(), kShaderStops));
    for (int i = 0; i < result.stopCount; ++i) {
        result.offsets[i] = float(edge.stops.at(i).offset);
        result.alphas[i] = edge.stops.at(i).visible ? 1.0f : 0.0f;
    }
    return result;
}

QVariantList EdgeBlurLayout::stripsOf(const QVariantList &edges, double width, double height)
{
    QVariantList result;
    for (const QVariant &value : edges) {
        if (!value.canConvert<EdgeBlurEdge>())
            continue;
        const auto edge = value.value<EdgeBlurEdge>();
        if (!drawsAsStrip(edge))
            continue;
        if (const auto made = strip(edge, width, height))
            result.append(QVariant::fromValue(*made));
    }
    return result;
}

QVariantList EdgeBlurLayout::bandedEdgesOf(const QVariantList &edges, bool shaded)
{
    QVariantList result;
    for (const QVariant &value : edges) {
        if (value.canConvert<EdgeBlurEdge>() &&
            !(shaded && drawsAsStrip(value.value<EdgeBlurEdge>())))
            result.append(value);
    }
    return result;
}

QList<EdgeBlurEdge> EdgeBlurLayout::fadingScrollEdges(bool canScrollUp, bool canScrollDown,
                                                      double topInset, double blurSize)
{
    QList<EdgeBlurEdge> result;
    if (canScrollUp)
        result.append(edge(EdgeBlurSide::Top, topInset > 0 ? topInset + blurSize : blurSize));
    if (canScrollDown)
        result.append(edge(EdgeBlurSide::Bottom, blurSize + 4));
    return result;
}

QVariantList EdgeBlurLayout::fadingScrollEdgesOf(bool canScrollUp, bool canScrollDown,
                                                 double topInset, double blurSize)
{
    QVariantList result;
    for (const EdgeBlurEdge &e : fadingScrollEdges(canScrollUp, canScrollDown, topInset, blurSize))
        result.append(QVariant::fromValue(e));
    return result;
}

} // namespace vesk
