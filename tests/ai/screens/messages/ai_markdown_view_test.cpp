// A rendered answer: its rows (code blocks, the text between them) as a streaming answer grows,
// the blocks the writer puts into a text document, what a selection of them copies, and where
// the inline code pills, quote boxes and rules are drawn.

#include "ai/screens/messages/ai_markdown_model.h"
#include "ai/screens/messages/ai_markdown_text_writer.h"
#include "ai/screens/messages/ai_message_looks.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList rowKinds(const AiMarkdownModel &model)
{
    QStringList out;
    for (const AiMarkdownModel::Row &row : model.rows())
        out << (row.isCode ? QStringLiteral("code")
                           : QStringLiteral("text%1").arg(row.pieces.size()));
    return out;
}

TEST(AiMarkdownModel, RowsFollowAStreamingAnswer)
{
    AiMarkdownModel model;
    model.setThrottleMs(0);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &AiMarkdownModel::dataChanged);
    QSignalSpy inserted(&model, &AiMarkdownModel::rowsInserted);

    model.setText(QStringLiteral("# Plan\nFirst"));
    EXPECT_EQ(rowKinds(model), QStringList{"text2"});

    // An open fence is text until it closes: its lines join the paragraph.
    model.setText(QStringLiteral("# Plan\nFirst\n```py\nprint(1)"));
    EXPECT_EQ(rowKinds(model), QStringList{"text2"});

    changed.clear();
    inserted.clear();
    model.setText(QStringLiteral("# Plan\nFirst\n```py\nprint(1)\n```\nAfter"));
    EXPECT_EQ(rowKinds(model), (QStringList{"text2", "code", "text1"}));
    EXPECT_EQ(model.data(model.index(1), AiMarkdownModel::LanguageRole), QStringLiteral("py"));
    EXPECT_EQ(model.data(model.index(1), AiMarkdownModel::CodeRole), QStringLiteral("print(1)\n"));
    EXPECT_EQ(changed.size(), 1); // the first row lost its fence lines
    EXPECT_EQ(inserted.size(), 1);

    // More words touch the last row only.
    changed.clear();
    inserted.clear();
    model.setText(QStringLiteral("# Plan\nFirst\n```py\nprint(1)\n```\nAfter that"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 2);
    EXPECT_TRUE(inserted.isEmpty());

    model.setText(QString());
    EXPECT_EQ(model.rowCount(), 0);
}

// A streamed answer is read again only after its last closed fence; whatever the cuts between
// deltas, and when the text is replaced rather than grown, the rows are those of the whole text.
TEST(AiMarkdownModel, GrowingAnswersKeepTheRowsBeforeTheirLastFence)
{
    const QString answer = QStringLiteral(
        "# Plan\nFirst\n```py\nprint(1)\n```\nBetween **bold**\n\n- a\n- b\n```\nx = 2\n```\n"
        "```sh\nls\n```\nمتن پایانی\n```js\nopen");
    for (const int step : {1, 3, 7, 40}) {
        SCOPED_TRACE(step);
        AiMarkdownModel model;
        model.setThrottleMs(0);
        for (qsizetype end = step; end < answer.size() + step; end += step) {
            const QString text = answer.left(end);
            model.setText(text);
            ASSERT_EQ(model.rows(), AiMarkdownModel::rowsOf(text)) << end;
        }
        // Replaced, not grown: read from the start.
        const QString other = QStringLiteral("```py\nprint(2)\n```\nother");
        model.setText(other);
        EXPECT_EQ(model.rows(), AiMarkdownModel::rowsOf(other));
        model.setText(answer);
        EXPECT_EQ(model.rows(), AiMarkdownModel::rowsOf(answer));
    }
}

// A fence that streams megabytes of code: once the open block's readable beginning is in, more
// code changes no row and no shape, and the rows stay those of the whole text; the fence that
// closes turns the lot into a code row with the text after it.
TEST(AiMarkdownModel, AnOpenFenceOfMegabytesStopsChangingItsRows)
{
    const QString line = QStringLiteral("int value = 1; // a generated line of code\n");
    const QString intro = QString::fromUtf8("کد:\n\n```cpp\n");
    QString code;
    while (code.size() < 3 * kMarkdownChunkReadChars)
        code += line;
    AiMarkdownModel model;
    model.setThrottleMs(0);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &AiMarkdownModel::dataChanged);
    QSignalSpy shape(&model, &AiMarkdownModel::shapeChanged);
    constexpr qsizetype kStep = 16 * 1024;
    QString text = intro;
    bool quiet = false;
    for (qsizetype at = 0; at < code.size(); at += kStep) {
        text += code.mid(at, kStep);
        changed.clear();
        shape.clear();
        model.setText(text);
        if (quiet) {
            EXPECT_TRUE(changed.isEmpty()) << text.size();
            EXPECT_TRUE(shape.isEmpty()) << text.size();
        }
        // Checked now and then: the whole text laid out again costs what is avoided here.
        if (at % (8 * kStep) == 0 || quiet) {
            ASSERT_EQ(model.rows(), AiMarkdownModel::rowsOf(text)) << text.size();
        }
        quiet = text.size() > kMarkdownChunkReadChars + intro.size() + kStep;
    }
    // Persian first: the answer reads right to left however much left-to-right code follows.
    EXPECT_TRUE(model.rightToLeft());
    EXPECT_TRUE(model.hasFence());
    text += QStringLiteral("```\n\nAfter the code.");
    model.setText(text);
    EXPECT_EQ(rowKinds(model), (QStringList{"text1", "code", "text1"}));
    EXPECT_EQ(model.rows(), AiMarkdownModel::rowsOf(text));
    EXPECT_EQ(model.data(model.index(1), AiMarkdownModel::CodeRole).toString().size(), code.size());
    model.setText(text + QStringLiteral(" More"));
    EXPECT_EQ(model.rows(), AiMarkdownModel::rowsOf(text + QStringLiteral(" More")));
}

TEST(AiMarkdownModel, ChangesFasterThanAFrameAreTakenTogether)
{
    AiMarkdownModel model;
    model.setThrottleMs(1000);
    QSignalSpy laidOut(&model, &AiMarkdownModel::laidOut);
    model.setText(QStringLiteral("a"));
    model.setText(QStringLiteral("a b"));
    model.setText(QStringLiteral("a b c"));
    EXPECT_EQ(laidOut.size(), 1);
    EXPECT_EQ(model.rows().at(0).pieces.at(0).content.plainText(), QStringLiteral("a"));
    model.flush();
    EXPECT_EQ(laidOut.size(), 2);
    EXPECT_EQ(model.rows().at(0).pieces.at(0).content.plainText(), QStringLiteral("a b c"));
}

class AiMarkdownWriterTest : public ::testing::Test
{
protected:
    void write(const QString &text)
    {
        const QList<AiMarkdownModel::Row> rows = AiMarkdownModel::rowsOf(text);
        writer.setPieceList(rows.isEmpty() ? QList<AiMarkdownPiece>() : rows.first().pieces);
    }
    QStringList blockTexts() const
    {
        QStringList out;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }

    QTextDocument document;
    AiMarkdownTextWriter writer;

    void SetUp() override
    {
        // As a TextEdit lays out its document: no margin around it.
        document.setDocumentMargin(0);
        document.setTextWidth(400);
        writer.writeInto(&document);
    }
};

TEST_F(AiMarkdownWriterTest, OneBlockPerPieceInItsDirection)
{
    write(q("## Title\nEnglish line\nخط فارسی\n- item `x/y`\n---\n> quoted"));
    const QString sep2 = QStringLiteral("\u2063\u2063");
    const QStringList texts = blockTexts();
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts.at(0), QStringLiteral("Title") + sep2);
    EXPECT_EQ(texts.at(2), q("خط فارسی") + sep2);
    EXPECT_EQ(texts.at(4), QString()); // the rule
    EXPECT_EQ(texts.at(5), QStringLiteral("quoted"));

    const QTextBlock persian = document.findBlockByNumber(2);
    EXPECT_EQ(persian.blockFormat().layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(persian.blockFormat().alignment() & Qt::AlignRight);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().layoutDirection(), Qt::LeftToRight);
    // A bullet item is indented on its start side.
    EXPECT_DOUBLE_EQ(document.findBlockByNumber(3).blockFormat().leftMargin(), 18);

    // A selection over everything copies the breaks the separators stand for.
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    EXPECT_EQ(AiMessageLooks::selectionText(all.selectedText()),
              q("Title\n\nEnglish line\n\nخط فارسی\n\n•  item x/y\n\nquoted"));
}

TEST_F(AiMarkdownWriterTest, AStreamingAnswerRewritesOnlyItsTail)
{
    write(QStringLiteral("First paragraph\n\n## Next"));
    const QTextBlock first = document.firstBlock();
    const int firstRevision = first.revision();
    write(QStringLiteral("First paragraph\n\n## Next heading\nand more"));
    EXPECT_EQ(blockTexts(),
              (QStringList{"First paragraph\u2063\u2063", "Next heading\u2063\u2063", "and more"}));
    EXPECT_EQ(document.firstBlock().revision(), firstRevision);
    write(QStringLiteral("Short"));
    EXPECT_EQ(blockTexts(), QStringList{"Short"});
}

// A row that loses its last pieces (a fence closes and takes its lines into a code row) keeps
// no empty block behind: the document holds exactly the blocks of a fresh write.
TEST_F(AiMarkdownWriterTest, ARowThatShrinksKeepsNoEmptyBlock)
{
    struct Case
    {
        const char *name;
        QString before;
        QString after;
    };
    const QList<Case> cases{
        {"a fence closes after a rule", QStringLiteral("intro\n\n---\n```py\ncode"),
         QStringLiteral("intro\n\n---\n```py\ncode\n```")},
        {"two pieces go after a rule", QStringLiteral("a\n\n---\n\nb\n\nc"),
         QStringLiteral("a\n\n---")},
        {"a rule and its text go", QStringLiteral("a\n\n---\n\nb"), QStringLiteral("a")},
        {"everything goes", QStringLiteral("a\n\nb"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.before);
        write(c.after);
        const QStringList written = blockTexts();
        const qreal lastMargin = document.lastBlock().blockFormat().bottomMargin();

        QTextDocument fresh;
        fresh.setDocumentMargin(0);
        AiMarkdownTextWriter freshWriter;
        freshWriter.writeInto(&fresh);
        const QList<AiMarkdownModel::Row> rows = AiMarkdownModel::rowsOf(c.after);
        freshWriter.setPieceList(rows.isEmpty() ? QList<AiMarkdownPiece>() : rows.first().pieces);
        QStringList expected;
        for (QTextBlock b = fresh.begin(); b.isValid(); b = b.next())
            expected << b.text();

        EXPECT_EQ(written, expected);
        EXPECT_DOUBLE_EQ(lastMargin, fresh.lastBlock().blockFormat().bottomMargin());
        EXPECT_EQ(AiMessageLooks::selectionText(document.toPlainText()),
                  AiMessageLooks::selectionText(fresh.toPlainText()));
    }
}

TEST_F(AiMarkdownWriterTest, LinksAndMarksCarryTheirFormats)
{
    write(QStringLiteral("see [docs](https://example.com) **bold** ~~gone~~"));
    QTextCursor cursor(&document);
    cursor.setPosition(5); // inside "docs"
    EXPECT_EQ(cursor.charFormat().anchorHref(), QStringLiteral("https://example.com"));
    cursor.setPosition(11); // inside "bold"
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(17); // inside "gone"
    EXPECT_TRUE(cursor.charFormat().fontStrikeOut());
}

TEST_F(AiMarkdownWriterTest, DecorationsSitOnTheirText)
{
    write(QStringLiteral("Run `npm install` now\n---\n> note"));
    const QVariantList decorations = writer.computeDecorations();
    QStringList kinds;
    for (const QVariant &d : decorations)
        kinds << d.toMap().value(QStringLiteral("kind")).toString();
    EXPECT_EQ(kinds, (QStringList{"code", "rule", "quote"}));

    const QVariantMap pill = decorations.at(0).toMap();
    const QTextLine line = document.firstBlock().layout()->lineAt(0);
    const double codeStart = line.cursorToX(4 + 4); // "Run " and the padding
    EXPECT_NEAR(pill.value("x").toDouble(), codeStart - 4.5, 0.01);
    EXPECT_GT(pill.value("width").toDouble(), 9);
    EXPECT_DOUBLE_EQ(pill.value("height").toDouble(), 6 + 13);
    const QVariantMap rule = decorations.at(1).toMap();
    const QVariantMap quote = decorations.at(2).toMap();
    EXPECT_GT(rule.value("y").toDouble(), pill.value("y").toDouble());
    EXPECT_GT(quote.value("y").toDouble(), rule.value("y").toDouble());
    EXPECT_DOUBLE_EQ(quote.value("width").toDouble(), 400);
}

} // namespace
} // namespace vesk::test
