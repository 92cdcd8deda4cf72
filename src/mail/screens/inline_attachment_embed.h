#pragma once

#include <QImage>
#include <QString>

class QTextDocument;

namespace vesk {

// The body editor draws no embedded objects (an image taken over from a letter's HTML): each
// one shows a short hint instead, across the whole line when it stands alone on its line, else
// as an inline piece sitting on the line's baseline. The object itself stays in the document.
class InlineAttachmentEmbedBuilder
{
public:
    static constexpr int kFontPixels = 12;
    static constexpr int kLineHeight = 16;

    // Gives every embedded image of the document the hint's picture.
    static void draw(QTextDocument &document, const QString &hint);
    // The hint on at most two lines of the width, cut with an ellipsis.
    static QImage render(const QString &hint, int width, bool wholeLine);
};

} // namespace vesk
