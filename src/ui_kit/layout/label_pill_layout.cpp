#include "label_pill_layout.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>

namespace vesk {

namespace {

// A pill rises 4 px beyond the line's glyphs when the line is looked up for a rectangle.
constexpr double kLineSlack = 4;
constexpr double kSidePadding = 4.5;

} // namespace

QList<QRectF> LabelPillLayout::mergeBoxes(const QList<QRectF> &boxes)
{
    QList<QRectF> merged;
    for (const QRectF &box : boxes) {
        if (box.width() <= 0.1 || box.height() <= 0.1)
            continue;
        bool joined = false;
        for (QRectF &rect : merged) {
            const double overlap =
                std::min(rect.bottom(), box.bottom()) - std::max(rect.top(), box.top());
            if (overlap > rect.height() * 0.4) {
                rect = rect.united(box);
                joined = true;
                break;
            }
        }
        if (!joined)
            merged << box;
    }
    return merged;
}

QRectF LabelPillLayout::pillFor(const QRectF &merged, const QList<LineMetrics> &lines,
                                double fontSize, double width)
{
    double centre = merged.bottom() - merged.height() / 4;
    for (const LineMetrics &line : lines) {
        const double top = line.baseline - line.ascent - kLineSlack;
        const double bottom = line.baseline + line.descent + kLineSlack;
        if (merged.top() >= top && merged.bottom() <= bottom) {
            centre = line.baseline;
            break;
        }
    }
    // The middle of the lower-case letters rather than the baseline.
    centre -= 0.35 * 0.9 * fontSize;
    const double half = (6 + 0.9 * fontSize) / 2;

    double left = merged.left() - kSidePadding;
    double right = merged.right() + kSidePadding;
    if (right > width) {
        left = std::max(0.0, left - (right - width));
        right = width;
    }
    if (left < 0) {
        right = std::min(width, right - left);
        left = 0;
    }
    return QRectF(QPointF(left, centre - half), QPointF(right, centre + half));
}

QList<QRectF> LabelPillLayout::pills(const QString &text, const QFont &font, double width,
                                     Qt::Alignment alignment, Qt::LayoutDirection direction,
                                     const QList<Range> &ranges)
{
    if (ranges.isEmpty() || width <= 0)
        return {};
    QTextLayout layout(text, font);
    QTextOption option(alignment);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    QList<LineMetrics> metrics;
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        metrics << LineMetrics{y + line.ascent(), line.ascent(), line.descent()};
        y += line.height();
    }
    layout.endLayout();

    const double fontSize = font.pixelSize() > 0    ? font.pixelSize()
                            : font.pointSizeF() > 0 ? font.pointSizeF()
                                                    : kDefaultFontSize;
    QList<QRectF> result;
    for (const Range &range : ranges) {
        if (range.start < 0 || range.end > text.size() || range.start >= range.end)
            continue;
        QList<QRectF> boxes;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const int from = std::max(range.start, line.textStart());
            const int to = std::min(range.end, line.textStart() + line.textLength());
            if (from >= to)
                continue;
            // One run per direction and script: mixed-direction text gives several boxes on
            // one line, which the merge joins again.
            for (const QGlyphRun &run : line.glyphRuns(from, to - from)) {
                const QRectF bounds = run.boundingRect();
                boxes << QRectF(bounds.left(), line.y(), bounds.width(), line.height());
            }
        }
        for (const QRectF &merged : mergeBoxes(boxes))
            result << pillFor(merged, metrics, fontSize, width);
    }
    return result;
}

} // namespace vesk
