/*
 * Turns widths measured by the title bar into positions and sizes, and pressed mouse buttons into
 * history moves. Nothing is stored between calls, so each result depends on its arguments alone.
 */
#include "title_bar_layout.h"

#include <algorithm>

namespace vesk {

double TitleBarLayout::sidebarWidth(bool expanded)
{
    return expanded ? kExpandedSidebar : kCollapsedSidebar;
}

double TitleBarLayout::spacerWidth(double sidebarWidth)
{
    // The clamp holds a width outside 32..224 to the end values. Halfway, 128 gives 96 / 192 = 0.5
    // and so a spacer of 93.
    const double progress = std::clamp(
        (sidebarWidth - kCollapsedSidebar) / (kExpandedSidebar - kCollapsedSidebar), 0.0, 1.0);
    return progress * 178 + 4;
}

double TitleBarLayout::centerMaxWidth(double barWidth, double startWidth, double endWidth)
{
    // The 16 is the 8 px gap that centerX keeps on each side.
    return std::clamp(barWidth - startWidth - endWidth - 16, 0.0, std::max(barWidth, 0.0));
}

double TitleBarLayout::centerX(double barWidth, double startWidth, double endWidth,
                               double centerWidth, double sidebarWidth, bool rightToLeft)
{
    const double w = barWidth;
    const double c = centerWidth;
    if (rightToLeft) {
        const double preferred = (w - sidebarWidth - 20 - c) / 2;
        const double low = endWidth + 8;
        const double high = w - startWidth - c - 8;
        // Tested before the clamp, which needs low not above high.
        if (high < low)
            return low;
        return std::clamp(preferred, low, high);
    }
    // Bar 1000, sidebar 224, box 300: (224 + 20 + 1000 - 300) / 2 = 472; the right-to-left branch
    // mirrors it at 228.
    const double preferred = (sidebarWidth + 20 + w - c) / 2;
    const double low = startWidth + 8;
    const double high = w - endWidth - c - 8;
    if (high < low)
        return high;
    return std::clamp(preferred, low, high);
}

int TitleBarLayout::mouseHistoryMove(int pressedButtons, bool canGoBack, bool canGoForward)
{
    if ((pressedButtons & Qt::BackButton) && canGoBack)
        return Back;
    if ((pressedButtons & Qt::ForwardButton) && canGoForward)
        return Forward;
    return NoMove;
}

} // namespace vesk
