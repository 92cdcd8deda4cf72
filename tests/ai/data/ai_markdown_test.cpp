// The answer dialect: blocks, inline runs, the separators that keep breaks in copied
// selections, direction runs of plain text and the copy conversion.

#include "ai/data/ai_markdown.h"
#include "core/locale/long_text.h"
#include "core/locale/persian_digits.h"

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

using Kind = MarkdownBlock::Kind;
using Span = MarkdownSpan::Kind;

const QString kSep = QString(QChar(0x2063));
// Word joiner, which has no width. The code run expected in InlineRuns holds one after its slash,
// its hyphen and its underscore, so an expected text without them would not compare equal.
const QString kJoiner = QString(QChar(0x2060));
// Two no-break spaces, then two ordinary ones. The length of four matters as well as the content:
// the code range in InlineRuns starts after it.
const QString kPadding = QString::fromUtf16(u"\u00a0\u00a0  ");

// Decodes as UTF-8, so that the Persian rows can be written as they read. An empty literal gives
// an empty text, which the last row of CopyConversion needs.
QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Leaves every field but kind and text at its default, for comparing a block itself where
// describe() would print only part of it.
MarkdownBlock paragraph(const char *text)
{
    return {.kind = Kind::paragraph, .text = q(text)};
}

// Kinds and texts of the blocks, one line each, for readable failures.
QStringList describe(const QList<MarkdownBlock> &blocks)
{
    QStringList out;
    for (const MarkdownBlock &b : blocks) {
        // There is no default branch: a kind not named here adds no line, and the list comes out
        // shorter than the row expects.
        switch (b.kind) {
        case Kind::paragraph:
            out << QStringLiteral("p:") + b.text;
            break;
        case Kind::heading:
            // The text is appended after arg() has run, so a percent sign with a digit in the text
            // is not taken for a place marker.
            out << QStringLiteral("h%1:").arg(b.level) + b.text;
            break;
        case Kind::rule:
            out << QStringLiteral("rule");
            break;
        case Kind::quote:
            out << QStringLiteral("quote:") + b.text;
            break;
        case Kind::orderedList:
        case Kind::bulletList:
            // One line for each item and none for the list itself, so two lists in a row print
            // like a single one. The form is level, number, text: "ol0:1:one" is item 1 at level
            // 0, and a bullet leaves the number empty, as in "ul0::three".
            for (const MarkdownListItem &item : b.items)
                out << QStringLiteral("%1%2:%3:")
                               .arg(b.kind == Kind::orderedList ? QStringLiteral("ol")
                                                                : QStringLiteral("ul"))
                               .arg(item.level)
                               .arg(item.number) +
                           item.text;
            break;
        case Kind::code:
            out << QStringLiteral("code");
            break;
        }
    }
    return out;
}

// Runs each source text through parseMarkdownBlocks() and compares the lines of describe(), which
// show the order and the kinds of all blocks at once.
TEST(AiMarkdown, BlockGrammar)
{
    const struct
    {
        const char *name;
        const char *text;
        // In the row on indentation, 0 and 1 spaces give level 0, 2 and 3 give level 1, and both 4
        // and 8 give level 2: half the spaces, rounded down and stopped at 2.
        QStringList blocks;
    } cases[] = {
        {"one line", "Hello", {"p:Hello"}},
        {"a blank line between lines of one direction keeps one paragraph",
         "First line\n\nSecond line",
         {"p:First line\n\nSecond line"}},
        {"three blank lines keep one",
         "First line\n\n\n\nSecond line",
         {"p:First line\n\nSecond line"}},
        {"a change of direction across a blank line ends the paragraph",
         "English line\n\nخط فارسی",
         {"p:English line", q("p:خط فارسی")}},
        {"a change of direction without a gap ends it too",
         "English line\nخط فارسی",
         {"p:English line", q("p:خط فارسی")}},
        {"a blank line before a heading ends the paragraph",
         "Intro\n\n## Title\nBody",
         {"p:Intro", "h2:Title", "p:Body"}},
        {"a hash mark glued to a word and seven hash marks are text",
         "#tag\n####### seven",
         {"p:#tag\n####### seven"}},
        {"rules of hyphens, asterisks and underscores", "---\n***\n___", {"rule", "rule", "rule"}},
        {"spaced hyphens are a bullet", "- - -", {"ul0::- -"}},
        {"quote lines are blocks of their own", "> one\n>two", {"quote:one", "quote:two"}},
        {"a plus sign is no bullet", "+ item", {"p:+ item"}},
        {"numbers, then a bullet",
         "1. one\n2) two\n- three",
         {"ol0:1:one", "ol0:2:two", "ul0::three"}},
        {"Persian digits", "۱) یک", {q("ol0:۱:یک")}},
        {"levels by indentation",
         "- a\n - b\n  - c\n   - d\n    - e\n        - f",
         {"ul0::a", "ul0::b", "ul1::c", "ul1::d", "ul2::e", "ul2::f"}},
        {"a text line ends a list and is read again", "- a\nafter", {"ul0::a", "p:after"}},
        {"a blank line ends a list", "1. a\n\n2. b", {"ol0:1:a", "ol0:2:b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A failed row does not end the loop, so one run reports all the rows that differ; the
        // trace names them.
        EXPECT_EQ(describe(parseMarkdownBlocks(q(c.text))), c.blocks);
    }
    // A blank line ends a list: the two items above are two lists of one.
    EXPECT_EQ(parseMarkdownBlocks(QStringLiteral("1. a\n\n2. b")).size(), 2);
    // Spaces and line ends alone give no block at all, rather than a paragraph without text.
    EXPECT_TRUE(parseMarkdownBlocks(QStringLiteral("  \n \n")).isEmpty());
    EXPECT_EQ(parseMarkdownBlocks(QStringLiteral("Hello")), QList{paragraph("Hello")});
}

// Looks at the spans and at the code ranges together, since the ranges are positions in the text
// that the spans form when joined.
TEST(AiMarkdown, InlineRuns)
{
    {
        SCOPED_TRACE("code in a sentence: padded, breakable, one range over the code alone");
        const InlineMarkdownResult r = parseInlineMarkdown(QStringLiteral("run `a/b-c_d` now"));
        // The five are the text before, padding, the code, padding and the text after. The check
        // must stop the test on failure, because the lines below index into the list.
        ASSERT_EQ(r.spans.size(), 5);
        EXPECT_EQ(r.spans.at(1), (MarkdownSpan{Span::padding, kPadding, {}}));
        // Expected form of a/b-c_d: the marks stay, each followed by a joiner, which makes ten
        // characters out of seven.
        const QString code = QStringLiteral("a/") + kJoiner + QStringLiteral("b-") + kJoiner +
                             QStringLiteral("c_") + kJoiner + QStringLiteral("d");
        EXPECT_EQ(r.spans.at(2), (MarkdownSpan{Span::code, code, {}}));
        EXPECT_EQ(r.spans.at(3).kind, Span::padding);
        ASSERT_EQ(r.codeRanges.size(), 1);
        // A range holds a start and an end, the end not included, while mid() wants a length;
        // hence the subtraction. The cut must give the code with its joiners and without the
        // padding.
        EXPECT_EQ(r.plainText().mid(r.codeRanges[0].first,
                                    r.codeRanges[0].second - r.codeRanges[0].first),
                  code);
        // Four characters of "run " and four of padding come before the code, so its range starts
        // at 8.
        EXPECT_EQ(r.codeRanges[0].first, 4 + 4);
    }
    {
        SCOPED_TRACE("code at the start and the end of the text has no outer padding");
        const InlineMarkdownResult r = parseInlineMarkdown(QStringLiteral("`x`"));
        ASSERT_EQ(r.spans.size(), 1);
        // Without padding the single character fills positions 0 to 1, the end not included.
        EXPECT_EQ(r.codeRanges, (QList<std::pair<int, int>>{{0, 1}}));
    }
    const struct
    {
        const char *text;
        // The third value is a link's address, empty for the other kinds. Emphasis inside emphasis
        // is not combined: in "**x *y* z**" the outermost asterisks stay as text, the next ones
        // pair with those around y, and so "x " and " z" turn italic while y stays plain.
        QList<MarkdownSpan> spans;
    } cases[] = {
        {"***a*** **b** *c* ~~d~~",
         {{Span::boldItalic, "a", {}},
          {Span::text, " ", {}},
          {Span::bold, "b", {}},
          {Span::text, " ", {}},
          {Span::italic, "c", {}},
          {Span::text, " ", {}},
          {Span::strike, "d", {}}}},
        {"**x *y* z**",
         {{Span::text, "*", {}},
          {Span::italic, "x ", {}},
          {Span::text, "y", {}},
          {Span::italic, " z", {}},
          {Span::text, "*", {}}}},
        {"see [docs](https://example.com/a)",
         {{Span::text, "see ", {}}, {Span::link, "docs", "https://example.com/a"}}},
        {"![alt](pic.png)", {{Span::text, "!", {}}, {Span::link, "alt", "pic.png"}}},
        {"snake_case stays", {{Span::text, "snake_case stays", {}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Compares the whole list, so a text split at another place fails even if it reads the
        // same when joined.
        EXPECT_EQ(parseInlineMarkdown(q(c.text)).spans, c.spans);
    }
}

// Gives the separator characters that close a piece, or an empty text when its last span is of
// another kind. The test for an empty list comes first because last() must not be called on one.
QString separatorsOf(const AiMarkdownPiece &piece)
{
    const QList<MarkdownSpan> &spans = piece.content.spans;
    return !spans.isEmpty() && spans.last().kind == Span::separator ? spans.last().text : QString();
}

TEST(AiMarkdown, PiecesCarryTheSeparatorsOfTheirBreaks)
{
    {
        SCOPED_TRACE("one line: no separator");
        const QList<AiMarkdownPiece> pieces = layoutMarkdownAnswer(QStringLiteral("Hi"));
        ASSERT_EQ(pieces.size(), 1);
        EXPECT_EQ(separatorsOf(pieces[0]), QString());
    }
    {
        SCOPED_TRACE("two after every block but the last; one between list items");
        // Three kinds of neighbours meet here: text beside a heading, items of one list, and a
        // list beside a rule or text.
        const QList<AiMarkdownPiece> pieces =
            layoutMarkdownAnswer(QStringLiteral("Intro\n## Title\n- a\n- b\n---\n1. c\n2. d\nEnd"));
        // Counts the characters of each closing separator, so that a failure prints numbers
        // instead of invisible characters. Item a has 1 because b follows in the same list, b has
        // 2 because its list ends there, and the rule and the last piece have 0.
        const QStringList separators = [&] {
            QStringList out;
            for (const AiMarkdownPiece &piece : pieces)
                out << QString::number(separatorsOf(piece).size());
            return out;
        }();
        // Intro, Title, a, b, rule, c, d, End.
        EXPECT_EQ(separators, (QStringList{"2", "2", "1", "2", "0", "1", "2", "0"}));
        // Pieces are counted over the whole answer, items included: index 2 is a, which opens the
        // bullet list, and index 3 is b, which continues it.
        EXPECT_TRUE(pieces[2].firstOfList);
        EXPECT_FALSE(pieces[3].firstOfList);
    }
    {
        SCOPED_TRACE("a list that ends its chunk ends without a separator");
        const QList<AiMarkdownPiece> pieces = layoutMarkdownAnswer(QStringLiteral("- a\n- b"));
        ASSERT_EQ(pieces.size(), 2);
        // The second item is also the last piece, so neither the break between items nor the one
        // between blocks follows it.
        EXPECT_EQ(separatorsOf(pieces[1]), QString());
    }
    {
        SCOPED_TRACE("markers come first and move the code ranges");
        const QList<AiMarkdownPiece> pieces = layoutMarkdownAnswer(q("۱) یک `x`\n- `y`"));
        ASSERT_EQ(pieces.size(), 2);
        // The marker is rewritten and not copied: the item was typed with a closing bracket and is
        // drawn with a full stop and a space, its Persian digit kept.
        EXPECT_EQ(pieces[0].content.spans.first(),
                  (MarkdownSpan{Span::orderedMarker, q("۱. "), {}}));
        // The direction follows the Persian word, although the item ends in Latin code.
        EXPECT_EQ(pieces[0].direction, Qt::RightToLeft);
        EXPECT_EQ(pieces[1].content.spans.first().text, q("•  "));
        // The bullet and its two spaces take three characters, so the range 0 to 1 of the lone
        // code becomes 3 to 4. A marker put in front without this shift would leave the range on
        // the bullet.
        EXPECT_EQ(pieces[1].content.codeRanges, (QList<std::pair<int, int>>{{3, 4}}));
    }
}

// A fence becomes a code piece only in the strict form: opening marks with at most a plain
// language name, the code on lines of its own, and closing marks. The rows that miss one of these
// stay text pieces.
TEST(AiMarkdown, FencedCode)
{
    const struct
    {
        const char *name;
        const char *text;
        QStringList kinds; // "p" text pieces, "code:<language>:<code>"
    } cases[] = {
        {"a fence naming its language",
         "Before\n```cpp\nint a;\n```\nAfter",
         {"p", "code:cpp:int a;\n", "p"}},
        {"a fence naming none", "```\nx\n```", {"code::x\n"}},
        {"marks, language and code on one line form no fence", "```cpp int a;```", {"p"}},
        {"an open fence is text until it closes", "Look:\n```py\nprint(1)", {"p"}},
        {"a language with a plus sign is no fence", "```c++\nint a;\n```", {"p"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList kinds;
        // Text pieces are reduced to "p", so the rows check where code was cut out and not how the
        // text around it looks. The code keeps the line end before its closing marks, and a
        // missing language leaves two colons together, as in "code::x\n".
        for (const AiMarkdownPiece &piece : layoutMarkdownAnswer(q(c.text)))
            kinds << (piece.kind == AiMarkdownPiece::Kind::code
                          ? QStringLiteral("code:") + piece.language + u':' + piece.code
                          : QStringLiteral("p"));
        EXPECT_EQ(kinds, c.kinds);
    }
    // An answer of white space has no piece to draw, in line with the parser, which finds no block
    // in it.
    EXPECT_TRUE(layoutMarkdownAnswer(QStringLiteral(" \n ")).isEmpty());
}

TEST(AiMarkdown, PlainTextRunsByDirection)
{
    // The blank line between the two Persian lines stays inside their run because the direction
    // does not change there; the blank lines at the end are dropped.
    const QList<DirectionalSegment> segments =
        splitByTextDirection(q("سلام دنیا\n\nادامه\nHello world\n\n"));
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0], (DirectionalSegment{q("سلام دنیا\n\nادامه"), Qt::RightToLeft}));
    EXPECT_EQ(segments[1], (DirectionalSegment{QStringLiteral("Hello world"), Qt::LeftToRight}));
    // A line without letters stays with the run it stands in.
    EXPECT_EQ(splitByTextDirection(q("سلام\n123")).size(), 1);

    // For drawing, each of several segments ends in two line ends, the last one included.
    const QList<DirectionalSegment> drawn = directionalPlainSegments(q("سلام\nHello"));
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn[0].text, q("سلام\n\n"));
    EXPECT_EQ(drawn[1].text, QStringLiteral("Hello\n\n"));
    // A text of one direction comes back as a single segment with nothing added.
    EXPECT_EQ(directionalPlainSegments(QStringLiteral("Only one")).at(0).text,
              QStringLiteral("Only one"));
}

// Covers texts converted from Markdown source and, at the end, text taken from the drawn pieces,
// which has lost its source marks and carries separators instead.
TEST(AiMarkdown, CopyConversion)
{
    const struct
    {
        const char *name;
        const char *markdown;
        // In the first row "1)" becomes "1.", the hyphen becomes a bullet with two spaces, and the
        // blank lines and the rule shrink to one blank line. The conversion takes more fences than
        // the layout does: a language with a hyphen is unwrapped here.
        const char *plain;
    } cases[] = {
        {"headings, numbers, bullets, blank runs and rules",
         "## Title\n1) one\n- two\n\n\n---\na **bold** word",
         "Title\n1. one\n•  two\n\na bold word"},
        {"fenced code keeps its code", "See:\n```js\nlet a = 1;\n\n```\nDone",
         "See:\nlet a = 1;\nDone"},
        {"a fence whose language has a hyphen is still unwrapped", "```objective-c\nx\n```", "x"},
        {"quotes, links, images and inline code", "> quoted [link](http://a) ![pic](p.png) `code`",
         "quoted link pic code"},
        {"Persian numbers", "۲- دو", "۲. دو"},
        {"underscore emphasis and stray marks", "_a_ and __b__ ~~c~~ ==d==", "a and b c d"},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markdownToPlainText(q(c.markdown)), q(c.plain));
    }
    // The rendered separators of a copied selection come back as the same breaks.
    QString rendered;
    // Joins the pieces with nothing between them, so the breaks in the result can come only from
    // the separators inside the pieces.
    for (const AiMarkdownPiece &piece :
         layoutMarkdownAnswer(QStringLiteral("Intro\n- a\n- b\nEnd")))
        rendered += piece.content.plainText();
    // Each separator character turns into one line end: two after Intro, one between the items,
    // two after b. The drawn bullets stay as they are.
    EXPECT_EQ(normalizeMessageText(rendered), q("Intro\n\n•  a\n•  b\n\nEnd"));
}

TEST(AiMarkdown, BlockStarts)
{
    // A mark needs a space after it, the rule being the exception. Persian digits and the bullet
    // that the copy conversion writes count as well.
    for (const char *line : {"# a", "---", "> a", "1. a", "۳) a", "* a", "• a"})
        EXPECT_TRUE(isMarkdownBlockStart(q(line))) << line;
    // The near misses: an empty line, marks glued to their word, and the plus sign, which the
    // block grammar reads as text too.
    for (const char *line : {"", "#a", "+ a", "1.a", "text"})
        EXPECT_FALSE(isMarkdownBlockStart(q(line))) << line;
}

// Ten thousand nested list or quote markers once rendered as an empty answer: nesting beyond a
// sane depth is flattened into the text, a sane one stays as written.
TEST(AiMarkdown, DeepNestingIsFlattenedIntoItsText)
{
    const int depth = 10000;
    const struct
    {
        const char *name;
        QString answer;
        // The limit shows in the row of sane depth: three bullets in one line give one item whose
        // text still holds the other two marks, whereas ten thousand leave only "text". The year
        // in the last row must not be dropped as if it were a nested number.
        QStringList blocks;
    } cases[] = {
        {"bullets",
         QStringLiteral("- ").repeated(depth) + QStringLiteral("text"),
         {QStringLiteral("ul0::text")}},
        {"numbers",
         QStringLiteral("1. ").repeated(depth) + QStringLiteral("text"),
         {QStringLiteral("ol0:1:text")}},
        {"spaced quotes",
         QStringLiteral("> ").repeated(depth) + QStringLiteral("text"),
         {QStringLiteral("quote:text")}},
        {"quotes",
         QStringLiteral(">").repeated(depth) + QStringLiteral("text"),
         {QStringLiteral("quote:text")}},
        {"a sane depth",
         QStringLiteral("- - - item\n> > quoted"),
         {QStringLiteral("ul0::- - item"), QStringLiteral("quote:> quoted")}},
        {"a number that is text",
         QStringLiteral("- 2024. was a year"),
         {QStringLiteral("ul0::2024. was a year")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(parseMarkdownBlocks(c.answer)), c.blocks);
        // The layout is run on the same answer because it also parses the inline text and adds the
        // markers, beyond what the block parser does.
        const QList<AiMarkdownPiece> pieces = layoutMarkdownAnswer(c.answer);
        ASSERT_FALSE(pieces.isEmpty());
        EXPECT_FALSE(pieces.last().content.plainText().trimmed().isEmpty());
    }
}

// A block of a megabyte (here a fence still open while it streams) draws its beginning; the copy
// conversion keeps all of it.
TEST(AiMarkdown, HugeBlocksDrawTheirBeginning)
{
    // 28 characters repeated 40,000 times, about 1.1 million in all. No closing fence follows, so
    // the answer is text and not a code piece.
    const QString code = QStringLiteral("let value = compute(input);\n").repeated(40000);
    for (const QString &answer :
         {QStringLiteral("word ").repeated(200000), QStringLiteral("```js\n") + code}) {
        const QList<AiMarkdownPiece> pieces = layoutMarkdownAnswer(answer);
        ASSERT_EQ(pieces.size(), 1);
        const QString drawn = pieces.first().content.plainText();
        // The limit is tied to kShownTextChars and not to a number of its own, so the two move
        // together.
        EXPECT_LE(drawn.size(), 4 * kShownTextChars + 1);
        // The first 20 characters are trimmed because those of the first answer end in a space.
        // For the second they include the fence marks, which an open fence keeps in view.
        EXPECT_TRUE(drawn.startsWith(answer.left(20).trimmed()));
        // Half is a loose lower limit: the conversion may drop marks and spaces, but a copy cut to
        // the length that is drawn would fall far below it.
        EXPECT_GE(markdownToPlainText(answer).size(), answer.size() / 2);
    }

    // Text far past what is drawn is not read for blocks: a heading there draws nothing.
    const QString far = QStringLiteral("word ").repeated(200000) + QStringLiteral("\n# Late");
    // The heading comes after a million characters. Had it been read, it would have formed a
    // second piece.
    EXPECT_EQ(layoutMarkdownAnswer(far).size(), 1);
}

} // namespace
} // namespace vesk::test
