#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextOption>

#include <optional>

namespace vesk {

// The pills the labels painter lays behind marked character ranges of a text: the text is laid
// out exactly as the view lays it out (font, width, alignment, direction), each range's
// boxes are merged line by line, and each merged box becomes one pill centred on its line's
// text, kept inside the width.
class LabelPillLayout
{
public:
    struct Range
    {
        int start = 0;
        // Exclusive.
        int end = 0;
    };
    // One laid-out line: where its baseline is and how far the text reaches above and below.
    struct LineMetrics
    {
        double baseline = 0;
        double ascent = 0;
        double descent = 0;
    };

    // 13 when the text has no size of its own.
    static constexpr double kDefaultFontSize = 13;

    // The pills of the ranges, in the text's coordinates; nothing for no ranges or no width.
    // A range that is empty or reaches outside the text is skipped.
    static QList<QRectF> pills(const QString &text, const QFont &font, double width,
                               Qt::Alignment alignment, Qt::LayoutDirection direction,
                               const QList<Range> &ranges);

    // Boxes of one range joined by line: a box joins the first rectangle it overlaps vertically
    // by more than 40 % of that rectangle's height; boxes of 0.1 px or less are dropped.
    static QList<QRectF> mergeBoxes(const QList<QRectF> &boxes);
    // The pill of one merged rectangle in a text of `width`, with font size `fontSize`.
    static QRectF pillFor(const QRectF &merged, const QList<LineMetrics> &lines, double fontSize,
                          double width);
};

} // namespace vesk
