/*
 * Sizes, counts and centres the overlapping tiles that cover a panel.
 */
#include "pattern_tile_grid.h"

#include <algorithm>
#include <cmath>

namespace vesk {

PatternTileGrid PatternBackgroundLayout::grid(double width, double height, double scale)
{
    PatternTileGrid grid;
    // The negated comparisons also catch NaN.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return grid;
    const double s = std::clamp(std::isfinite(scale) ? scale : kScale, 0.2, 5.0);
    grid.tileHeight = kTileHeight * s;
    grid.tileWidth = kTileAspect * grid.tileHeight;
    grid.stepX = std::max(10.0, grid.tileWidth - kHorizontalOverlap * s);
    grid.stepY = std::max(10.0, grid.tileHeight - kVerticalOverlap * s);
    // The extra column makes the grid reach the far edge: width 400 at scale 1 has tiles about 240
    // wide and steps of 196, so 2 columns and originX about -18.
    grid.columns = std::max(1, int(std::ceil((width - grid.tileWidth) / grid.stepX))) + 1;
    grid.rows = std::max(1, int(std::ceil((height - grid.tileHeight) / grid.stepY))) + 1;
    grid.originX = (width - ((grid.columns - 1) * grid.stepX + grid.tileWidth)) / 2;
    grid.originY = (height - ((grid.rows - 1) * grid.stepY + grid.tileHeight)) / 2;
    return grid;
}

} // namespace vesk
