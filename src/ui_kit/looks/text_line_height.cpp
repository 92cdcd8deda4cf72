/*
 * Walks the blocks until one differs from the wanted proportional height, and only then merges one
 * format over the whole document.
 */
#include "text_line_height.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace vesk {

void applyProportionalLineHeight(QTextDocument *document, double lineHeight)
{
    // The negated comparison turns away NaN as well as zero and negative values.
    if (!document || !(lineHeight > 0))
        return;
    const double percent = 100 * lineHeight;
    bool spaced = true;
    for (QTextBlock block = document->begin(); spaced && block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        spaced = format.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
                 qFuzzyCompare(format.lineHeight(), percent);
    }
    if (spaced)
        return;
    QTextBlockFormat format;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    // Merging sets only the line height, so each block keeps its alignment and margins.
    cursor.mergeBlockFormat(format);
}

} // namespace vesk
