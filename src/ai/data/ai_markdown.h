#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <Qt>

#include <utility>

namespace vesk {

// The answer dialect's expressions that the copy conversion and the history preview share.
// One process-wide holder; each expression is compiled when it is first matched.
struct MarkdownPatterns
{
    static const MarkdownPatterns &shared();

    QRegularExpression fence;              // fenced code, the language allowing "-"
    QRegularExpression inlineCode;         // `code`
    QRegularExpression image;              // ![alt](address)
    QRegularExpression link;               // [label](address)
    QRegularExpression referenceLink;      // [label][name]
    QRegularExpression autolink;           // <scheme:address>
    QRegularExpression htmlTag;            // <tag>
    QRegularExpression headingMarks;       // "# " at a line start
    QRegularExpression quoteMarks;         // "> " at a line start
    QRegularExpression ruleLine;           // "***", "- - -", "___"
    QRegularExpression tableSeparator;     // "|---|:--|"
    QRegularExpression bulletMark;         // "* ", "- ", "+ ", "• "
    QRegularExpression listNumber;         // "1. ", "2) ", "3- "
    QRegularExpression taskBox;            // "[ ]", "[x]"
    QRegularExpression asteriskEmphasis;   // *a*, **a**, ***a***
    QRegularExpression strikeHighlight;    // ~~a~~, ==a==
    QRegularExpression underscoreEmphasis; // _a_, __a__ at word edges
    QRegularExpression strayAsterisks;
    QRegularExpression strayStrike;
    QRegularExpression backtick;
    QRegularExpression strayUnderscores;
    QRegularExpression lineBreaks;
    QRegularExpression spaceRuns;

private:
    MarkdownPatterns();
};

// One run of an answer's inline text and what it is drawn as. Paddings surround inline code
// (two no-break spaces and two spaces); separators (U+2063, once or twice) are drawn almost
// invisibly and turn into line and paragraph breaks when a selection is copied.
struct MarkdownSpan
{
    enum class Kind
    {
        text,
        code,
        padding,
        boldItalic,
        bold,
        italic,
        strike,
        link,
        orderedMarker,
        bulletMarker,
        separator,
    };
    Kind kind = Kind::text;
    QString text{};
    // A link's address.
    QString address{};

    friend bool operator==(const MarkdownSpan &, const MarkdownSpan &) = default;
};

// The runs of one text and where its inline code lies in the string the runs spell
// (start, end), paddings left out.
struct InlineMarkdownResult
{
    QList<MarkdownSpan> spans{};
    QList<std::pair<int, int>> codeRanges{};

    // The string the runs spell.
    QString plainText() const;

    friend bool operator==(const InlineMarkdownResult &, const InlineMarkdownResult &) = default;
};

// The inline grammar: `code`, ***bold italic***, **bold**, *italic*, ~~struck~~ and
// [label](address), leftmost first, never nested; underscores are text.
InlineMarkdownResult parseInlineMarkdown(const QString &text);

struct MarkdownListItem
{
    // 0, 1 or 2, from the indentation (0–1, 2–3, 4 or more characters).
    int level = 0;
    // As written, Persian digits kept; empty in a bullet list.
    QString number{};
    QString text{};

    friend bool operator==(const MarkdownListItem &, const MarkdownListItem &) = default;
};

struct MarkdownBlock
{
    enum class Kind
    {
        paragraph,
        heading,
        rule,
        quote,
        orderedList,
        bulletList,
        code
    };
    Kind kind = Kind::paragraph;
    // A heading's level, 1 to 6.
    int level = 0;
    // A paragraph's, heading's or quote line's text.
    QString text{};
    QList<MarkdownListItem> items{};
    // A fenced code block's language (empty when the fence names none) and code.
    QString language{};
    QString code{};

    friend bool operator==(const MarkdownBlock &, const MarkdownBlock &) = default;
};

// Whether a line starts a block other than a paragraph (heading, rule, quote, list item).
bool isMarkdownBlockStart(const QString &line);

// The blocks of a piece of an answer that holds no fenced code.
QList<MarkdownBlock> parseMarkdownBlocks(const QString &chunk);

// One drawn piece of an answer, in order: a text block (paragraph, heading, quote or one list
// item, its runs ending in the separators that keep the breaks when copied), a rule or a fenced
// code block. Each text piece reads in its own direction.
struct AiMarkdownPiece
{
    enum class Kind
    {
        paragraph,
        heading,
        rule,
        quote,
        listItem,
        code
    };
    Kind kind = Kind::paragraph;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // A heading's level.
    int headingLevel = 0;
    // A list item's level and whether it is the first of its list (items of one list stand
    // closer together than blocks).
    int listLevel = 0;
    bool firstOfList = false;
    // Runs with a list item's marker first; code ranges count the marker.
    InlineMarkdownResult content{};
    QString language{};
    QString code{};

    friend bool operator==(const AiMarkdownPiece &, const AiMarkdownPiece &) = default;
};

// How much of the text between two fences (or after the last one) is read for blocks: what
// lies past it is never drawn, each block drawing its beginning, and the copy action copies the
// whole answer. A text that only grows past this length gives the same pieces.
inline constexpr qsizetype kMarkdownChunkReadChars = 256000;

// An answer (possibly still arriving) as the pieces to draw: fenced code blocks where a fence
// is closed, the text around them as blocks. An unclosed fence is text until it closes.
QList<AiMarkdownPiece> layoutMarkdownAnswer(const QString &text);
// Where the last closed fence at or after `from` ends; `from` when none closes there. A text
// that only grows keeps the pieces before that point.
qsizetype lastClosedFenceEnd(const QString &text, qsizetype from = 0);

// A stretch of plain text that reads in one direction.
struct DirectionalSegment
{
    QString text{};
    Qt::LayoutDirection direction = Qt::LeftToRight;

    friend bool operator==(const DirectionalSegment &, const DirectionalSegment &) = default;
};

// Plain text split into runs of lines of one direction; blank lines stay with their run.
QList<DirectionalSegment> splitByTextDirection(const QString &text);

// The segments a plain message is drawn in: runs of one direction merged, and with several
// segments each ends in a blank line, so a copied selection keeps them apart.
QList<DirectionalSegment> directionalPlainSegments(const QString &text);

// An answer as plain text for the copy action: marks removed, list numbers closed by ". ",
// bullets as "•  ", rules dropped, runs of blank lines as one.
QString markdownToPlainText(const QString &text);
// One line's inline marks removed.
QString stripInlineMarkdown(const QString &text);

} // namespace vesk
