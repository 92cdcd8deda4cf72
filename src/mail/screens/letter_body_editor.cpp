/*
 * Edits a letter's body in a QTextDocument owned by the view and turns it back into HTML. The
 * selection is held as two positions set from outside, and the format commands build a cursor from
 * them when called. A format switched on without a selection is kept aside and put on the text
 * typed next at that position. Loading and attaching change the document under a flag, so that
 * only later changes are reported as edits. Output is written block by block from the document's
 * formats and passes through sanitizeLetterHtml last.
 */
#include "letter_body_editor.h"

#include "inline_attachment_embed.h"

#include "mail/data/letter_html.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace vesk {

namespace {

const QString kBold = QStringLiteral("bold");
const QString kItalic = QStringLiteral("italic");
const QString kUnderline = QStringLiteral("underline");
const QString kStrike = QStringLiteral("strike");
const QString kBullets = QStringLiteral("bullets");
const QString kNumbered = QStringLiteral("numbered");
const QString kQuote = QStringLiteral("quote");
const QString kLink = QStringLiteral("link");

// Only the look of a quote: quoteLevel reads the block's quote level, not its margins.
constexpr int kQuoteMargin = 24;

bool hasCharFormat(const QTextCharFormat &format, const QString &name)
{
    if (name == kBold)
        return format.fontWeight() >= QFont::Bold;
    if (name == kItalic)
        return format.fontItalic();
    // Links are underlined by insertLink, so their underline does not count as a format of its
    // own.
    if (name == kUnderline)
        return format.fontUnderline() && !format.isAnchor();
    if (name == kStrike)
        return format.fontStrikeOut();
    if (name == kLink)
        return format.isAnchor() && !format.anchorHref().isEmpty();
    return false;
}

// Switching off sets the opposite value explicitly: a merge leaves properties that are missing
// from the format as they were. A name that is none of the four gives an empty format.
QTextCharFormat charFormatFor(const QString &name, bool on)
{
    QTextCharFormat format;
    if (name == kBold)
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (name == kItalic)
        format.setFontItalic(on);
    else if (name == kUnderline)
        format.setFontUnderline(on);
    else if (name == kStrike)
        format.setFontStrikeOut(on);
    return format;
}

// Link is left out because it needs an address and is set by insertLink.
bool isCharFormatName(const QString &name)
{
    return name == kBold || name == kItalic || name == kUnderline || name == kStrike;
}

// A block without the property reads as level 0, which means not quoted.
int quoteLevel(const QTextBlock &block)
{
    return block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel);
}

std::optional<QTextListFormat::Style> listStyleFor(const QString &name)
{
    if (name == kBullets)
        return QTextListFormat::ListDisc;
    if (name == kNumbered)
        return QTextListFormat::ListDecimal;
    return std::nullopt;
}

// The editor itself makes only disc and decimal lists, but loaded HTML can bring letter and roman
// numbering, which must count as ordered too.
bool isOrdered(const QTextList *list)
{
    const QTextListFormat::Style style = list->format().style();
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

QString escaped(const QString &text)
{
    // Escaping comes first, otherwise the break tags put in on the next step would be escaped as
    // well.
    QString out = text.toHtmlEscaped();
    out.replace(QChar::LineSeparator, QStringLiteral("<br>"));
    return out;
}

// The markup one run of text is wrapped in (outermost first).
QStringList tagsOf(const QTextCharFormat &format)
{
    // Each entry is the inside of an opening tag, attributes included. The order is fixed, so
    // inlineHtml can compare two lists to see whether runs match.
    QStringList tags;
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        tags.append(QStringLiteral("a href=\"") + format.anchorHref().toHtmlEscaped() +
                    QLatin1Char('"'));
    if (format.fontWeight() >= QFont::Bold)
        tags.append(QStringLiteral("b"));
    if (format.fontItalic())
        tags.append(QStringLiteral("i"));
    if (format.fontUnderline() && !format.isAnchor())
        tags.append(QStringLiteral("u"));
    if (format.fontStrikeOut())
        tags.append(QStringLiteral("s"));
    return tags;
}

// The inline markup of one block: neighbouring fragments with the same markup are one run
// (fragments also differ by properties a letter does not carry).
QString inlineHtml(const QTextBlock &block)
{
    QList<QPair<QStringList, QString>> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        QString text = fragment.text();
        // An embedded object has no text of its own; the letter keeps nothing of it.
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.isEmpty())
            continue;
        const QStringList tags = tagsOf(fragment.charFormat());
        // Two neighbouring fragments that are both bold and differ only in colour become one run
        // here.
        if (!runs.isEmpty() && runs.last().first == tags)
            runs.last().second += text;
        else
            runs.append({tags, text});
    }
    QString html;
    for (const auto &[tags, text] : std::as_const(runs)) {
        QString piece = escaped(text);
        // Wraps from the innermost tag outwards, hence the reverse order: with b and i in the
        // list, the text is put in i first and then in b. The closing tag takes only the part
        // before the first space, which drops a link's address.
        for (auto tag = tags.crbegin(); tag != tags.crend(); ++tag)
            piece = QLatin1Char('<') + *tag + QLatin1Char('>') + piece + QStringLiteral("</") +
                    tag->section(QLatin1Char(' '), 0, 0) + QLatin1Char('>');
        html += piece;
    }
    // An empty paragraph would collapse to no height when shown, so a break keeps the blank line.
    return html.isEmpty() ? QStringLiteral("<br>") : html;
}

} // namespace

LetterBodyEditor::LetterBodyEditor(QObject *parent) : QObject(parent) {}

void LetterBodyEditor::setTextDocument(QQuickTextDocument *document)
{
    if (quickDocument_ == document)
        return;
    quickDocument_ = document;
    attach(document ? document->textDocument() : nullptr);
    Q_EMIT textDocumentChanged();
}

void LetterBodyEditor::setDocument(QTextDocument *document)
{
    attach(document);
}

// Moves the editor to another document, or to none. The old document is disconnected first, so its
// later changes no longer arrive, and a pending format is dropped because its position belongs to
// the old text.
void LetterBodyEditor::attach(QTextDocument *document)
{
    if (document_)
        disconnect(document_, nullptr, this, nullptr);
    document_ = document;
    pendingFormat_.reset();
    if (document_) {
        // A document reports its changes only once it has a layout.
        document_->documentLayout();
        connect(document_, &QTextDocument::contentsChange, this,
                &LetterBodyEditor::contentsChanged);
        // Setting the line spacing counts as a change of contents; the flag keeps contentsChanged
        // from reporting it as an edit.
        loading_ = true;
        spaceLines();
        loading_ = false;
    }
    Q_EMIT documentChanged();
    bumpFormats();
}

void LetterBodyEditor::setSelectionStart(int position)
{
    if (selectionStart_ == position)
        return;
    selectionStart_ = position;
    Q_EMIT selectionChanged();
    bumpFormats();
}

void LetterBodyEditor::setSelectionEnd(int position)
{
    if (selectionEnd_ == position)
        return;
    selectionEnd_ = position;
    Q_EMIT selectionChanged();
    bumpFormats();
}

// Each end signals for itself, so a listener can briefly see the new start together with the old
// end.
void LetterBodyEditor::select(int start, int end)
{
    setSelectionStart(start);
    setSelectionEnd(end);
}

void LetterBodyEditor::setEmbedHint(const QString &hint)
{
    if (embedHint_ == hint)
        return;
    embedHint_ = hint;
    Q_EMIT embedHintChanged();
    drawEmbeds();
}

// Active formats are not stored but worked out by isFormatActive, so anything that can alter its
// answer has to call this.
void LetterBodyEditor::bumpFormats()
{
    ++formatRevision_;
    Q_EMIT formatsChanged();
}

// Accepts the two ends in either order and clamps them, since they may be older than the current
// text. The character count includes the final paragraph separator: "abc" counts 4, so positions
// run from 0 to 3. Callers check document_ first.
QTextCursor LetterBodyEditor::selectionCursor() const
{
    QTextCursor cursor(document_);
    const int last = qMax(0, document_->characterCount() - 1);
    const int start = std::clamp(qMin(selectionStart_, selectionEnd_), 0, last);
    const int end = std::clamp(qMax(selectionStart_, selectionEnd_), 0, last);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

bool LetterBodyEditor::isFormatActive(const QString &format) const
{
    if (!document_)
        return false;
    const QTextCursor cursor = selectionCursor();
    if (isCharFormatName(format) || format == kLink) {
        if (!cursor.hasSelection()) {
            // The pending format answers only for a property it holds. With bold pending at
            // position 7, a question about bold is answered from it, while one about italic goes
            // on to the text.
            if (pendingFormat_ && pendingFormat_->first == cursor.position() &&
                isCharFormatName(format) &&
                pendingFormat_->second.hasProperty(
                    charFormatFor(format, true).properties().firstKey()))
                return hasCharFormat(pendingFormat_->second, format);
            return hasCharFormat(cursor.charFormat(), format);
        }
        // Every character of the selection carries it.
        for (int position = cursor.selectionStart(); position < cursor.selectionEnd(); ++position) {
            QTextCursor probe(document_);
            // A cursor's character format is that of the character before it, hence the plus one:
            // a selection from 2 to 5 is probed at 3, 4 and 5.
            probe.setPosition(position + 1);
            if (!hasCharFormat(probe.charFormat(), format))
                return false;
        }
        return true;
    }
    // Quote and list are judged by the first selected block alone.
    const QTextBlock block = document_->findBlock(cursor.selectionStart());
    if (format == kQuote)
        return quoteLevel(block) > 0;
    if (const std::optional<QTextListFormat::Style> style = listStyleFor(format)) {
        const QTextList *list = block.textList();
        // A list of the other kind does not count as active, so toggling then changes its kind
        // instead of removing it.
        return list && isOrdered(list) == (*style == QTextListFormat::ListDecimal);
    }
    return false;
}

void LetterBodyEditor::toggleFormat(const QString &format)
{
    if (!document_)
        return;
    // Read once before anything changes, so the whole selection goes one way: a partly bold
    // selection counts as not bold and becomes bold throughout.
    const bool active = isFormatActive(format);
    QTextCursor cursor = selectionCursor();
    if (isCharFormatName(format)) {
        const QTextCharFormat change = charFormatFor(format, !active);
        if (cursor.hasSelection()) {
            cursor.mergeCharFormat(change);
        } else {
            // Builds on what is already pending here, so bold and then italic at one position both
            // apply. A pending format from another position is discarded.
            QTextCharFormat pending = pendingFormat_ && pendingFormat_->first == cursor.position()
                                          ? pendingFormat_->second
                                          : QTextCharFormat();
            pending.merge(change);
            pendingFormat_ = std::make_pair(cursor.position(), pending);
        }
        bumpFormats();
        return;
    }
    // Groups the changes to all blocks into one undo step.
    cursor.beginEditBlock();
    if (format == kQuote) {
        const QTextBlock first = document_->findBlock(cursor.selectionStart());
        const QTextBlock last = document_->findBlock(cursor.selectionEnd());
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            QTextCursor blockCursor(block);
            // Starts from the block's own format because setBlockFormat replaces it whole; an
            // empty one would lose the line spacing.
            QTextBlockFormat blockFormat = block.blockFormat();
            blockFormat.setProperty(QTextFormat::BlockQuoteLevel, active ? 0 : 1);
            blockFormat.setLeftMargin(active ? 0 : kQuoteMargin);
            blockFormat.setRightMargin(active ? 0 : kQuoteMargin);
            blockCursor.setBlockFormat(blockFormat);
            if (block == last)
                break;
        }
    } else if (const std::optional<QTextListFormat::Style> style = listStyleFor(format)) {
        QTextList *list = document_->findBlock(cursor.selectionStart()).textList();
        if (active) {
            const QTextBlock first = document_->findBlock(cursor.selectionStart());
            const QTextBlock last = document_->findBlock(cursor.selectionEnd());
            for (QTextBlock block = first; block.isValid(); block = block.next()) {
                if (QTextList *own = block.textList())
                    own->remove(block);
                QTextCursor blockCursor(block);
                QTextBlockFormat plain = block.blockFormat();
                // Taking a block out of its list turns the list's indent into a block indent,
                // which is cleared here.
                plain.setIndent(0);
                blockCursor.setBlockFormat(plain);
                if (block == last)
                    break;
            }
        } else if (list) {
            // Bullets and numbers share one key: the list changes its kind.
            QTextListFormat listFormat = list->format();
            // This changes the whole list, including items outside the selection.
            listFormat.setStyle(*style);
            list->setFormat(listFormat);
        } else {
            cursor.createList(*style);
        }
    }
    cursor.endEditBlock();
    bumpFormats();
}

bool LetterBodyEditor::insertLink(const QString &address)
{
    // The address is trimmed and checked before anything is touched, so a refusal leaves the
    // document as it was.
    const QString link = address.trimmed();
    if (!document_ || link.isEmpty() || !isAllowedLinkUrl(link))
        return false;
    QTextCursor cursor = selectionCursor();
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(link);
    format.setFontUnderline(true);
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(format);
    } else {
        // Without a selection the address becomes the link's text, in the format found at the
        // cursor. The plain space after it keeps further typing out of the link. An address of 19
        // characters inserted at 4 leaves the cursor at 24.
        QTextCharFormat inserted = cursor.charFormat();
        inserted.merge(format);
        cursor.insertText(link, inserted);
        QTextCharFormat plain = cursor.charFormat();
        plain.setAnchor(false);
        plain.setAnchorHref(QString());
        plain.setFontUnderline(false);
        cursor.insertText(QStringLiteral(" "), plain);
        Q_EMIT cursorRequested(cursor.position());
    }
    bumpFormats();
    return true;
}

void LetterBodyEditor::insertMention(const QString &displayName)
{
    if (!document_)
        return;
    const int last = qMax(0, document_->characterCount() - 1);
    const int position = std::clamp(selectionStart_, 0, last);
    QTextCursor cursor(document_);
    cursor.setPosition(position);
    cursor.insertText(QStringLiteral("@") + displayName + QLatin1Char(' '));
    // Moves the stored selection past the inserted text at once: "Ann" at position 5 adds five
    // characters with the sign and the space, which gives 10.
    selectionStart_ = selectionEnd_ = cursor.position();
    Q_EMIT selectionChanged();
    Q_EMIT cursorRequested(cursor.position());
}

void LetterBodyEditor::removeMention(const QString &displayName)
{
    if (!document_ || displayName.isEmpty())
        return;
    const QString needle = QStringLiteral("@") + displayName;
    // The plain text has one character for each document position, so an index found in it serves
    // as a cursor position.
    const QString text = document_->toPlainText();
    QList<qsizetype> found;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1))
        found.append(at);
    if (found.isEmpty())
        return;
    QTextCursor cursor(document_);
    cursor.beginEditBlock();
    // Goes from the last match to the first, because a removal shifts what follows. With matches
    // at 3 and 10 and a needle of 4 characters, removing the first one first would move the other
    // to 6.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        cursor.setPosition(int(*it));
        cursor.setPosition(int(*it + needle.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

// Writes the document as paragraphs, lists and quotes, opening and closing the containers as the
// blocks change. Text that is empty or only white space gives an empty string, not an empty
// paragraph.
QString LetterBodyEditor::bodyHtml() const
{
    if (!document_ || document_->toPlainText().trimmed().isEmpty())
        return {};
    QString html;
    QTextList *openList = nullptr;
    bool inQuote = false;
    const auto closeList = [&] {
        if (openList)
            html += isOrdered(openList) ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
        openList = nullptr;
    };
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        QTextList *list = block.textList();
        // An open list is closed before a quote opens or closes, so the tags stay properly nested.
        if (list != openList)
            closeList();
        // List items are never written as quoted. A quoted paragraph followed by two bullets
        // closes the quote first and then opens one list with two items.
        const bool quoted = !list && quoteLevel(block) > 0;
        if (quoted != inQuote) {
            html += quoted ? QStringLiteral("<blockquote>") : QStringLiteral("</blockquote>");
            inQuote = quoted;
        }
        if (list) {
            // Lists are told apart by object, so two separate lists that touch are written as two.
            if (list != openList) {
                html += isOrdered(list) ? QStringLiteral("<ol>") : QStringLiteral("<ul>");
                openList = list;
            }
            html += QStringLiteral("<li>") + inlineHtml(block) + QStringLiteral("</li>");
        } else {
            html += QStringLiteral("<p>") + inlineHtml(block) + QStringLiteral("</p>");
        }
    }
    // The last block may have left a list or a quote open.
    closeList();
    if (inQuote)
        html += QStringLiteral("</blockquote>");
    return sanitizeLetterHtml(html);
}

void LetterBodyEditor::loadHtml(const QString &html)
{
    if (!document_)
        return;
    loading_ = true;
    pendingFormat_.reset();
    if (html.isEmpty())
        document_->clear();
    else
        document_->setHtml(html);
    // Spacing and pictures follow the new content, since setHtml replaces the block formats and
    // the images they apply to.
    spaceLines();
    drawEmbeds();
    // Cleared before the signals go out, so a change made by a listener is reported as an edit.
    loading_ = false;
    selectionStart_ = selectionEnd_ = 0;
    Q_EMIT selectionChanged();
    Q_EMIT cursorRequested(0);
    bumpFormats();
}

void LetterBodyEditor::contentsChanged(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (loading_)
        return;
    // Only text added exactly at the remembered position takes the format: with bold pending at 5,
    // one typed character is selected from 5 to 6 and made bold. Changes elsewhere leave it
    // waiting.
    if (pendingFormat_ && added > 0 && position == pendingFormat_->first) {
        const QTextCharFormat format = pendingFormat_->second;
        // Taken out before the merge, which itself reports a change at this position and would
        // otherwise come back in here with the format still pending.
        pendingFormat_.reset();
        QTextCursor cursor(document_);
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    Q_EMIT edited();
}

// Lines stand 1.8 times the font apart; a new paragraph takes its block's spacing with it.
void LetterBodyEditor::spaceLines()
{
    QTextBlockFormat spacing;
    spacing.setLineHeight(180, QTextBlockFormat::ProportionalHeight);
    QTextCursor cursor(document_);
    cursor.select(QTextCursor::Document);
    // Merging sets the line height alone, so quote levels, margins and list membership stay.
    cursor.mergeBlockFormat(spacing);
}

void LetterBodyEditor::drawEmbeds()
{
    if (document_)
        InlineAttachmentEmbedBuilder::draw(*document_, embedHint_);
}

} // namespace vesk
