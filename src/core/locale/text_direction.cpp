#include "text_direction.h"

namespace vesk {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

constexpr Range kRightToLeft[] = {
    {0x0600, 0x06FF}, {0x0750, 0x077F}, {0x0870, 0x089F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF},
    {0xFE70, 0xFEFF}, {0x0590, 0x05FF}, {0xFB1D, 0xFB4F}, {0x0700, 0x074F}, {0x0780, 0x07BF},
};

constexpr Range kLeftToRight[] = {
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00C0, 0x024F}, {0x0370, 0x03FF}, {0x0400, 0x04FF},
};

template <std::size_t N> bool inRanges(char32_t code, const Range (&ranges)[N])
{
    for (const Range &range : ranges)
        if (code >= range.first && code <= range.last)
            return true;
    return false;
}

} // namespace

Qt::LayoutDirection detectTextDirection(const QString &text, Qt::LayoutDirection fallback)
{
    int rtl = 0;
    int ltr = 0;
    bool firstIsRtl = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (inRanges(code, kRightToLeft)) {
            if (rtl == 0 && ltr == 0)
                firstIsRtl = true;
            ++rtl;
        } else if (inRanges(code, kLeftToRight)) {
            ++ltr;
        }
    }
    if (rtl == 0 && ltr == 0)
        return fallback;
    if (rtl == 0)
        return Qt::LeftToRight;
    if (ltr == 0 || firstIsRtl)
        return Qt::RightToLeft;
    return double(rtl) >= 0.4 * double(ltr) ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace vesk
