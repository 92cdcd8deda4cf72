/*
 * Picks the column count by testing widths from widest down, so 1079 gives 2.
 */
#include "projects_page_layout.h"

namespace vesk {

int ProjectsPageLayout::gridColumns(double bodyWidth)
{
    if (bodyWidth >= 1440)
        return 4;
    if (bodyWidth >= 1080)
        return 3;
    if (bodyWidth >= 700)
        return 2;
    return 1;
}

} // namespace vesk
