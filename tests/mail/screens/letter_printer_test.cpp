// The printed letter: its name, the header of every page, the content's texts in order, and
// the body's blocks, read back from the PDF with pdftotext.

#include "mail/screens/letter_printer.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vesk {
namespace {

// A failed read leaves this at its defaults, zero pages and no texts, so tests that call first()
// on pageTexts assert the page count beforehand.
struct PdfText
{
    int pages = 0;
    QStringList pageTexts;
};

// The pages of a PDF as pdftotext reads them (one text per page, layout order).
PdfText readPdf(const QByteArray &pdf)
{
    // The folder and the PDF in it are deleted when this goes out of scope, on the early returns
    // too.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("letter.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    // Closing flushes the buffered bytes; pdftotext is a separate process and would otherwise find
    // a file cut short.
    file.close();
    QProcess tool;
    // The final "-" sends the text to standard output, and -layout keeps text that shares a
    // printed line on one line, which needles such as "L-number: N-12" need.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait fails when the tool can't be started or runs past 30 seconds. A missing pdftotext
    // therefore shows up in the tests as a wrong page count.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    // Persian comes back in presentation forms between embedding marks: compare base letters.
    QString text =
        QString::fromUtf8(tool.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    text.remove(QChar(0x202B)).remove(QChar(0x202A)).remove(QChar(0x202C));
    PdfText read;
    read.pageTexts = text.split(QChar(0x0c));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one blank. Dropping it keeps the page count right.
    if (!read.pageTexts.isEmpty() && read.pageTexts.last().trimmed().isEmpty())
        read.pageTexts.removeLast();
    read.pages = int(read.pageTexts.size());
    return read;
}

// Base letter for most tests, returned by value so each can change its own copy. The order test
// depends on its exact texts, so a change here must be matched there.
LetterPrintInput englishLetter()
{
    LetterPrintInput input;
    input.rightToLeft = false;
    // Each label becomes its own key behind "L-", for example "L-title". Labels then can't be
    // confused with the letter's data, and no translation has to be loaded.
    for (const auto &[key, translationKey] : LetterPrinter::labelTranslationKeys())
        input.labels.insert(key, QStringLiteral("L-") + key);
    input.dateText = QStringLiteral("May 1, 2026");
    input.letter.id = QStringLiteral("77");
    // The angle brackets must come back as plain text, which shows that the subject is escaped on
    // its way into the HTML.
    input.letter.subject = QStringLiteral("Budget <review>");
    input.letter.number = QStringLiteral("N-12");
    input.letter.sender.displayName = QStringLiteral("Sara");
    LetterRecipient to;
    to.person.displayName = QStringLiteral("Ali");
    // The three recipients cover the three states in the paraf table: Ali is asked and has not
    // answered (L-pending), Bahar has a parafedAt (L-done, with a note), and Cyrus has neither,
    // which prints "-".
    to.needsParaf = true;
    LetterRecipient cc;
    cc.person.displayName = QStringLiteral("Bahar");
    cc.role = QStringLiteral("cc");
    cc.parafedAt = QDateTime::currentDateTime();
    cc.parafNote = QStringLiteral("approved");
    LetterRecipient plain;
    plain.person.displayName = QStringLiteral("Cyrus");
    input.letter.recipients = {to, cc, plain};
    // One body for several rules: nested bold and italic, escaped markup that must stay text, a
    // second ordered list that must start again at 1, a blank paragraph, and a script whose
    // content must not print.
    input.letter.body = QStringLiteral(
        "<p>First paragraph with <b><i>bold italic</i></b> words.</p><p>Second &lt;script&gt;"
        " paragraph.</p><ol><li>alpha</li><li>beta</li><li>gamma</li></ol><ol><li>again</li></ol>"
        "<ul><li>dot</li></ul><p>   </p><script>evil()</script>");
    input.letter.attachments = {{QStringLiteral("a"), QStringLiteral("report.xlsx"), {}, {}, 1}};
    return input;
}

// Every needle in the text, in this order.
bool inOrder(const QString &text, const QStringList &needles, QString *missing)
{
    qsizetype at = 0;
    for (const QString &needle : needles) {
        const qsizetype found = text.indexOf(needle, at);
        if (found < 0) {
            *missing = needle;
            return false;
        }
        // The search resumes after the match, so a repeated needle needs a second occurrence. The
        // later "Ali" has to be found in the paraf table, not in the recipients line.
        at = found + needle.size();
    }
    return true;
}

// The job name is the print dialog's document name, which it may offer as a file to print to:
// a number from the server cannot make it a path, climb out of a folder or hide its extension.
TEST(LetterPrinter, TheJobIsNamedByTheNumberElseTheId)
{
    const struct
    {
        const char *number;
        const char *id;
        const char *name;
    } cases[] = {
        {"", "42", "42.pdf"},
        {"N-12_b", "42", "N-12_b.pdf"},
        {"1405/12", "42", "1405-12.pdf"},
        {"۱۴۰۵/نامه/۱۲", "42", "۱۴۰۵-نامه-۱۲.pdf"},
        {"../../etc/passwd", "42", "etc-passwd.pdf"},
        {"C:\\Users\\x", "42", "C-Users-x.pdf"},
        {"report\u202Efdp.exe", "42", "report-fdp-exe.pdf"},
        {"/../", "42", "42.pdf"},
        {"..", "../7", "7.pdf"},
        {"", "", "letter.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        LetterRecord letter;
        letter.number = QString::fromUtf8(c.number);
        letter.id = QString::fromUtf8(c.id);
        EXPECT_EQ(LetterPrinter::jobName(letter), QString::fromUtf8(c.name));
    }
    LetterRecord longNumber;
    longNumber.number = QString(500, u'7');
    EXPECT_EQ(LetterPrinter::jobName(longNumber), QString(64, u'7') + QStringLiteral(".pdf"));
}

// Names, the number and file names come from other people: a right-to-left override in one
// neither turns the rest of its line around nor makes "invoice\u202Efdp.exe" read
// "invoiceexe.pdf"; it shows as a code, and a file name prints without it.
TEST(LetterPrinter, DirectionControlsInTheLettersTextsReorderNothing)
{
    LetterPrintInput input = englishLetter();
    input.letter.number = QStringLiteral("N\u202E-12");
    input.letter.sender.displayName = QStringLiteral("Sara\u202E");
    input.letter.recipients[0].person.displayName = QStringLiteral("Eve\u202E");
    input.letter.recipients[1].parafNote = QStringLiteral("\u202Edevorppa");
    input.letter.body = QStringLiteral("<p>body\u202Etext</p>");
    input.letter.attachments[0].name = QStringLiteral("invoice\u202Efdp.exe");
    LetterRecord earlier;
    earlier.id = QStringLiteral("78");
    earlier.sender.displayName = QStringLiteral("Old\u202Ewriter");
    earlier.body = QStringLiteral("<p>old\u202Ebody</p>");
    earlier.attachments = {{QStringLiteral("b"), QStringLiteral("scan\u202Egpj.exe"), {}, {}, 1}};
    input.correspondence = {earlier};

    const QString html = LetterPrinter::contentHtml(input);
    const QString isolatedEve = QStringLiteral("\u2068Eve[U+202E]\u2069");
    EXPECT_TRUE(html.contains(QStringLiteral("L-recipients: ") + isolatedEve +
                              QStringLiteral("، \u2068Bahar\u2069")));
    EXPECT_TRUE(html.contains(QStringLiteral("\u2068invoicefdp.exe\u2069")));
    EXPECT_TRUE(html.contains(QStringLiteral("\u2068scangpj.exe\u2069")));
    EXPECT_FALSE(html.contains(QChar(0x202E)));

    const PdfText pdf = readPdf(LetterPrinter::buildPdf(input));
    ASSERT_EQ(pdf.pages, 1);
    QString missing;
    EXPECT_TRUE(inOrder(pdf.pageTexts.first(),
                        {"L-number: N[U+202E]-12", "L-date: May 1, 2026", "L-sender: Sara[U+202E]",
                         "Eve[U+202E]", "body[U+202E]text", "invoicefdp.exe", "Old[U+202E]writer",
                         "old[U+202E]body", "scangpj.exe", "[U+202E]devorppa"},
                        &missing))
        << missing.toStdString() << "\n"
        << pdf.pageTexts.first().toStdString();
}

TEST(LetterPrinter, TheDocumentCarriesHeaderContentAndParafTable)
{
    const PdfText pdf = readPdf(LetterPrinter::buildPdf(englishLetter()));
    ASSERT_EQ(pdf.pages, 1);
    const QString text = pdf.pageTexts.first();
    QString missing;
    EXPECT_TRUE(inOrder(text,
                        {"L-title",
                         "L-number: N-12",
                         "L-date: May 1, 2026",
                         "Budget <review>",
                         "L-sender: Sara",
                         "L-recipients: Ali، Bahar (L-cc)، Cyrus",
                         "First paragraph with bold italic words.",
                         "Second <script> paragraph.",
                         "1. alpha",
                         "2. beta",
                         "3. gamma",
                         "1. again",
                         "• dot",
                         "L-attachments",
                         "report.xlsx",
                         "L-paraf",
                         "L-member",
                         "L-status",
                         "L-note",
                         "Ali",
                         "L-pending",
                         "Bahar",
                         "L-done",
                         "approved",
                         "Cyrus",
                         "-",
                         "1/1"},
                        &missing))
        << missing.toStdString() << "\n"
        << text.toStdString();
    // The real script element is dropped with its content, while the escaped "<script>" among the
    // needles above prints as text.
    EXPECT_FALSE(text.contains(QStringLiteral("evil()")));
    // The base letter has no correspondence, so its heading must be left out too.
    EXPECT_FALSE(text.contains(QStringLiteral("L-correspondence")));
}

// Italic comes from an italic face of the print family; the shipped faces have none, so an
// "i" prints upright in the base face and "b" inside it in the bold face, never slanted by the
// painter.
TEST(LetterPrinter, ItalicNeedsAnItalicFace)
{
    LetterPrintInput input = englishLetter();
    input.letter.body = QStringLiteral("<p><i>upright</i> <b><i>bold</i></b></p>");
    QString html = LetterPrinter::contentHtml(input);
    EXPECT_FALSE(html.contains(QStringLiteral("font-style:italic"))) << html.toStdString();
    // The closing quote straight after "bold" is part of the check: no further style may follow
    // the weight.
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold\">bold"))) << html.toStdString();
    input.italicFace = true;
    html = LetterPrinter::contentHtml(input);
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold;font-style:italic\">bold")))
        << html.toStdString();
}

// The print dialog's printer gets the same pages as the built document once it is set to one
// dot a point; at its own resolution it is refused rather than printed out of scale.
TEST(LetterPrinter, APrinterGetsTheSamePagesAtOneDotAPoint)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    {
        // The printer lives only in this block, so it is done with the file before the file is
        // read back below.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        EXPECT_THROW(LetterPrinter::paint(englishLetter(), printer), std::runtime_error);
        // A point is 1/72 inch. The resolution has to be set before paint, and the same printer is
        // usable after the refusal above.
        printer.setResolution(LetterPrinter::kPrintResolution);
        LetterPrinter::paint(englishLetter(), printer);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const PdfText printed = readPdf(file.readAll());
    const PdfText built = readPdf(LetterPrinter::buildPdf(englishLetter()));
    ASSERT_EQ(printed.pages, built.pages);
    // Both sides pass through readPdf, so this compares the extracted text page by page, not the
    // bytes of the two PDFs.
    EXPECT_EQ(printed.pageTexts, built.pageTexts);
}

TEST(LetterPrinter, MissingNumberAndDatePrintAsDashes)
{
    LetterPrintInput input = englishLetter();
    input.letter.number.clear();
    // The two dashes differ on purpose: the printer itself puts "-" for an empty number, while the
    // caller's date text, here a long dash, is printed as given.
    input.dateText = QStringLiteral("—");
    const PdfText pdf = readPdf(LetterPrinter::buildPdf(input));
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.pageTexts.first().contains(QStringLiteral("L-number: -")));
    EXPECT_TRUE(pdf.pageTexts.first().contains(QStringLiteral("L-date: —")));
}

TEST(LetterPrinter, LongCorrespondenceFlowsOverPagesWithTheHeaderOnEach)
{
    LetterPrintInput input = englishLetter();
    // Each body is 120 repeated words, about 720 characters or more, so it is longer than the
    // 700-character chunk tested further down, and twelve of them overflow one page.
    for (int i = 0; i < 12; ++i) {
        LetterRecord entry;
        entry.id = QString::number(100 + i);
        entry.sender.displayName = QStringLiteral("Writer %1").arg(i);
        entry.body =
            QStringLiteral("<p>%1</p>").arg(QStringLiteral("word%1 ").arg(i).repeated(120));
        input.correspondence.append(entry);
    }
    const PdfText pdf = readPdf(LetterPrinter::buildPdf(input));
    ASSERT_GT(pdf.pages, 1);
    // Pages count from 0 here but from 1 in the footer, so index 0 of three pages must show "1/3".
    for (int page = 0; page < pdf.pages; ++page) {
        const QString &text = pdf.pageTexts.at(page);
        EXPECT_TRUE(text.contains(QStringLiteral("L-title"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("L-number: N-12"))) << page;
        // (pdftotext closes up the footer's spaces.)
        EXPECT_TRUE(QString(text)
                        .remove(QLatin1Char(' '))
                        .contains(QStringLiteral("%1/%2").arg(page + 1).arg(pdf.pages)))
            << page;
    }
    // The pages are joined because an entry may fall on any of them. Finding the first and last
    // writers in order, then the paraf table, shows that the flow ran to its end.
    const QString all = pdf.pageTexts.join(QString());
    QString missing;
    EXPECT_TRUE(inOrder(
        all, {"L-correspondence", "Writer 0", "word0", "Writer 11", "word11", "L-paraf"}, &missing))
        << missing.toStdString();
}

TEST(LetterPrinter, PersianLettersPrintRightToLeft)
{
    LetterPrintInput input = englishLetter();
    input.rightToLeft = true;
    input.letter.subject = QStringLiteral("بودجه سال");
    input.letter.body = QStringLiteral("<p>متن نامه</p>");
    const PdfText pdf = readPdf(LetterPrinter::buildPdf(input));
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.pageTexts.first().contains(QStringLiteral("بودجه سال")));
    EXPECT_TRUE(pdf.pageTexts.first().contains(QStringLiteral("متن نامه")));
    // The extracted text doesn't prove the direction, so the HTML is checked for it directly.
    EXPECT_TRUE(LetterPrinter::contentHtml(input).contains(QStringLiteral("dir=\"rtl\"")));
}

TEST(LetterPrinter, CorrespondenceBodiesAreCutIntoChunks)
{
    const QStringList unbroken = LetterPrinter::paragraphsFromHtmlText(QString(1000, 'x'));
    // With no space to cut at, the text is split at exactly 700 characters, leaving 300.
    ASSERT_EQ(unbroken.size(), 2);
    EXPECT_EQ(unbroken.at(0).size(), 700);
    EXPECT_EQ(unbroken.at(1).size(), 300);

    // Cut at the last space before 700, the rest without its leading spaces.
    const QString words = QString(600, 'a') + QStringLiteral("   ") + QString(300, 'b');
    const QStringList cut = LetterPrinter::paragraphsFromHtmlText(words);
    ASSERT_EQ(cut.size(), 2);
    // The spaces sit at positions 600 to 602 and the cut falls at 602, the last one. The first
    // piece keeps two spaces, and the third is stripped from the front of the rest.
    EXPECT_EQ(cut.at(0), QString(600, 'a') + QStringLiteral("  "));
    EXPECT_EQ(cut.at(1), QString(300, 'b'));

    // A space before 350 is too early: cut at 700.
    const QString early = QString(100, 'a') + QLatin1Char(' ') + QString(800, 'b');
    // The only space is at position 100. Cutting there would leave a very short piece, so the full
    // 700 is taken.
    EXPECT_EQ(LetterPrinter::paragraphsFromHtmlText(early).first().size(), 700);

    // Both the br and the closing p become line breaks within one piece; a line break alone
    // doesn't start a new chunk.
    EXPECT_EQ(LetterPrinter::paragraphsFromHtmlText(QStringLiteral("a<br>b</p>c")),
              QStringList{QStringLiteral("a\nb\nc")});
    // Empty input gives an empty list, not a list holding one empty string.
    EXPECT_TRUE(LetterPrinter::paragraphsFromHtmlText(QString()).isEmpty());
}

TEST(LetterPrinter, EmptyParagraphsAndMarkupInTextPrintNothingExtra)
{
    LetterPrintInput input = englishLetter();
    input.letter.body = QStringLiteral("<p> </p><p><b></b></p><p><s><u>under</u></s></p>");
    const QString html = LetterPrinter::contentHtml(input);
    // One paragraph for the body; the struck text underlined only.
    EXPECT_TRUE(html.contains(QStringLiteral("text-decoration:underline\">under")));
    // The inner u replaces the decoration of the outer s; the two are not combined.
    EXPECT_FALSE(html.contains(QStringLiteral("line-through")));
    EXPECT_TRUE(html.contains(QStringLiteral("Budget &lt;review&gt;")));
}

// A body nested 50,000 deep, as the letter and as earlier correspondence, prints its text.
TEST(LetterPrinter, DeeplyNestedBodiesPrintTheirText)
{
    LetterPrintInput input = englishLetter();
    // Two tags repeated 25,000 times make 50,000 open levels, none of them closed. Code that
    // called itself once per level could run out of stack here.
    input.letter.body = QStringLiteral("<div><b>").repeated(25000) + QStringLiteral("deep body");
    LetterRecord earlier = input.letter;
    // The copy brings along the letter's sender and other fields, so it gets its own id and, next,
    // its own body.
    earlier.id = QStringLiteral("78");
    earlier.body = QStringLiteral("<blockquote>").repeated(50000) + QStringLiteral("deep reply");
    input.correspondence = {earlier};
    const PdfText pdf = readPdf(LetterPrinter::buildPdf(input));
    ASSERT_GE(pdf.pages, 1);
    // A line break between pages keeps the last word of one from running into the first of the
    // next.
    const QString all = pdf.pageTexts.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("deep body")));
    EXPECT_TRUE(all.contains(QStringLiteral("deep reply")));
}

} // namespace
} // namespace vesk
