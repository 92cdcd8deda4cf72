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

} // namespace
