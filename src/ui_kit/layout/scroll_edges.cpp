/*
 * Computes a scroll view's edge flags and step targets without keeping state.
 */
#include "scroll_edges.h"

#include <algorithm>

namespace vesk {

ScrollEdgeFlags ScrollEdges::flags(double offset, double minimum, double maximum)
{
    const double position = offset - minimum;
    const double extent = maximum - minimum;
    return {position > kEdgeSlack, extent > kEdgeSlack && position < extent - kEdgeSlack};
}

double ScrollEdges::stepTarget(double offset, double delta, double minimum, double maximum)
{
    // std::clamp needs ordered bounds; a maximum below the minimum therefore pins the result to
    // the minimum.
    return std::clamp(offset + delta, minimum, std::max(minimum, maximum));
}

} // namespace vesk
