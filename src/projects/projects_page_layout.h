#pragma once

namespace vesk {

// The projects page's measures by width, in logical pixels.
struct ProjectsPageLayout
{
    // Below it the page is compact: no toolbar, the header carries the filter and the sort.
    static constexpr double kCompactBelow = 600;
    static constexpr double kTileHeight = 124;
    static constexpr double kSpacing = 12;

    // Tiles of the grid for the page body's width: 4 from 1440, 3 from 1080, 2 from 700, else 1.
    static int gridColumns(double bodyWidth);
    static bool isCompact(double windowWidth) { return windowWidth < kCompactBelow; }
    // The statistics card puts its four tiles in one row from 700, else in two rows of two.
    static bool statsInOneRow(double width) { return width >= 700; }
    // The new-project button shows its label from a 1000 wide window, else only its icon.
    static bool newProjectButtonShowsLabel(double windowWidth) { return windowWidth >= 1000; }
};

} // namespace vesk
