// The projects page's measures at the widths where they change.

#include "projects/projects_page_layout.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TEST(ProjectsPageLayout, ColumnsAndFormsChangeAtTheirWidths)
{
    const struct
    {
        double width;
        int columns;
    } columns[] = {{0, 1}, {699, 1}, {700, 2}, {1079, 2}, {1080, 3}, {1439, 3}, {1440, 4}};
    for (const auto &c : columns)
        EXPECT_EQ(ProjectsPageLayout::gridColumns(c.width), c.columns) << c.width;

    EXPECT_TRUE(ProjectsPageLayout::isCompact(599));
    EXPECT_FALSE(ProjectsPageLayout::isCompact(600));
    EXPECT_FALSE(ProjectsPageLayout::statsInOneRow(699));
    EXPECT_TRUE(ProjectsPageLayout::statsInOneRow(700));
    EXPECT_FALSE(ProjectsPageLayout::newProjectButtonShowsLabel(999));
    EXPECT_TRUE(ProjectsPageLayout::newProjectButtonShowsLabel(1000));
}

// A card's menu opens upward only when it would pass the window's bottom and fits above.
TEST(ProjectsPageLayout, ActionMenuOpensUpwardNearTheBottomWithRoomAbove)
{
    const struct
    {
        double top;
        double windowHeight;
        bool upward;
    } cases[] = {
        {100, 768, false},
        // 28 high: the room ends at 478 + 28 + 250 = 756, inside a 768 window.
        {478, 768, false},
        {491, 768, true},
        // Near the bottom of a short window, with too little room above.
        {240, 400, false},
        {251, 400, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProjectsPageLayout::actionMenuOpensUpward(c.top, 28, c.windowHeight), c.upward)
            << c.top << " in " << c.windowHeight;
}

} // namespace
