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

void TextDirectionTally::add(QStringView text)
{
    qsizetype i = 0;
    const auto count = [this](char32_t code) {
        if (inRanges(code, kRightToLeft)) {
            if (rtl_ == 0 && ltr_ == 0)
                firstIsRtl_ = true;
            ++rtl_;
        } else if (inRanges(code, kLeftToRight)) {
            ++ltr_;
        }
    };
    if (pendingHigh_ != 0 && !text.isEmpty()) {
        const QChar high(pendingHigh_);
        pendingHigh_ = 0;
        if (text.front().isLowSurrogate()) {
            count(QChar::surrogateToUcs4(high, text.front()));
            i = 1;
        } else {
            count(high.unicode());
        }
    }
    for (; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 == text.size()) {
                pendingHigh_ = text.at(i).unicode();
                break;
            }
            if (text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
        }
        count(code);
    }
}

Qt::LayoutDirection TextDirectionTally::direction(Qt::LayoutDirection fallback) const
{
    if (rtl_ == 0 && ltr_ == 0)
        return fallback;
    if (rtl_ == 0)
        return Qt::LeftToRight;
    if (ltr_ == 0 || firstIsRtl_)
        return Qt::RightToLeft;
    return double(rtl_) >= 0.4 * double(ltr_) ? Qt::RightToLeft : Qt::LeftToRight;
}

Qt::LayoutDirection detectTextDirection(const QString &text, Qt::LayoutDirection fallback)
{
    TextDirectionTally tally;
    tally.add(text);
    return tally.direction(fallback);
}

} // namespace vesk
