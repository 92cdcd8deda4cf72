/*
 * Turns a hint text into small pictures and registers them as image resources of a text document,
 * so that its images show the hint. The document is walked block by block, and each image fragment
 * gets a picture sized by whether it stands alone in its block. The text itself is not changed.
 */
#include "inline_attachment_embed.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace vesk {

namespace {

constexpr int kInlineWidth = 160;
constexpr int kMaxLines = 2;

QFont hintFont()
{
    QFont font;
    font.setPixelSize(InlineAttachmentEmbedBuilder::kFontPixels);
    return font;
}

} // namespace

QImage InlineAttachmentEmbedBuilder::render(const QString &hint, int width, bool wholeLine)
{
    const QFont font = hintFont();
    const QFontMetrics metrics(font);
    // At least one pixel, so a zero or negative width still gives a valid image.
    const int available = qMax(1, width);
    // Cut to two lines: the first as much as fits, the second elided.
    QStringList lines;
    QString rest = hint;
    while (!rest.isEmpty() && lines.size() < kMaxLines) {
        // With two lines allowed, the second round always ends here: whatever is left is elided
        // into the last line.
        if (lines.size() == kMaxLines - 1 || metrics.horizontalAdvance(rest) <= available) {
            lines.append(metrics.elidedText(rest, Qt::ElideRight, available));
            break;
        }
        qsizetype cut = rest.size();
        // Stops at one character even when that is too wide, so each round takes something off the
        // rest.
        while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > available)
            --cut;
        const qsizetype space = rest.left(cut).lastIndexOf(QLatin1Char(' '));
        // Breaks at the last space that fits; a space at index 0 would give an empty line.
        if (space > 0)
            cut = space;
        lines.append(rest.left(cut).trimmed());
        rest = rest.mid(cut).trimmed();
    }
    // An empty hint still yields one blank line, since an image of height 0 would be null.
    if (lines.isEmpty())
        lines.append(QString());
    int textWidth = 0;
    for (const QString &line : std::as_const(lines))
        textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
    const int imageWidth = wholeLine ? available : qMax(1, qMin(available, textWidth));
    QImage image(imageWidth, kLineHeight * int(lines.size()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(0x8a, 0x8f, 0x98));
    for (int row = 0; row < lines.size(); ++row)
        painter.drawText(QRect(0, row * kLineHeight, imageWidth, kLineHeight),
                         Qt::AlignVCenter | Qt::AlignLeading, lines.at(row));
    return image;
}

void InlineAttachmentEmbedBuilder::draw(QTextDocument &document, const QString &hint)
{
    // The text width is -1 until one is set on the document.
    const int lineWidth = document.textWidth() > 0 ? int(document.textWidth()) : 480;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block holding nothing but one embedded object has exactly this one character as its
        // text.
        const bool alone = block.text() == QString(QChar::ObjectReplacementCharacter);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            document.addResource(QTextDocument::ImageResource, QUrl(name),
                                 render(hint, alone ? lineWidth : kInlineWidth, alone));
        }
    }
}

} // namespace vesk
