#include "profile/page/profile_header_geometry.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>

namespace vesk {

namespace {

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

double cubic(double x1, double y1, double x2, double y2, double progress)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve.valueForProgress(progress);
}

} // namespace

ProfileHeaderGeometry profileHeaderGeometry(double topInset, bool hasAvatar, bool narrow,
                                            double shrinkOffset)
{
    ProfileHeaderGeometry g;
    g.minExtent = topInset + 52;
    const double expanded = hasAvatar ? (narrow ? 320.0 : 300.0) : topInset + 260;
    g.maxExtent = std::max(g.minExtent, expanded);
    const double range = g.maxExtent - g.minExtent;
    g.progress = range > 0 ? clamp01(shrinkOffset / range) : 0.0;
    const double p = g.progress;
    const double a = clamp01((p - 0.2) / 0.8);
    const double c = clamp01((p - 0.4) / 0.6);
    g.cornerRadius = 24 * (1 - p);
    g.bar = cubic(0.645, 0.045, 0.355, 1.0, a);
    g.content = clamp01(1 - 2.5 * p);
    g.backdropOpacity = clamp01(1 - 1.5 * p);
    g.backdropScale = 1 - 0.65 * p;
    g.chip = cubic(0.215, 0.61, 0.355, 1.0, c);
    g.chipScale = 0.75 + 0.25 * c;
    return g;
}

} // namespace vesk
