#pragma once

class QTextDocument;

namespace vesk {

// Spaces every block of a rich text document at `lineHeight` times its font's line (1.8 for
// 180 %). Blocks already spaced so are left alone, so that calling it again after each change
// of the text costs a walk over the blocks and no new layout.
void applyProportionalLineHeight(QTextDocument *document, double lineHeight);

} // namespace vesk
