/*
 * Turns a letter record into a paged A4 document, drawn on any paged device or returned as PDF
 * bytes. The letter's fields, its sanitized body, the correspondence and the table of recipients
 * first become one HTML string, which a QTextDocument then lays out. Painting registers the fonts
 * before that string is built, because whether an italic face exists decides how italic text is
 * marked up. The same header and a page counter are drawn around a page-high slice of the laid-out
 * text. Loaded fonts are shared by all prints behind a mutex, and a failure while loading or
 * painting is thrown as std::runtime_error.
 */
#include "letter_printer.h"

#include "core/locale/bidi_text.h"
#include "mail/data/letter_html.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <stdexcept>

namespace vesk {

namespace {

// Margin on all four sides, in points (1/72 inch), which comes to about 15 mm.
constexpr double kMarginPoints = 42.52;
// Longest piece, in UTF-16 units, that a correspondence text is cut into; each piece becomes a
// paragraph of its own.
constexpr int kChunk = 700;

// Text from the letter or the labels has to pass through here exactly once on its way into markup:
// left out, a "<" in a subject would start a tag; done twice, "&" would print as "&amp;".
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// A file name as it is stored: without direction controls, which could make "gpj.exe" read
// "exe.jpg", and isolated from the names around it.
QString shownFileName(const QString &name)
{
    return isolatedText(withoutBidiControls(name));
}

// The key is one of the short names that come first in the pairs of labelTranslationKeys(); a key
// the input does not carry gives an empty text, so the line prints without its caption.
QString label(const LetterPrintInput &input, const char *key)
{
    return input.labels.value(QString::fromLatin1(key));
}

// The formatting in force at one point of the body's tree. It is passed by value, so what a tag
// switches on ends with that tag's children and does not leak to its siblings.
struct SpanStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // An italic face of the print family exists. Without one, italic text is set upright in
    // the base face (bold italic in the bold face) rather than slanted by the painter.
    bool italicFace = false;
};

// Flattens a node to inline markup: tags only change the style handed down, and each text node
// writes its whole style into one span. With an italic face, "<b>a<i>b</i></b>" gives a bold span
// for "a" and a bold italic one for "b". Elements not named here, such as a link, leave just their
// text.
QString spans(const HtmlNode &node, SpanStyle style)
{
    if (node.kind == HtmlNode::Kind::text) {
        QStringList css;
        if (style.bold)
            css << QStringLiteral("font-weight:bold");
        if (style.italic && style.italicFace)
            css << QStringLiteral("font-style:italic");
        // One text-decoration is written per span, so text that is both underlined and struck
        // through prints underlined.
        if (style.underline)
            css << QStringLiteral("text-decoration:underline");
        else if (style.strike)
            css << QStringLiteral("text-decoration:line-through");
        // The body's direction controls show as codes, as in the letter view.
        const QString text = esc(visibleBidiControls(node.text));
        // Unstyled text goes out without a span, which keeps the markup of a plain letter small.
        if (css.isEmpty())
            return text;
        return QStringLiteral("<span style=\"%1\">%2</span>").arg(css.join(u';'), text);
    }
    if (node.kind == HtmlNode::Kind::comment)
        return {};
    if (node.kind == HtmlNode::Kind::element && node.name == QLatin1String("br"))
        return QStringLiteral("<br>");
    // Flags are only ever added on the way down: a tag inside "<b>" cannot turn bold off again.
    if (node.kind == HtmlNode::Kind::element) {
        const QString &tag = node.name;
        style.bold = style.bold || tag == QLatin1String("b") || tag == QLatin1String("strong");
        style.italic = style.italic || tag == QLatin1String("i") || tag == QLatin1String("em");
        style.underline = style.underline || tag == QLatin1String("u");
        style.strike = style.strike || tag == QLatin1String("s");
    }
    QString out;
    for (const auto &child : node.children)
        out += spans(*child, style);
    return out;
}

// Expects markup that is already escaped in "inner". "extraStyle" is appended to the style
// attribute as it stands, so it holds plain CSS declarations.
QString paragraph(const QString &inner, int spaceBelow, const LetterPrintInput &input,
                  const QString &extraStyle = {})
{
    // The letter's text goes in with the last arg() call, together with the style: a "%1" or "%2"
    // typed by the sender is then left as text, while an earlier insertion would let a later arg()
    // replace it.
    return QStringLiteral("<p dir=\"%1\" style=\"margin-top:0; margin-bottom:%2px;%3\">%4</p>")
        .arg(input.rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"))
        .arg(spaceBelow)
        .arg(extraStyle, inner);
}

// Where each block starts: no formatting, only the knowledge of whether italics can be set.
SpanStyle startStyle(const LetterPrintInput &input)
{
    SpanStyle style;
    style.italicFace = input.italicFace;
    return style;
}

// Cuts the body's tree into paragraphs. A list gives one paragraph per item, a node with block
// children is descended into, and anything else becomes a single paragraph through spans(). So
// "<div>Hello<p>Bye</p></div>" prints as two paragraphs, "Hello" and "Bye".
QString blocks(const HtmlNode &node, const LetterPrintInput &input)
{
    const bool element = node.kind == HtmlNode::Kind::element;
    if (element && (node.name == QLatin1String("ul") || node.name == QLatin1String("ol"))) {
        QString out;
        int position = 0;
        // Text between the items, usually just white space from the markup, is skipped before the
        // count goes up, so the second item is "2. " whatever stands between the tags.
        for (const auto &child : node.children) {
            if (child->kind != HtmlNode::Kind::element)
                continue;
            ++position;
            const QString prefix = node.name == QLatin1String("ul")
                                       ? QStringLiteral("• ")
                                       : QString::number(position) + QStringLiteral(". ");
            out += paragraph(esc(prefix) + spans(*child, startStyle(input)), 6, input);
        }
        return out;
    }
    // The elements that force a split. Only direct children are checked against this list; deeper
    // ones are found when the recursion reaches their parent.
    static const QStringList containers{QStringLiteral("p"), QStringLiteral("div"),
                                        QStringLiteral("ul"), QStringLiteral("ol"),
                                        QStringLiteral("blockquote")};
    bool holdsBlocks = false;
    if (element || node.kind == HtmlNode::Kind::fragment)
        for (const auto &child : node.children)
            holdsBlocks = holdsBlocks || (child->kind == HtmlNode::Kind::element &&
                                          containers.contains(child->name));
    if (holdsBlocks) {
        QString out;
        for (const auto &child : node.children)
            out += blocks(*child, input);
        return out;
    }
    // A node without visible text, such as "<p><br></p>", prints nothing, so blank paragraphs in
    // the body add no space on paper.
    if (node.kind == HtmlNode::Kind::comment || node.textContent().trimmed().isEmpty())
        return {};
    return paragraph(spans(node, startStyle(input)), 10, input);
}

// A vertical gap set as a paragraph of its own. The non-breaking space gives it a line to carry
// the height, since ordinary white space would collapse.
QString spacer(int height)
{
    return QStringLiteral("<p style=\"margin:0; font-size:1px; line-height:%1px;\">&nbsp;</p>")
        .arg(height);
}

// Tries the files in order and returns the family of the first one that exists, registers and
// names a family; later files are then not touched. Empty when none of them works.
QString loadFamily(const QString &folder, const QStringList &files)
{
    for (const QString &file : files) {
        const QString path = QDir(folder).filePath(file);
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.first();
    }
    return {};
}

// An empty folder means the fonts installed beside the executable, in data/fonts.
QString fontsFolderOrDefault(const QString &fontsFolder)
{
    return !fontsFolder.isEmpty() ? fontsFolder
                                  : QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("data/fonts"));
}

struct PrintFaces
{
    QString family;
    bool italicFace = false;
};

// The print faces of a fonts folder, registered with the font database at the first print
// and reused after: each registration would add the files to the database again.
PrintFaces printFaces(const QString &folder)
{
    // The lock is held through the loading as well, so two prints starting together cannot both
    // register the same files.
    static QMutex mutex;
    static QHash<QString, PrintFaces> loaded;
    const QMutexLocker lock(&mutex);
    if (const auto found = loaded.constFind(folder); found != loaded.cend())
        return *found;
    // The print faces when they ship; otherwise the bundled face that stands in for them.
    PrintFaces faces;
    faces.family = loadFamily(folder, {QStringLiteral("IRANYekanX/IRANYekanXPrint-Regular.ttf"),
                                       QStringLiteral("Vazirmatn-Regular.ttf")});
    // Thrown before anything is stored, so a failed load is not remembered and the next print
    // tries again.
    if (faces.family.isEmpty())
        throw std::runtime_error("the print fonts could not be loaded");
    // Called only to register the bold file; its family name is not needed, and a missing bold
    // file does not stop the print.
    loadFamily(folder, {QStringLiteral("IRANYekanX/IRANYekanXPrint-Bold.ttf"),
                        QStringLiteral("Vazirmatn-Bold.ttf")});
    // Asks the database instead of the file list, so an italic style counts wherever the family
    // got it from.
    const QStringList styles = QFontDatabase::styles(faces.family);
    faces.italicFace = std::any_of(styles.cbegin(), styles.cend(), [&](const QString &style) {
        return QFontDatabase::italic(faces.family, style);
    });
    loaded.insert(folder, faces);
    return faces;
}

// The job name becomes the print dialog's document name, from which it may offer a file to
// print to: only ASCII letters, digits, "_" and "-" and Arabic-script letters and digits are
// kept, each run of anything else (a path separator, a dot, a direction control) becomes one
// "-", and the name is cut to 64 characters.
QString safeJobName(const QString &text)
{
    constexpr qsizetype kMaxJobName = 64;
    QString name;
    for (const QChar c : text) {
        if (name.size() >= kMaxJobName)
            break;
        const bool ascii = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        const bool arabic = c.script() == QChar::Script_Arabic && (c.isLetter() || c.isDigit());
        // A dash is added only after a kept character that is not itself a dash: "/A/../7" becomes
        // "A-7", with nothing in front.
        if (ascii || arabic)
            name += c;
        else if (!name.isEmpty() && !name.endsWith(u'-'))
            name += u'-';
    }
    // Removes the dash left by trailing separators or by the cut at the limit. Text without a
    // single kept character ends up empty, which jobName() relies on to choose its next candidate.
    while (name.endsWith(u'-'))
        name.chop(1);
    return name;
}

} // namespace

// Pairs of the short key label() looks up and the translation key that supplies its text. A new
// caption on paper needs an entry here as well as its label() call.
const QList<QPair<QString, QString>> &LetterPrinter::labelTranslationKeys()
{
    static const QList<QPair<QString, QString>> keys{
        {QStringLiteral("title"), QStringLiteral("mail.print_title")},
        {QStringLiteral("number"), QStringLiteral("mail.print_number")},
        {QStringLiteral("date"), QStringLiteral("mail.print_date")},
        {QStringLiteral("sender"), QStringLiteral("mail.print_sender")},
        {QStringLiteral("recipients"), QStringLiteral("mail.print_recipients")},
        {QStringLiteral("cc"), QStringLiteral("mail.print_cc")},
        {QStringLiteral("attachments"), QStringLiteral("mail.print_attachments")},
        {QStringLiteral("paraf"), QStringLiteral("mail.print_paraf")},
        {QStringLiteral("member"), QStringLiteral("mail.print_member")},
        {QStringLiteral("status"), QStringLiteral("mail.print_status")},
        {QStringLiteral("note"), QStringLiteral("mail.print_note")},
        {QStringLiteral("done"), QStringLiteral("mail.print_done")},
        {QStringLiteral("pending"), QStringLiteral("mail.print_pending")},
        {QStringLiteral("correspondence"), QStringLiteral("mail.correspondence")}};
    return keys;
}

// Uses the letter's number, then its id, then "letter", taking the first that still has characters
// after cleaning. A number of "///" therefore falls through to the id. The extension comes on top
// of the 64 characters.
QString LetterPrinter::jobName(const LetterRecord &letter)
{
    QString name = safeJobName(letter.number);
    if (name.isEmpty())
        name = safeJobName(letter.id);
    if (name.isEmpty())
        name = QStringLiteral("letter");
    return name + QStringLiteral(".pdf");
}

// Reduces an HTML body to plain text in pieces of at most kChunk units. With spaces at 690 and
// 1385, a text of 1500 units gives pieces of 690, 694 and 114; the space at each cut is dropped.
QStringList LetterPrinter::paragraphsFromHtmlText(const QString &html)
{
    static const QRegularExpression breaks(QStringLiteral("</(p|div)>|<br\\s*/?>"));
    QString cleaned = sanitizeLetterHtml(html);
    // Has to happen before the parse: textContent() keeps no tags, so without these line feeds the
    // end of one paragraph would run into the start of the next.
    cleaned.replace(breaks, QStringLiteral("\n"));
    QString rest = parseLetterHtml(cleaned)->textContent();
    QStringList chunks;
    while (rest.size() > kChunk) {
        // Cuts at the last space that keeps the piece within the limit. If that space lies in the
        // first half, or there is none (-1), the cut is made at the limit itself, so each round
        // removes at least 350 units and the loop ends.
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), kChunk);
        if (cut < kChunk / 2)
            cut = kChunk;
        chunks.append(rest.left(cut));
        rest = rest.mid(cut);
        qsizetype lead = 0;
        while (lead < rest.size() && rest.at(lead).isSpace())
            ++lead;
        rest = rest.mid(lead);
    }
    if (!rest.isEmpty())
        chunks.append(rest);
    return chunks;
}

// Builds the running text without the page header, which paint() draws separately. Names and
// subjects are isolated first and escaped after, so that a right-to-left name cannot reorder the
// caption or punctuation beside it.
QString LetterPrinter::contentHtml(const LetterPrintInput &input)
{
    const LetterRecord &letter = input.letter;
    const QString align = input.rightToLeft ? QStringLiteral("right") : QStringLiteral("left");
    QString html = QStringLiteral("<html><body dir=\"%1\">")
                       .arg(input.rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    html += paragraph(esc(isolatedText(letter.subject)), 12, input,
                      QStringLiteral(" font-size:15pt; font-weight:bold;"));
    html += paragraph(esc(label(input, "sender") + QStringLiteral(": ") +
                          isolatedText(letter.sender.displayName)),
                      6, input);
    QStringList recipients;
    for (const LetterRecipient &recipient : letter.recipients)
        recipients << isolatedText(recipient.person.displayName) +
                          (recipient.role == QLatin1String("cc")
                               ? QStringLiteral(" (") + label(input, "cc") + QStringLiteral(")")
                               : QString());
    html += paragraph(esc(label(input, "recipients") + QStringLiteral(": ") +
                          recipients.join(QStringLiteral("، "))),
                      18, input);
    // The letter's own body keeps its lists and emphasis; the correspondence below is reduced to
    // plain text.
    html += blocks(*parseLetterHtml(sanitizeLetterHtml(letter.body)), input);

    if (!letter.attachments.isEmpty()) {
        html += QStringLiteral("<hr>");
        html += paragraph(esc(label(input, "attachments")), 4, input);
        for (const LetterAttachment &attachment : letter.attachments)
            html += paragraph(esc(shownFileName(attachment.name)), 2, input,
                              QStringLiteral(" font-size:10pt;"));
    }
    if (!input.correspondence.isEmpty()) {
        html += spacer(18);
        html += paragraph(esc(label(input, "correspondence")), 0, input,
                          QStringLiteral(" font-weight:bold;"));
        // Each entry prints its sender, its text and its file names. In the text, line feeds
        // become "<br>" only after escaping, or the tag itself would be escaped and printed.
        for (const LetterRecord &entry : input.correspondence) {
            html += spacer(12);
            html += paragraph(esc(isolatedText(entry.sender.displayName)), 6, input,
                              QStringLiteral(" font-weight:bold;"));
            // A chunk's line breaks stay breaks on paper.
            for (const QString &chunk : paragraphsFromHtmlText(entry.body))
                html += paragraph(esc(visibleBidiControls(chunk))
                                      .replace(QLatin1Char('\n'), QStringLiteral("<br>")),
                                  6, input);
            for (const LetterAttachment &attachment : entry.attachments)
                html += paragraph(esc(shownFileName(attachment.name)), 2, input,
                                  QStringLiteral(" font-size:10pt;"));
        }
    }
    if (!letter.recipients.isEmpty()) {
        html += spacer(18);
        html += paragraph(esc(label(input, "paraf")), 8, input);
        html += QStringLiteral("<table dir=\"%1\" width=\"100%\" border=\"1\" cellspacing=\"0\" "
                               "cellpadding=\"5\" style=\"border-collapse:collapse; "
                               "border-color:#000; font-size:10pt;\">")
                    .arg(input.rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
        html += QStringLiteral("<tr><th align=\"center\">%1</th><th align=\"center\">%2</th>"
                               "<th align=\"center\">%3</th></tr>")
                    .arg(esc(label(input, "member")), esc(label(input, "status")),
                         esc(label(input, "note")));
        // One row per recipient. A recorded paraf wins over the request for one, so a recipient
        // with both shows as done; "-" stands for a recipient with neither.
        for (const LetterRecipient &recipient : letter.recipients) {
            const QString status = recipient.parafedAt    ? label(input, "done")
                                   : recipient.needsParaf ? label(input, "pending")
                                                          : QStringLiteral("-");
            // Filled by a single arg() call, so percent signs in a name or note are not taken for
            // placeholders.
            html += QStringLiteral("<tr><td align=\"%1\" valign=\"middle\">%2</td>"
                                   "<td align=\"%1\" valign=\"middle\">%3</td>"
                                   "<td align=\"%1\" valign=\"middle\">%4</td></tr>")
                        .arg(align, esc(isolatedText(recipient.person.displayName)), esc(status),
                             esc(isolatedText(recipient.parafNote)));
        }
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("</body></html>");
    return html;
}

// Runs the same paint() as a print on paper, with the output collected in memory; its exceptions
// pass through to the caller.
QByteArray LetterPrinter::buildPdf(const LetterPrintInput &input, const QString &fontsFolder)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The buffer is declared before the writer and so outlives it, as the writer keeps writing to
    // it.
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Vesk"));
    writer.setTitle(jobName(input.letter));
    // Must be set before paint(), which refuses a device with any other resolution.
    writer.setResolution(kPrintResolution);
    paint(input, writer, fontsFolder);
    return bytes;
}

// Sets the page layout on the device itself but only checks the resolution, which the caller has
// to set. Throws on failure, possibly after some pages have already been sent.
void LetterPrinter::paint(const LetterPrintInput &given, QPagedPaintDevice &device,
                          const QString &fontsFolder)
{
    const PrintFaces faces = printFaces(fontsFolderOrDefault(fontsFolder));
    const QString &family = faces.family;
    // A copy, because the caller's input is const and the italic flag is known only once the fonts
    // are loaded.
    LetterPrintInput input = given;
    input.italicFace = faces.italicFace;

    device.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints), QPageLayout::Point));
    // The area inside the margins. The painter's origin is its top left corner, so the positions
    // below start at 0.
    const QRectF page = device.pageLayout().paintRectPixels(kPrintResolution);
    const double width = page.width();

    QFont base(family);
    base.setPointSizeF(11);
    const Qt::LayoutDirection direction = input.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(input.rightToLeft ? Qt::AlignRight : Qt::AlignLeft);

    // The header of every page.
    QTextDocument header;
    header.setDefaultFont(base);
    header.setDefaultTextOption(option);
    header.setDocumentMargin(0);
    header.setTextWidth(width);
    const QString dir = input.rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
    header.setHtml(
        QStringLiteral("<html><body dir=\"%1\"><p dir=\"%1\" style=\"margin:0 0 8px 0; "
                       "font-size:18pt; font-weight:bold;\">%2</p><p dir=\"%1\" style=\"margin:0; "
                       "font-size:10pt;\">%3</p><hr></body></html>")
            .arg(dir, esc(label(input, "title")),
                 esc(label(input, "number") + QStringLiteral(": ") +
                     (input.letter.number.isEmpty() ? QStringLiteral("-")
                                                    : isolatedText(input.letter.number)) +
                     QStringLiteral("\u00A0\u00A0\u00A0\u00A0\u00A0") + label(input, "date") +
                     QStringLiteral(": ") + input.dateText)));
    // Measured from the laid-out header, so a long number that wraps takes its height from the
    // body instead of overlapping it.
    const double headerHeight = header.size().height() + 8;
    const double footerHeight = 20;

    QTextDocument content;
    content.setDefaultFont(base);
    content.setDefaultTextOption(option);
    content.setDocumentMargin(0);
    content.setHtml(contentHtml(input));
    const double bodyHeight = page.height() - headerHeight - footerHeight;
    // A page height equal to the free space makes the layout break lines and paragraphs at the
    // very positions where the slices below are cut.
    content.setPageSize(QSizeF(width, bodyHeight));
    // An empty layout still gives one page with header and footer.
    const int pages = std::max(1, content.pageCount());

    // Laid out in points: text sizes and positions alike come out right only at one dot a
    // point (a printer is set so before it is handed over).
    if (device.logicalDpiX() != kPrintResolution || device.logicalDpiY() != kPrintResolution)
        throw std::runtime_error("the device does not print at one dot a point");
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("the document could not be started");
    QFont footerFont(family);
    footerFont.setPointSizeF(9);
    for (int index = 0; index < pages; ++index) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on.
        if (index > 0 && !device.newPage())
            throw std::runtime_error("the document could not take another page");
        header.drawContents(&painter);
        painter.save();
        // Moves slice number "index" up to just below the header. With a body height of 680 and a
        // header of 57, the second page shifts by 57 - 680 = -623, which puts the text at 680 down
        // at 57.
        painter.translate(0, headerHeight - index * bodyHeight);
        const QRectF clip(0, index * bodyHeight, width, bodyHeight);
        // Set after the shift, so it is in the document's coordinates; it keeps neighbouring
        // slices out of the header and footer.
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        content.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip, without which the footer and the next header would be
        // moved or cut away. It also brings back the earlier font, so the footer font is set after
        // it.
        painter.restore();
        painter.setFont(footerFont);
        painter.drawText(
            QRectF(0, page.height() - footerHeight, width, footerHeight), Qt::AlignCenter,
            QString::number(index + 1) + QStringLiteral(" / ") + QString::number(pages));
    }
    // Ended explicitly so that a failure to finish the output is reported; the destructor would
    // end it silently.
    if (!painter.end())
        throw std::runtime_error("the document could not be finished");
}

} // namespace vesk
