/*
 * Turns a Markdown answer into a flat list of drawable pieces, or into plain text. For drawing,
 * layoutMarkdownAnswer cuts the text at closed code fences, parseMarkdownBlocks splits what lies
 * between into blocks line by line, and appendChunk makes pieces of them whose runs come from
 * parseInlineMarkdown. markdownToPlainText walks the lines on its own and cleans them with
 * stripInlineMarkdown, while splitByTextDirection and directionalPlainSegments only part a text by
 * reading direction. No call keeps anything for the next: what they share is two sets of compiled
 * expressions, built on first use.
 */
#include "ai_markdown.h"

#include "core/locale/bidi_text.h"
#include "core/locale/long_text.h"
#include "core/locale/persian_digits.h"
#include "core/locale/text_direction.h"

#include <algorithm>
#include <optional>

namespace vesk {

namespace {

using RE = QRegularExpression;

constexpr char16_t kInvisibleSeparator = 0x2063;
// The characters of one text block that are drawn.
constexpr qsizetype kShownAnswerBlockChars = 4 * kShownTextChars;
constexpr char16_t kWordJoiner = 0x2060;
constexpr char16_t kNoBreakSpace = 0x00A0;

// The renderer's own expressions.
struct RenderPatterns
{
    // Compiling the expressions is costly next to matching them, so one constant set is built at
    // the first call and kept; the language makes that first construction safe between threads.
    static const RenderPatterns &shared()
    {
        static const RenderPatterns patterns;
        return patterns;
    }

    // Matches closed fences only: the language, possibly empty, must be followed directly by a
    // line break, and the code runs to the nearest closing fence. Group 1 is the language, group 2
    // the code.
    RE fence{QStringLiteral("```(\\w*)\\n([\\s\\S]*?)```")};
    RE heading{QStringLiteral("^(#{1,6})\\s+(.*)$")};
    RE rule{QStringLiteral("^(-{3,}|\\*{3,}|_{3,})$")};
    RE quotePrefix{QStringLiteral("^>\\s*")};
    // Without the Unicode option \d takes ASCII digits only, so Persian digits have their own
    // range. Group 1 is the indentation that gives the level, group 2 the number as written, group
    // 3 the text.
    RE orderedItem{QStringLiteral("^(\\s*)(\\d+|[\\x{06F0}-\\x{06F9}]+)[\\.\\-\\)]\\s+(.*)$")};
    RE bulletItem{QStringLiteral("^(\\s*)[\\*\\-\\x{2022}]\\s+(.*)$")};
    // The three "start" expressions are the heading and item expressions without their text group;
    // a change to one of a pair belongs in the other too.
    RE headingStart{QStringLiteral("^(#{1,6})\\s+")};
    RE orderedStart{QStringLiteral("^(\\s*)(\\d+|[\\x{06F0}-\\x{06F9}]+)[\\.\\-\\)]\\s+")};
    RE bulletStart{QStringLiteral("^(\\s*)[\\*\\-\\x{2022}]\\s+")};
    // parseInlineMarkdown picks the run's kind by group number: 2 code, 4 bold italic, 6 bold, 8
    // italic, 10 strike, 12 and 13 a link's label and address. Adding a group shifts all those
    // after it.
    RE inlineMarks{
        QStringLiteral("(`([^`]+)`)|(\\*\\*\\*([^\\*]+)\\*\\*\\*)|(\\*\\*([^\\*]+)\\*\\*)|"
                       "(\\*([^\\*]+)\\*)|(~~([^~]+)~~)|(\\[([^\\]]+)\\]\\(([^)]+)\\))")};
    RE lineSplit{QStringLiteral("\\r?\\n")};
    // The copy expressions have no indentation group because markdownToPlainText matches them
    // against trimmed lines.
    RE copyOrdered{QStringLiteral("^(\\d+|[\\x{06F0}-\\x{06F9}]+)[\\.\\-\\)]\\s+(.*)$")};
    RE copyBullet{QStringLiteral("^[\\*\\-\\x{2022}]\\s+(.*)$")};
};

const RenderPatterns &patterns()
{
    return RenderPatterns::shared();
}

// How many list or quote markers may stand in a row before a line's text; deeper nesting is
// flattened: the markers go, the text stays.
constexpr int kMaxNestedMarkers = 8;

bool isMarkerSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The text after a run of more than kMaxNestedMarkers nested markers ("- ", "* ", "• ", "+ ",
// "1. ", "2) ", ">"), else the text as it stands. A line of ten thousand markers is no list
// anyone reads, and drawn as written it buried its text.
QString flattenNesting(const QString &text)
{
    // Counts the markers from the start of the text; textStart follows the end of the last one, so
    // that the whole run can be cut off in one step.
    int markers = 0;
    qsizetype at = 0;
    qsizetype textStart = 0;
    const qsizetype size = text.size();
    while (at < size) {
        while (at < size && isMarkerSpace(text.at(at)))
            ++at;
        if (at >= size)
            break;
        const QChar c = text.at(at);
        qsizetype next = at;
        // A quote sign counts without a space after it, so ">>>" is three markers; a bullet or
        // number needs the space, which keeps "-5" and "1.5" as text.
        if (c == u'>') {
            next = at + 1;
        } else if ((c == u'-' || c == u'*' || c == u'+' || c == QChar(0x2022)) && at + 1 < size &&
                   isMarkerSpace(text.at(at + 1))) {
            next = at + 1;
        } else {
            // At most nine digits are read. A longer number leaves a digit where the closing sign
            // is expected and therefore counts as text.
            qsizetype digits = at;
            while (digits < size && digits - at < 9 &&
                   (text.at(digits).isDigit() && text.at(digits).digitValue() >= 0))
                ++digits;
            if (digits > at && digits + 1 < size &&
                (text.at(digits) == u'.' || text.at(digits) == u')' || text.at(digits) == u'-') &&
                isMarkerSpace(text.at(digits + 1)))
                next = digits + 1;
        }
        if (next == at)
            break;
        ++markers;
        at = next;
        textStart = at;
    }
    // The callers have already taken off the line's own marker, so it is not counted here: a
    // bullet line with nine markers in all keeps the eight left, and one with ten keeps only its
    // text.
    if (markers <= kMaxNestedMarkers)
        return text;
    while (textStart < size && isMarkerSpace(text.at(textStart)))
        ++textStart;
    return text.mid(textStart);
}

// Indentation is counted in characters, a tab being one: 0 or 1 gives level 0, 2 or 3 level 1, and
// 4 or more level 2, the deepest there is.
int listLevel(qsizetype indentation)
{
    if (indentation <= 1)
        return 0;
    return indentation <= 3 ? 1 : 2;
}

QString separator(int count)
{
    return QString(count, QChar(kInvisibleSeparator));
}

MarkdownSpan span(MarkdownSpan::Kind kind, QString text, QString address = {})
{
    return MarkdownSpan{kind, std::move(text), std::move(address)};
}

// Inline code may break after a slash, backslash, hyphen or underscore.
QString breakableCode(const QString &code)
{
    QString out;
    out.reserve(code.size() + code.size() / 4);
    for (const QChar c : code) {
        out.append(c);
        if (c == u'/' || c == u'\\' || c == u'-' || c == u'_')
            out.append(QChar(kWordJoiner));
    }
    return out;
}

QString codePadding()
{
    return QString(2, QChar(kNoBreakSpace)) + QStringLiteral("  ");
}

// A list item's or block's runs with a marker first; code ranges move along.
InlineMarkdownResult withMarker(InlineMarkdownResult content, MarkdownSpan marker)
{
    // Taken before the marker is moved away. With the marker "1. " a code range of 0 to 4 becomes
    // 3 to 7.
    const int shift = int(marker.text.size());
    content.spans.prepend(std::move(marker));
    for (auto &range : content.codeRanges) {
        range.first += shift;
        range.second += shift;
    }
    return content;
}

Qt::LayoutDirection directionOf(const QString &text)
{
    return detectTextDirection(text.trimmed());
}

// A block of megabytes (a fence still open while it streams) draws its beginning; the answer's
// copy action still copies all of it.
QString shownBlockText(const QString &text)
{
    return shownTextBeginning(text, kShownAnswerBlockChars);
}

// A block's runs with their direction controls shown as codes. Every block is a paragraph of its
// own whose direction is set from its first letter, so nothing around it can be reordered by
// it; an override inside would still turn the runs after it around ("gpj.exe" read as
// "exe.jpg"), so none is applied. Done after the inline grammar, so that a code's brackets
// ("[U+2066](draft)") never read as a link; the code ranges follow the longer runs.
InlineMarkdownResult withVisibleControls(InlineMarkdownResult content)
{
    content.codeRanges.clear();
    // Positions are counted afresh over all runs, padding included, because one control spelled
    // out in an early run moves every range behind it.
    int spelled = 0;
    for (MarkdownSpan &run : content.spans) {
        run.text = visibleBidiControls(run.text);
        if (run.kind == MarkdownSpan::Kind::code)
            content.codeRanges.append({spelled, spelled + int(run.text.size())});
        spelled += int(run.text.size());
    }
    return content;
}

} // namespace

// The expressions for taking Markdown out of a text, as opposed to drawing it. In code, images,
// links and autolinks group 1 is the part to keep; in the emphasis expressions group 1 is the
// mark, repeated by \1 to find its partner, and group 2 the part to keep. Line marks carry the
// multiline option so that ^ and $ hold at every line of a longer text. Underscore marks count
// only at the edge of a word, which leaves "snake_case_name" whole.
MarkdownPatterns::MarkdownPatterns()
    : fence(QStringLiteral("```[a-zA-Z0-9_-]*\\n?([\\s\\S]*?)```")),
      inlineCode(QStringLiteral("`([^`]+)`")), image(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)")),
      link(QStringLiteral("\\[([^\\]]+)\\]\\([^)]*\\)")),
      referenceLink(QStringLiteral("\\[([^\\]]+)\\]\\[[^\\]]*\\]")),
      autolink(QStringLiteral("<([a-zA-Z][a-zA-Z0-9+.-]*:[^\\s>]+)>")),
      htmlTag(QStringLiteral("<[^>]+>")),
      headingMarks(QStringLiteral("^\\s*#{1,6}\\s*"), RE::MultilineOption),
      quoteMarks(QStringLiteral("^\\s*>{1,}\\s*"), RE::MultilineOption),
      ruleLine(QStringLiteral("^\\s*([*\\-_])(?:\\s*\\1){2,}\\s*$"), RE::MultilineOption),
      tableSeparator(QStringLiteral("^\\s*\\|?[\\s:-]+\\|[\\s:|-]*$"), RE::MultilineOption),
      bulletMark(QStringLiteral("^\\s*[\\*\\-\\+\\x{2022}]\\s+"), RE::MultilineOption),
      listNumber(QStringLiteral("^\\s*\\d+[\\.\\-\\)]\\s+"), RE::MultilineOption),
      taskBox(QStringLiteral("\\[[ xX]\\]\\s*")),
      asteriskEmphasis(QStringLiteral("(\\*{1,3})(.*?)\\1")),
      strikeHighlight(QStringLiteral("(~~|==)(.*?)\\1")),
      underscoreEmphasis(QStringLiteral("(?<=^|[\\s\\p{P}])(_{1,3})(.*?)\\1(?=[\\s\\p{P}]|$)"),
                         RE::UseUnicodePropertiesOption),
      strayAsterisks(QStringLiteral("\\*{1,3}")), strayStrike(QStringLiteral("~~|==")),
      backtick(QStringLiteral("`")),
      strayUnderscores(QStringLiteral("(?<=^|\\s)_{1,3}(?=\\S)|(?<=\\S)_{1,3}(?=\\s|$)")),
      lineBreaks(QStringLiteral("[\\r\\n\\t]+")), spaceRuns(QStringLiteral(" {2,}"))
{}

const MarkdownPatterns &MarkdownPatterns::shared()
{
    static const MarkdownPatterns holder;
    return holder;
}

// Joins the runs as they are drawn, with padding, markers and separators. The code ranges are
// positions in this string, not in the Markdown source.
QString InlineMarkdownResult::plainText() const
{
    QString out;
    for (const MarkdownSpan &s : spans)
        out += s.text;
    return out;
}

// Walks the matches from left to right and puts the source between them into plain text runs, so a
// mark without its partner stays visible as typed. The inside of a match is not parsed again:
// "**[a](b)**" becomes one bold run reading "[a](b)".
InlineMarkdownResult parseInlineMarkdown(const QString &text)
{
    InlineMarkdownResult result;
    // Length of the runs made so far. It drifts away from "at", the position in the source, as
    // marks fall away and padding and joiners are added, and the code ranges need this one.
    int spelled = 0;
    const auto add = [&](MarkdownSpan s) {
        spelled += int(s.text.size());
        result.spans.append(std::move(s));
    };
    qsizetype at = 0;
    auto matches = patterns().inlineMarks.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        if (m.capturedStart() > at)
            add(span(MarkdownSpan::Kind::text, text.mid(at, m.capturedStart() - at)));
        if (m.hasCaptured(2)) {
            // Padding goes only between code and neighbouring text, not at the ends of the whole
            // text.
            if (m.capturedStart() > 0)
                add(span(MarkdownSpan::Kind::padding, codePadding()));
            const QString code = breakableCode(m.captured(2));
            // Measured after breakableCode has lengthened the code. For "x `a/b`" the text takes 2
            // characters and the padding 4, and the code is 4 long with its joiner, so the range
            // is 6 to 10.
            result.codeRanges.append({spelled, spelled + int(code.size())});
            add(span(MarkdownSpan::Kind::code, code));
            if (m.capturedEnd() < text.size())
                add(span(MarkdownSpan::Kind::padding, codePadding()));
        } else if (m.hasCaptured(4)) {
            add(span(MarkdownSpan::Kind::boldItalic, m.captured(4)));
        } else if (m.hasCaptured(6)) {
            add(span(MarkdownSpan::Kind::bold, m.captured(6)));
        } else if (m.hasCaptured(8)) {
            add(span(MarkdownSpan::Kind::italic, m.captured(8)));
        } else if (m.hasCaptured(10)) {
            add(span(MarkdownSpan::Kind::strike, m.captured(10)));
        } else {
            // What remains is a link, the last alternative of the expression, so groups 12 and 13
            // are both set.
            add(span(MarkdownSpan::Kind::link, m.captured(12), m.captured(13)));
        }
        at = m.capturedEnd();
    }
    if (at < text.size())
        add(span(MarkdownSpan::Kind::text, text.mid(at)));
    return result;
}

// Expects a line without leading spaces before a heading, rule or quote, as those tests are tied
// to the first character; the caller here passes a trimmed one.
bool isMarkdownBlockStart(const QString &line)
{
    if (line.isEmpty())
        return false;
    const RenderPatterns &p = patterns();
    return p.headingStart.match(line).hasMatch() || p.rule.match(line).hasMatch() ||
           line.startsWith(u'>') || p.orderedStart.match(line).hasMatch() ||
           p.bulletStart.match(line).hasMatch();
}

// Collects ordinary lines in a buffer that becomes one paragraph when something else begins: "a",
// "b" and "# c" on three lines give the paragraph "a\nb" and a level 1 heading. Code fences are
// not recognised here; layoutMarkdownAnswer has to cut the closed ones out first.
QList<MarkdownBlock> parseMarkdownBlocks(const QString &chunk)
{
    const RenderPatterns &p = patterns();
    const QStringList lines = chunk.split(u'\n');
    QList<MarkdownBlock> blocks;
    QStringList buffer;
    std::optional<Qt::LayoutDirection> direction;

    // Every branch that adds another kind of block calls this first, otherwise the paragraph
    // before it would come out after it. A buffer of nothing but blanks adds no block.
    const auto flush = [&] {
        const QString text = buffer.join(u'\n').trimmed();
        buffer.clear();
        direction.reset();
        if (!text.isEmpty())
            blocks.append(MarkdownBlock{.kind = MarkdownBlock::Kind::paragraph, .text = text});
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            // Further blank lines of one gap are passed over, so a paragraph that goes on keeps a
            // single empty line however wide the gap was.
            if (buffer.isEmpty() || buffer.last().trimmed().isEmpty())
                continue;
            // The paragraph goes on across the gap when the next text is more of the same.
            qsizetype next = i + 1;
            while (next < lines.size() && lines.at(next).trimmed().isEmpty())
                ++next;
            if (next < lines.size()) {
                const QString nextText = lines.at(next).trimmed();
                // Text of the same direction joins the paragraph before the gap, so "a", a blank
                // line and "b" make one block "a\n\nb". A change of direction needs a new block,
                // since a block has only one.
                if (!isMarkdownBlockStart(nextText) && direction &&
                    detectTextDirection(nextText) == *direction) {
                    buffer.append(QString());
                    continue;
                }
            }
            flush();
            continue;
        }
        if (const auto m = p.heading.match(t); m.hasMatch()) {
            flush();
            blocks.append(MarkdownBlock{.kind = MarkdownBlock::Kind::heading,
                                        .level = int(m.capturedLength(1)),
                                        .text = m.captured(2)});
            continue;
        }
        if (p.rule.match(t).hasMatch()) {
            flush();
            blocks.append(MarkdownBlock{.kind = MarkdownBlock::Kind::rule});
            continue;
        }
        if (t.startsWith(u'>')) {
            flush();
            QString text = t;
            text.remove(p.quotePrefix);
            blocks.append(
                MarkdownBlock{.kind = MarkdownBlock::Kind::quote, .text = flattenNesting(text)});
            continue;
        }
        // Tested on the untrimmed line, because the indentation decides the item's level.
        const bool ordered = p.orderedItem.match(line).hasMatch();
        if (ordered || p.bulletItem.match(line).hasMatch()) {
            flush();
            const RE &item = ordered ? p.orderedItem : p.bulletItem;
            MarkdownBlock list{.kind = ordered ? MarkdownBlock::Kind::orderedList
                                               : MarkdownBlock::Kind::bulletList};
            // The list takes lines as long as they match its own expression; a blank line, plain
            // text or the other kind of marker ends it. The first pass repeats the match just
            // made, so the index has moved on before the step back below and the outer loop cannot
            // stall.
            for (; i < lines.size(); ++i) {
                const auto m = item.match(lines.at(i));
                if (!m.hasMatch())
                    break;
                list.items.append(
                    ordered ? MarkdownListItem{listLevel(m.capturedLength(1)), m.captured(2),
                                               flattenNesting(m.captured(3))}
                            : MarkdownListItem{listLevel(m.capturedLength(1)), QString(),
                                               flattenNesting(m.captured(2))});
            }
            --i; // the line that ended the list is read again
            blocks.append(std::move(list));
            continue;
        }
        const Qt::LayoutDirection lineDirection = detectTextDirection(t);
        // Lines of opposite direction become separate paragraphs even with no blank line between
        // them. The direction is set by the paragraph's first line.
        if (!buffer.isEmpty() && direction && *direction != lineDirection)
            flush();
        if (!direction)
            direction = lineDirection;
        buffer.append(line);
    }
    flush();
    return blocks;
}

namespace {

// The pieces of one chunk's blocks, with the separators that keep their breaks when copied:
// two after every block but the chunk's last, one after every list item but its list's last,
// whose two follow the list's rule. Rules get none.
void appendChunk(QList<AiMarkdownPiece> &pieces, const QList<MarkdownBlock> &blocks)
{
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        const MarkdownBlock &block = blocks.at(b);
        // Last within this chunk only, so the block before a code piece gets no separators either.
        const bool lastBlock = b == blocks.size() - 1;
        const auto ended = [&](InlineMarkdownResult content, int separators) {
            if (separators > 0)
                content.spans.append(span(MarkdownSpan::Kind::separator, separator(separators)));
            return content;
        };
        switch (block.kind) {
        case MarkdownBlock::Kind::rule:
            pieces.append(AiMarkdownPiece{.kind = AiMarkdownPiece::Kind::rule});
            break;
        case MarkdownBlock::Kind::paragraph:
        case MarkdownBlock::Kind::heading:
        case MarkdownBlock::Kind::quote: {
            AiMarkdownPiece piece;
            piece.kind =
                block.kind == MarkdownBlock::Kind::paragraph ? AiMarkdownPiece::Kind::paragraph
                : block.kind == MarkdownBlock::Kind::heading ? AiMarkdownPiece::Kind::heading
                                                             : AiMarkdownPiece::Kind::quote;
            piece.headingLevel = block.level;
            // Shortened first, so that the direction and the inline grammar work on the drawn part
            // alone.
            const QString text = shownBlockText(block.text);
            piece.direction = directionOf(text);
            piece.content =
                ended(withVisibleControls(parseInlineMarkdown(text)), lastBlock ? 0 : 2);
            pieces.append(std::move(piece));
            break;
        }
        case MarkdownBlock::Kind::orderedList:
        case MarkdownBlock::Kind::bulletList: {
            const bool ordered = block.kind == MarkdownBlock::Kind::orderedList;
            // The direction is judged over all items together rather than one by one, which keeps
            // the markers of a list on the same side.
            QString listText;
            for (const MarkdownListItem &item : block.items)
                listText += item.text + u'\n';
            const Qt::LayoutDirection direction = directionOf(listText);
            for (qsizetype n = 0; n < block.items.size(); ++n) {
                const MarkdownListItem &item = block.items.at(n);
                const bool lastItem = n == block.items.size() - 1;
                AiMarkdownPiece piece;
                piece.kind = AiMarkdownPiece::Kind::listItem;
                piece.direction = direction;
                piece.listLevel = item.level;
                piece.firstOfList = n == 0;
                // The number is kept as the answer wrote it, so a list interrupted by other text
                // goes on counting; the sign after it is made uniform, "3) x" being drawn as "3.
                // x".
                const MarkdownSpan marker =
                    ordered ? span(MarkdownSpan::Kind::orderedMarker,
                                   item.number + QStringLiteral(". "))
                            : span(MarkdownSpan::Kind::bulletMarker, QStringLiteral("\u2022  "));
                // The marker goes in front after the ranges are rebuilt and shifts them;
                // separators go at the end, where they move nothing. Three items followed by
                // another block get 1, 1 and 2 separators.
                piece.content = ended(
                    withMarker(withVisibleControls(parseInlineMarkdown(shownBlockText(item.text))),
                               marker),
                    !lastItem ? 1 : (lastBlock ? 0 : 2));
                pieces.append(std::move(piece));
            }
            break;
        }
        // parseMarkdownBlocks makes no block of this kind; code pieces are added by
        // layoutMarkdownAnswer.
        case MarkdownBlock::Kind::code:
            break;
        }
    }
}

} // namespace

// Alternates between the text before each closed fence, which is read for blocks, and the fence
// itself, which becomes one code piece. Blank text gives no pieces.
QList<AiMarkdownPiece> layoutMarkdownAnswer(const QString &text)
{
    QList<AiMarkdownPiece> pieces;
    if (text.trimmed().isEmpty())
        return pieces;
    qsizetype at = 0;
    // Text between fences past this length is not read for blocks: it is not drawn (each block
    // draws its beginning), and a fence still open while megabytes of code stream in made every
    // word read all of them again.
    constexpr qsizetype kReadChunkChars = kMarkdownChunkReadChars;
    // Ties the length read to the length drawn: whoever changes one of the two constants is
    // stopped here until the other follows.
    static_assert(kReadChunkChars == 16 * kShownAnswerBlockChars);
    const auto chunk = [&](qsizetype from, qsizetype to) {
        const QString part = text.mid(from, std::min(to - from, kReadChunkChars)).trimmed();
        if (!part.isEmpty())
            appendChunk(pieces, parseMarkdownBlocks(part));
    };
    auto fences = patterns().fence.globalMatch(text);
    while (fences.hasNext()) {
        const QRegularExpressionMatch m = fences.next();
        chunk(at, m.capturedStart());
        // The code is passed on whole and untrimmed, so its indentation survives; the drawing
        // limit for text blocks is not applied here.
        pieces.append(AiMarkdownPiece{
            .kind = AiMarkdownPiece::Kind::code, .language = m.captured(1), .code = m.captured(2)});
        at = m.capturedEnd();
    }
    // The rest after the last closed fence. A fence still open is part of it and is read as
    // ordinary text until its end arrives.
    chunk(at, text.size());
    return pieces;
}

// Returns the position just after the last closed fence found from "from" on, or "from" itself
// when there is none. For "a```\nx```b" and 0 that is 9, the position of "b". "from" must lie
// outside a fence, since a closing mark could otherwise be taken for an opening one; a value
// returned earlier for the same beginning meets this.
qsizetype lastClosedFenceEnd(const QString &text, qsizetype from)
{
    qsizetype end = from;
    auto fences = patterns().fence.globalMatch(text, from);
    while (fences.hasNext())
        end = fences.next().capturedEnd();
    return end;
}

// Groups neighbouring lines of one direction into segments. A blank line has no direction of its
// own and stays with the run before it, so it does not split a text.
QList<DirectionalSegment> splitByTextDirection(const QString &text)
{
    QList<DirectionalSegment> segments;
    QStringList run;
    std::optional<Qt::LayoutDirection> direction;
    // Trimming drops the blank lines at the seam between two segments, and a run of blanks alone
    // gives no segment. The direction is cleared so that the next run takes it from its own first
    // line.
    const auto close = [&] {
        const QString joined = run.join(u'\n').trimmed();
        if (!joined.isEmpty())
            segments.append({joined, direction.value_or(Qt::LeftToRight)});
        run.clear();
        direction.reset();
    };
    for (const QString &line : text.split(patterns().lineSplit)) {
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            run.append(line);
            continue;
        }
        const Qt::LayoutDirection lineDirection =
            detectTextDirection(t, direction.value_or(Qt::LeftToRight));
        if (direction && *direction != lineDirection)
            close();
        if (!direction)
            direction = lineDirection;
        run.append(line);
    }
    close();
    return segments;
}

QList<DirectionalSegment> directionalPlainSegments(const QString &text)
{
    QList<DirectionalSegment> merged;
    for (const DirectionalSegment &segment : splitByTextDirection(text)) {
        if (!merged.isEmpty() && merged.last().direction == segment.direction)
            merged.last().text += QStringLiteral("\n\n") + segment.text;
        else
            merged.append(segment);
    }
    // With more than one segment each ends in an empty line, the last one too; a single segment is
    // returned unchanged.
    if (merged.size() > 1)
        for (DirectionalSegment &segment : merged)
            segment.text += QStringLiteral("\n\n");
    return merged;
}

// The order of the steps matters. Images go before links, or "![a](b)" would leave "!a"; addresses
// in angle brackets go before HTML tags, which would delete them whole; and pairs go before stray
// marks, which would break the pairs up.
QString stripInlineMarkdown(const QString &text)
{
    const MarkdownPatterns &p = MarkdownPatterns::shared();
    const QString first = QStringLiteral("\\1");
    const QString second = QStringLiteral("\\2");
    QString out = text;
    out.replace(p.inlineCode, first);
    out.replace(p.image, first);
    out.replace(p.link, first);
    out.replace(p.referenceLink, first);
    out.replace(p.autolink, first);
    out.remove(p.htmlTag);
    out.replace(p.asteriskEmphasis, second);
    // The second pass reaches emphasis inside emphasis: "**a *b* c**" becomes "a *b* c" in the
    // first and "a b c" in this one.
    out.replace(p.asteriskEmphasis, second);
    out.replace(p.strikeHighlight, second);
    out.replace(p.underscoreEmphasis, second);
    out.remove(p.strayAsterisks);
    out.remove(p.strayStrike);
    out.remove(p.backtick);
    out.remove(p.strayUnderscores);
    return out;
}

// Works in two steps: the fence marks are taken out of the whole text, as a fence spans lines, and
// then each line loses its block mark and its inline marks.
QString markdownToPlainText(const QString &text)
{
    if (text.isEmpty())
        return {};
    const RenderPatterns &r = patterns();
    QString source = text;
    {
        // Fenced code keeps its code, without the trailing whitespace.
        QString replaced;
        qsizetype at = 0;
        auto fences = MarkdownPatterns::shared().fence.globalMatch(text);
        while (fences.hasNext()) {
            const QRegularExpressionMatch m = fences.next();
            replaced += text.mid(at, m.capturedStart() - at);
            QString code = m.captured(1);
            qsizetype end = code.size();
            while (end > 0 && code.at(end - 1).isSpace())
                --end;
            replaced += code.left(end);
            at = m.capturedEnd();
        }
        source = replaced + text.mid(at);
    }

    QStringList out;
    // Keeps a run of blank lines down to one empty line and lets none stand at the start.
    bool lastBlank = false;
    for (const QString &line : source.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            if (!out.isEmpty() && !lastBlank)
                out.append(QString());
            lastBlank = true;
            continue;
        }
        lastBlank = false;
        // A rule has no text to keep, so its line is left out.
        if (r.rule.match(t).hasMatch())
            continue;
        if (const auto m = r.heading.match(t); m.hasMatch()) {
            out.append(stripInlineMarkdown(m.captured(2)));
        } else if (t.startsWith(u'>')) {
            QString quoted = t;
            quoted.remove(r.quotePrefix);
            out.append(stripInlineMarkdown(quoted));
        } else if (const auto n = r.copyOrdered.match(t); n.hasMatch()) {
            // Matched without indentation, so nested items come out flush; "2) x" becomes "2. x".
            out.append(n.captured(1) + QStringLiteral(". ") + stripInlineMarkdown(n.captured(2)));
        } else if (const auto b = r.copyBullet.match(t); b.hasMatch()) {
            out.append(QStringLiteral("\u2022  ") + stripInlineMarkdown(b.captured(1)));
        } else {
            // Takes the untrimmed line, so an ordinary line keeps its indentation up to this
            // point.
            out.append(stripInlineMarkdown(line));
        }
    }
    return normalizeMessageText(out.join(u'\n')).trimmed();
}

} // namespace vesk
