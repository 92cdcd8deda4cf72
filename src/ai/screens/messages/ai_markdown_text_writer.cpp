/*
 * Writes markdown pieces into a QTextDocument, one block for a piece, and works out the rectangles
 * to draw behind quotes, inline code and rules. New pieces are compared with those written last,
 * and writing starts at the first difference; a style change drops that record, so the whole
 * document is written again. Block number i must stay the block of piece i, since both the partial
 * rewrite and the decorations find blocks by counting. Decorations are not refreshed by a write:
 * measureDecorations is a separate call that reads the laid-out text.
 */
#include "ai_markdown_text_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

using Kind = AiMarkdownPiece::Kind;
using Span = MarkdownSpan::Kind;

constexpr double kBlockSpacing = 8;
constexpr double kListSpacing = 3;
// The outer part of a quote's vertical margin stays empty, while the inner part is covered by its
// decoration rectangle, which reaches kQuoteInner beyond the text.
constexpr double kQuoteOuter = 4;
constexpr double kQuoteInner = 4;
constexpr double kQuoteSide = 10;
constexpr double kQuoteBar = 3;

// The line height is a factor, not pixels: 22.0 / 18 ends up as a proportional height of about 122
// per cent in blockFormatOf.
struct HeadingStyle
{
    int pixelSize;
    double lineHeight;
};

HeadingStyle headingStyle(int level)
{
    switch (level) {
    case 1:
        return {18, 22.0 / 18};
    case 2:
        return {16, 20.0 / 16};
    case 3:
        return {14, 18.0 / 14};
    // Level 4 and deeper share the smallest style, as does any level outside 1 to 3.
    default:
        return {12, 16.0 / 12};
    }
}

double spacingAfter(const QList<AiMarkdownPiece> &pieces, qsizetype index)
{
    // The last piece has nothing to be kept apart from, so appending a piece later changes this
    // one's spacing; write allows for that.
    if (index + 1 >= pieces.size())
        return 0;
    const AiMarkdownPiece &next = pieces.at(index + 1);
    // Items of one list sit 3 apart, but an item that starts a new list right after another gets
    // the full 8.
    if (pieces.at(index).kind == Kind::listItem && next.kind == Kind::listItem && !next.firstOfList)
        return kListSpacing;
    return kBlockSpacing;
}

void setPixelSize(QTextCharFormat &format, int pixels)
{
    // QTextCharFormat offers a setter for point sizes only, so the pixel size is set as a
    // property.
    format.setProperty(QTextFormat::FontPixelSize, pixels);
}

int codePixelSize(double baseSize)
{
    // Nine tenths of the surrounding size, rounded and never below 1: 18 gives 16, and a size of 0
    // or less counts as 13 and gives 12.
    return std::max(1, int(std::lround(0.9 * (baseSize > 0 ? baseSize : 13))));
}

} // namespace

const QStringList &AiMarkdownTextWriter::codeFontFamilies()
{
    static const QStringList families{QStringLiteral("JetBrains Mono"), QStringLiteral("Fira Code"),
                                      QStringLiteral("Menlo"), QStringLiteral("monospace")};
    return families;
}

void AiMarkdownTextWriter::setDocument(QQuickTextDocument *document)
{
    if (document_ == document)
        return;
    document_ = document;
    target_ = document ? document->textDocument() : nullptr;
    emit styleChanged();
    // A full write is needed because written_ describes the blocks of the former document, not of
    // this one.
    write(true);
}

// Takes a bare document in place of a QQuickTextDocument. Unlike setDocument it has no check for
// the same document, so a repeated call writes everything again.
void AiMarkdownTextWriter::writeInto(QTextDocument *document)
{
    document_ = nullptr;
    target_ = document;
    write(true);
}

void AiMarkdownTextWriter::setPieces(const QVariant &pieces)
{
    // A variant that cannot be converted to the list yields an empty one, which clears the
    // document.
    setPieceList(pieces.value<QList<AiMarkdownPiece>>());
}

void AiMarkdownTextWriter::setPieceList(const QList<AiMarkdownPiece> &pieces)
{
    pieces_ = pieces;
    write(false);
}

// The colours are baked into the character formats of text already written, so a new one needs a
// full rewrite rather than a comparison of pieces.
#define VESK_STYLE_SETTER(name, member)                                                            \
    void AiMarkdownTextWriter::name(const decltype(member) &value)                                 \
    {                                                                                              \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        emit styleChanged();                                                                       \
        write(true);                                                                               \
    }

void AiMarkdownTextWriter::setFontFamily(const QString &family)
{
    if (fontFamily_ == family)
        return;
    fontFamily_ = family;
    emit styleChanged();
    write(true);
}

// Ordinary text does not get this size in its format and is left to the document's default font;
// the value only scales inline code and its background.
void AiMarkdownTextWriter::setFontSize(double size)
{
    if (qFuzzyCompare(fontSize_, size))
        return;
    fontSize_ = size;
    emit styleChanged();
    write(true);
}

void AiMarkdownTextWriter::setLineHeight(double lineHeight)
{
    if (qFuzzyCompare(lineHeight_, lineHeight))
        return;
    lineHeight_ = lineHeight;
    emit styleChanged();
    write(true);
}

VESK_STYLE_SETTER(setTextColor, textColor_)
VESK_STYLE_SETTER(setSecondaryColor, secondaryColor_)
VESK_STYLE_SETTER(setAccentColor, accentColor_)
VESK_STYLE_SETTER(setPrimaryColor, primaryColor_)

#undef VESK_STYLE_SETTER

void AiMarkdownTextWriter::write(bool restyle)
{
    // Pieces set before there is a document are not lost: they stay in pieces_ and are written
    // when one is set.
    if (!target_)
        return;
    // With nothing on record the search below stops at 0, and the whole document is replaced.
    if (restyle)
        written_.clear();
    // Length of the common beginning: with A, B, C written and A, B, D, E wanted, start is 2 and
    // the first two blocks stay.
    qsizetype start = 0;
    while (start < written_.size() && start < pieces_.size() &&
           written_.at(start) == pieces_.at(start))
        ++start;
    if (start == written_.size() && start == pieces_.size() && !restyle)
        return;
    QTextCursor cursor(target_);
    // Groups the edits into one change of the document. It must be matched by endEditBlock, so do
    // not return early in between.
    cursor.beginEditBlock();
    // An emptied document still has one block. The first piece has to go into it, or a blank block
    // would stand before the text and shift the block numbers.
    bool reuseBlock = true;
    if (start == 0) {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    } else {
        // The changed blocks go; the first of them stays as an empty block to write into, so
        // the blocks before it are not touched (nor laid out again).
        const QTextBlock from = target_->findBlockByNumber(int(start));
        reuseBlock = from.isValid() && start < pieces_.size();
        if (start == pieces_.size() && from.isValid()) {
            // Only trailing blocks go: the kept last block's end is the document's end.
            const QTextBlock last = from.previous();
            // A block's length counts its separator, so this is the position just before it.
            // Deleting from here takes the separator too, and no empty block is left at the end.
            cursor.setPosition(last.position() + last.length() - 1);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else if (reuseBlock) {
            cursor.setPosition(from.position());
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            // Nothing written has changed and pieces were only added: with A written and A, B
            // wanted there is no block 1 yet, so B opens a new one.
            cursor.movePosition(QTextCursor::End);
        }
        // The block before the first change keeps its text; its spacing follows what now
        // comes after it.
        const QTextBlockFormat kept = blockFormatOf(start - 1);
        QTextCursor previous(target_->findBlockByNumber(int(start - 1)));
        // Only the bottom margin depends on the following piece, so comparing it is enough. The 1
        // is added because qFuzzyCompare does not work against zero, the spacing of a last piece.
        if (!qFuzzyCompare(previous.blockFormat().bottomMargin() + 1, kept.bottomMargin() + 1))
            previous.setBlockFormat(kept);
    }
    for (qsizetype i = start; i < pieces_.size(); ++i)
        writePiece(cursor, i, i == start && reuseBlock);
    cursor.endEditBlock();
    // From here on written_ mirrors the document, for the next comparison and for
    // computeDecorations.
    written_ = pieces_;
    ++revision_;
    emit written();
}

QTextBlockFormat AiMarkdownTextWriter::blockFormatOf(qsizetype index) const
{
    const AiMarkdownPiece &piece = pieces_.at(index);
    const bool rtl = piece.direction == Qt::RightToLeft;
    const double spacing = spacingAfter(pieces_, index);
    QTextBlockFormat block;
    block.setLayoutDirection(piece.direction);
    // AlignAbsolute stops Qt from mirroring left and right in a right-to-left block, where
    // AlignRight would otherwise mean the left edge.
    block.setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    block.setBottomMargin(spacing);
    double lineHeight = lineHeight_;
    switch (piece.kind) {
    case Kind::heading:
        lineHeight = headingStyle(piece.headingLevel).lineHeight;
        break;
    case Kind::quote: {
        // The side where reading starts also makes room for the bar: 13 there and 10 on the other
        // side, swapped for right-to-left text.
        const double start = kQuoteSide + kQuoteBar;
        block.setLeftMargin(rtl ? kQuoteSide : start);
        block.setRightMargin(rtl ? start : kQuoteSide);
        block.setTopMargin(kQuoteOuter + kQuoteInner);
        block.setBottomMargin(kQuoteOuter + kQuoteInner + spacing);
        break;
    }
    case Kind::listItem: {
        // Level 0 is indented by 18, level 2 by 50, on the side where reading starts.
        const double indent = 18 + 16 * piece.listLevel;
        if (rtl)
            block.setRightMargin(indent);
        else
            block.setLeftMargin(indent);
        break;
    }
    case Kind::rule:
        block.setTopMargin(4);
        block.setBottomMargin(4 + spacing);
        block.setLineHeight(1, QTextBlockFormat::FixedHeight);
        // Returns early, since the proportional line height set below would replace the fixed
        // height of 1.
        return block;
    case Kind::paragraph:
    case Kind::code:
        break;
    }
    block.setLineHeight(100 * lineHeight, QTextBlockFormat::ProportionalHeight);
    return block;
}

// Paragraphs and list items leave size and colour unset; headings and quotes override only what
// sets them apart.
QTextCharFormat AiMarkdownTextWriter::baseFormatOf(qsizetype index) const
{
    const AiMarkdownPiece &piece = pieces_.at(index);
    QTextCharFormat base;
    if (!fontFamily_.isEmpty())
        base.setFontFamilies(QStringList{fontFamily_});
    if (piece.kind == Kind::heading) {
        setPixelSize(base, headingStyle(piece.headingLevel).pixelSize);
        base.setFontWeight(QFont::Bold);
        base.setForeground(textColor_);
    } else if (piece.kind == Kind::quote) {
        base.setFontItalic(true);
        base.setForeground(secondaryColor_);
    }
    return base;
}

void AiMarkdownTextWriter::writePiece(QTextCursor &cursor, qsizetype index,
                                      bool intoEmptyBlock) const
{
    const AiMarkdownPiece &piece = pieces_.at(index);
    const QTextBlockFormat block = blockFormatOf(index);
    const QTextCharFormat base = baseFormatOf(index);
    if (intoEmptyBlock) {
        // The reused block may still carry the format of the piece it held before, so both of its
        // formats are replaced.
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(base);
    } else {
        cursor.insertBlock(block, base);
    }
    // The block stays empty and only holds the place; the line itself comes from the "rule"
    // decoration.
    if (piece.kind == Kind::rule)
        return;

    for (const MarkdownSpan &span : piece.content.spans) {
        QTextCharFormat format = base;
        switch (span.kind) {
        case Span::text:
        case Span::padding:
            break;
        case Span::code:
            format.setForeground(accentColor_);
            format.setFontWeight(QFont::DemiBold);
            // Code scales with its surroundings: in a level 1 heading it is 16 pixels, nine tenths
            // of 18, and elsewhere it follows fontSize_. computeDecorations repeats this choice,
            // so change both together.
            setPixelSize(format, codePixelSize(format.hasProperty(QTextFormat::FontPixelSize)
                                                   ? format.intProperty(QTextFormat::FontPixelSize)
                                                   : fontSize_));
            format.setFontFamilies(codeFontFamilies());
            break;
        case Span::boldItalic:
            format.setFontItalic(true);
            format.setFontWeight(QFont::Bold);
            break;
        case Span::bold:
            format.setFontWeight(QFont::Bold);
            // Replaces the secondary colour that bold text in a quote would otherwise inherit.
            format.setForeground(textColor_);
            break;
        case Span::italic:
            format.setFontItalic(true);
            break;
        case Span::strike:
            format.setFontStrikeOut(true);
            break;
        case Span::link:
            format.setAnchor(true);
            format.setAnchorHref(span.address);
            format.setFontWeight(QFont::DemiBold);
            format.setFontUnderline(true);
            format.setForeground(primaryColor_);
            break;
        case Span::orderedMarker:
            format.setForeground(accentColor_);
            format.setFontWeight(QFont::Bold);
            break;
        case Span::bulletMarker:
            format.setForeground(accentColor_);
            format.setFontWeight(QFont::Black);
            break;
        case Span::separator:
            // The separator's characters remain part of the text but are transparent and 1 pixel
            // in size, so they take hardly any room.
            format.setForeground(Qt::transparent);
            setPixelSize(format, 1);
            break;
        }
        QString text = span.text;
        // A line break inside a paragraph stays inside its block.
        text.replace(u'\n', QChar::LineSeparator);
        cursor.insertText(text, format);
    }
}

void AiMarkdownTextWriter::measureDecorations()
{
    QVariantList next = computeDecorations();
    // An unchanged result is not announced, so measuring again after a layout that moved nothing
    // is silent.
    if (next == decorations_)
        return;
    decorations_ = std::move(next);
    emit decorationsChanged();
}

QVariantList AiMarkdownTextWriter::computeDecorations() const
{
    QVariantList out;
    if (!target_)
        return out;
    QAbstractTextDocumentLayout *layout = target_->documentLayout();
    // A document written a moment ago may not be laid out yet.
    layout->documentSize();
    // The text width is negative while none has been set; the document's own width serves then.
    const double width = target_->textWidth() > 0 ? target_->textWidth() : target_->size().width();
    const auto add = [&](const char *kind, QRectF rect, bool rtl) {
        out.append(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                               {QStringLiteral("x"), rect.x()},
                               {QStringLiteral("y"), rect.y()},
                               {QStringLiteral("width"), rect.width()},
                               {QStringLiteral("height"), rect.height()},
                               {QStringLiteral("rightToLeft"), rtl}});
    };
    QTextBlock block = target_->begin();
    // Walks pieces and blocks in step, using written_ rather than pieces_ because it matches what
    // the document holds.
    for (qsizetype i = 0; i < written_.size() && block.isValid(); ++i, block = block.next()) {
        const AiMarkdownPiece &piece = written_.at(i);
        const bool rtl = piece.direction == Qt::RightToLeft;
        QTextLayout *lines = block.layout();
        if (!lines)
            continue;
        // The text's own box, margins left out.
        const double top = lines->position().y();
        const double bottom = top + lines->boundingRect().height();
        if (piece.kind == Kind::rule) {
            add("rule", QRectF(0, top, width, 1), rtl);
            continue;
        }
        if (piece.kind == Kind::quote)
            add("quote", QRectF(0, top - kQuoteInner, width, bottom - top + 2 * kQuoteInner), rtl);
        if (piece.content.codeRanges.isEmpty())
            continue;
        const QPointF origin = lines->position();
        const double codeSize = codePixelSize(
            piece.kind == Kind::heading ? headingStyle(piece.headingLevel).pixelSize : fontSize_);
        for (const auto &[start, end] : piece.content.codeRanges) {
            // Ranges count characters from the start of the block; an empty one, or one reaching
            // past the block, is passed over.
            if (start < 0 || end <= start || end > block.length())
                continue;
            for (int n = 0; n < lines->lineCount(); ++n) {
                const QTextLine line = lines->lineAt(n);
                const int from = std::max(start, line.textStart());
                const int to = std::min(end, line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                const double a = line.cursorToX(from);
                const double b = line.cursorToX(to);
                // In right-to-left text the range's end lies left of its start, hence min and max.
                // The rectangle reaches 4.5 past the text but stays within the document's width.
                const double left = std::max(0.0, origin.x() + std::min(a, b) - 4.5);
                const double right = std::min(width, origin.x() + std::max(a, b) + 4.5);
                const double baseline = origin.y() + line.y() + line.ascent();
                const double height = 6 + codeSize;
                // Centred on the letters rather than the line, so a taller line height does not
                // move it: for code of size 12 it is 18 high, from 13.2 above the baseline to 4.8
                // below.
                const double centre = baseline - 0.35 * codeSize;
                add("code", QRectF(left, centre - height / 2, right - left, height), rtl);
            }
        }
    }
    return out;
}

} // namespace vesk
