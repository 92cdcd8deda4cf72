#include "letter_html.h"

#include "core/locale/bidi_text.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <gumbo.h>

#include <algorithm>

namespace vesk {

namespace {

// The tags clean keeps; other elements are unwrapped or, for script and style, removed. A new
// block tag here also needs an entry in the lists of isBlock and markLineBreaks, or its text runs
// together with its neighbours.
const QSet<QString> &allowedTags()
{
    static const QSet<QString> tags{
        QStringLiteral("b"),   QStringLiteral("strong"), QStringLiteral("i"),
        QStringLiteral("em"),  QStringLiteral("u"),      QStringLiteral("s"),
        QStringLiteral("a"),   QStringLiteral("ul"),     QStringLiteral("ol"),
        QStringLiteral("li"),  QStringLiteral("br"),     QStringLiteral("p"),
        QStringLiteral("div"), QStringLiteral("span"),   QStringLiteral("blockquote")};
    return tags;
}

// Elements that never have an end tag or children in the serialised form.
const QSet<QString> &voidTags()
{
    static const QSet<QString> tags{
        QStringLiteral("area"),    QStringLiteral("base"),  QStringLiteral("basefont"),
        QStringLiteral("bgsound"), QStringLiteral("br"),    QStringLiteral("col"),
        QStringLiteral("embed"),   QStringLiteral("frame"), QStringLiteral("hr"),
        QStringLiteral("img"),     QStringLiteral("input"), QStringLiteral("keygen"),
        QStringLiteral("link"),    QStringLiteral("meta"),  QStringLiteral("param"),
        QStringLiteral("source"),  QStringLiteral("track"), QStringLiteral("wbr")};
    return tags;
}

// Elements whose text is written as it stands.
const QSet<QString> &rawTextTags()
{
    static const QSet<QString> tags{QStringLiteral("style"),    QStringLiteral("script"),
                                    QStringLiteral("xmp"),      QStringLiteral("iframe"),
                                    QStringLiteral("noembed"),  QStringLiteral("noframes"),
                                    QStringLiteral("plaintext")};
    return tags;
}

// The lower-case name of an element, which the tag sets here rely on for their lookups. For a tag
// gumbo has no constant for, the name is cut from the source text: "<My-Tag x>" gives "my-tag".
QString tagNameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    // A copy, because the call below moves the piece's start and length; the parser's tree keeps
    // its own.
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

// Every walk of a parsed body (clean-up, plain text, printing, the editor's import and the rich
// text view) then stays far within any stack, and the HTML parser, whose scope checks cost as
// much as the depth for each tag, stays linear. No letter a person writes comes close.
constexpr qsizetype kMaxLetterDepth = kLetterHtmlMaxDepth;
// The open elements a stray end tag is matched against inside content past the cap.
constexpr qsizetype kDeepEndTagReach = 64;

// HTML starts a tag name with an ASCII letter only, so QChar::isLetter would be too wide: "<é>" is
// text to the parser, not a tag.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The blanks HTML knows inside a tag. QChar::isSpace would also accept a no-break space, which the
// parser takes as part of a name or value.
bool isTagSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// Elements in which limitNesting must not look for tags. Unlike rawTextTags this holds textarea
// and title, whose character references are decoded and so have to be escaped again on writing;
// plaintext is handled apart, since no end tag closes it.
const QSet<QString> &rawContentTags()
{
    static const QSet<QString> tags{QStringLiteral("script"),   QStringLiteral("style"),
                                    QStringLiteral("xmp"),      QStringLiteral("iframe"),
                                    QStringLiteral("noembed"),  QStringLiteral("noframes"),
                                    QStringLiteral("textarea"), QStringLiteral("title")};
    return tags;
}

// The parser keeps up to three copies of each formatting element with the same attributes and
// opens them all again after a block; written without attributes (but a link's) they cannot
// pile up into an ever deeper tree.
const QSet<QString> &formattingTags()
{
    static const QSet<QString> tags{
        QStringLiteral("b"),      QStringLiteral("big"),   QStringLiteral("code"),
        QStringLiteral("em"),     QStringLiteral("font"),  QStringLiteral("i"),
        QStringLiteral("s"),      QStringLiteral("small"), QStringLiteral("strike"),
        QStringLiteral("strong"), QStringLiteral("tt"),    QStringLiteral("u"),
        QStringLiteral("nobr")};
    return tags;
}

// Start tags that close an open paragraph.
const QSet<QString> &closesParagraphTags()
{
    static const QSet<QString> tags{
        QStringLiteral("address"),    QStringLiteral("article"),    QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("center"),     QStringLiteral("details"),
        QStringLiteral("dir"),        QStringLiteral("div"),        QStringLiteral("dl"),
        QStringLiteral("fieldset"),   QStringLiteral("figcaption"), QStringLiteral("figure"),
        QStringLiteral("footer"),     QStringLiteral("header"),     QStringLiteral("hgroup"),
        QStringLiteral("main"),       QStringLiteral("menu"),       QStringLiteral("nav"),
        QStringLiteral("ol"),         QStringLiteral("p"),          QStringLiteral("section"),
        QStringLiteral("summary"),    QStringLiteral("ul"),         QStringLiteral("h1"),
        QStringLiteral("h2"),         QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"),         QStringLiteral("h6"),         QStringLiteral("pre"),
        QStringLiteral("listing"),    QStringLiteral("form"),       QStringLiteral("table"),
        QStringLiteral("li"),         QStringLiteral("dd"),         QStringLiteral("dt"),
        QStringLiteral("hr")};
    return tags;
}

// HTML elements an end tag does not reach past; their own end tags close them wherever they are.
const QSet<QString> &htmlScopeTags()
{
    static const QSet<QString> tags{
        QStringLiteral("table"),   QStringLiteral("td"),       QStringLiteral("th"),
        QStringLiteral("caption"), QStringLiteral("marquee"),  QStringLiteral("object"),
        QStringLiteral("applet"),  QStringLiteral("template"), QStringLiteral("html")};
    return tags;
}

// The parts of svg and math that hold HTML: an end tag does not reach past them either.
const QSet<QString> &foreignScopeTags()
{
    static const QSet<QString> tags{QStringLiteral("mi"),    QStringLiteral("mo"),
                                    QStringLiteral("mn"),    QStringLiteral("ms"),
                                    QStringLiteral("mtext"), QStringLiteral("annotation-xml"),
                                    QStringLiteral("desc"),  QStringLiteral("foreignobject")};
    return tags;
}

// Elements an end tag does not reach past.
const QSet<QString> &scopeTags()
{
    static const QSet<QString> tags = htmlScopeTags() + foreignScopeTags();
    return tags;
}

// The elements the parser treats as special: the end tag of any other element (a span, a
// formatting element) closes nothing past one of them, and "</span>" inside "<span><div>" is
// ignored. Had the end tag closed them, the cap would count less than the parser opens.
const QSet<QString> &specialTags()
{
    static const QSet<QString> tags = [] {
        QSet<QString> special{
            QStringLiteral("address"),    QStringLiteral("applet"),   QStringLiteral("area"),
            QStringLiteral("article"),    QStringLiteral("aside"),    QStringLiteral("base"),
            QStringLiteral("basefont"),   QStringLiteral("bgsound"),  QStringLiteral("blockquote"),
            QStringLiteral("body"),       QStringLiteral("br"),       QStringLiteral("button"),
            QStringLiteral("caption"),    QStringLiteral("center"),   QStringLiteral("col"),
            QStringLiteral("colgroup"),   QStringLiteral("dd"),       QStringLiteral("details"),
            QStringLiteral("dir"),        QStringLiteral("div"),      QStringLiteral("dl"),
            QStringLiteral("dt"),         QStringLiteral("embed"),    QStringLiteral("fieldset"),
            QStringLiteral("figcaption"), QStringLiteral("figure"),   QStringLiteral("footer"),
            QStringLiteral("form"),       QStringLiteral("frame"),    QStringLiteral("frameset"),
            QStringLiteral("h1"),         QStringLiteral("h2"),       QStringLiteral("h3"),
            QStringLiteral("h4"),         QStringLiteral("h5"),       QStringLiteral("h6"),
            QStringLiteral("head"),       QStringLiteral("header"),   QStringLiteral("hgroup"),
            QStringLiteral("hr"),         QStringLiteral("html"),     QStringLiteral("iframe"),
            QStringLiteral("img"),        QStringLiteral("input"),    QStringLiteral("keygen"),
            QStringLiteral("li"),         QStringLiteral("link"),     QStringLiteral("listing"),
            QStringLiteral("main"),       QStringLiteral("marquee"),  QStringLiteral("menu"),
            QStringLiteral("meta"),       QStringLiteral("nav"),      QStringLiteral("noembed"),
            QStringLiteral("noframes"),   QStringLiteral("noscript"), QStringLiteral("object"),
            QStringLiteral("ol"),         QStringLiteral("p"),        QStringLiteral("param"),
            QStringLiteral("plaintext"),  QStringLiteral("pre"),      QStringLiteral("script"),
            QStringLiteral("search"),     QStringLiteral("section"),  QStringLiteral("select"),
            QStringLiteral("source"),     QStringLiteral("style"),    QStringLiteral("summary"),
            QStringLiteral("table"),      QStringLiteral("tbody"),    QStringLiteral("td"),
            QStringLiteral("template"),   QStringLiteral("textarea"), QStringLiteral("tfoot"),
            QStringLiteral("th"),         QStringLiteral("thead"),    QStringLiteral("title"),
            QStringLiteral("tr"),         QStringLiteral("track"),    QStringLiteral("ul"),
            QStringLiteral("wbr"),        QStringLiteral("xmp")};
        special.unite(scopeTags());
        return special;
    }();
    return tags;
}

// The end tags the parser closes their element with, through what was opened in it, when it is
// in scope; any other end tag closes nothing past a special element.
const QSet<QString> &scopedEndTags()
{
    static const QSet<QString> tags{
        QStringLiteral("address"),    QStringLiteral("article"), QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("button"),  QStringLiteral("center"),
        QStringLiteral("details"),    QStringLiteral("dialog"),  QStringLiteral("dir"),
        QStringLiteral("div"),        QStringLiteral("dl"),      QStringLiteral("fieldset"),
        QStringLiteral("figcaption"), QStringLiteral("figure"),  QStringLiteral("footer"),
        QStringLiteral("header"),     QStringLiteral("hgroup"),  QStringLiteral("listing"),
        QStringLiteral("main"),       QStringLiteral("menu"),    QStringLiteral("nav"),
        QStringLiteral("ol"),         QStringLiteral("pre"),     QStringLiteral("section"),
        QStringLiteral("summary"),    QStringLiteral("ul"),      QStringLiteral("p"),
        QStringLiteral("li"),         QStringLiteral("dd"),      QStringLiteral("dt"),
        QStringLiteral("h1"),         QStringLiteral("h2"),      QStringLiteral("h3"),
        QStringLiteral("h4"),         QStringLiteral("h5"),      QStringLiteral("h6"),
        QStringLiteral("applet"),     QStringLiteral("marquee"), QStringLiteral("object"),
        QStringLiteral("table"),      QStringLiteral("caption"), QStringLiteral("td"),
        QStringLiteral("th"),         QStringLiteral("tr"),      QStringLiteral("tbody"),
        QStringLiteral("thead"),      QStringLiteral("tfoot"),   QStringLiteral("template")};
    return tags;
}

// Whether svg or math is open.
bool insideForeign(const std::vector<QString> &open)
{
    return std::any_of(open.cbegin(), open.cend(), [](const QString &element) {
        return element == QLatin1String("svg") || element == QLatin1String("math");
    });
}

// Whether svg, math or select is open, where the parser reads the content of the raw-content
// tags as markup, or may.
bool insideForeignOrSelect(const std::vector<QString> &open)
{
    return std::any_of(open.cbegin(), open.cend(), [](const QString &element) {
        return element == QLatin1String("svg") || element == QLatin1String("math") ||
               element == QLatin1String("select");
    });
}

// Where a tag starting at `from` ('<') ends, one past its '>', honouring quoted attribute
// values; -1 when the text ends inside it.
qsizetype tagEnd(const QString &html, qsizetype from)
{
    const qsizetype size = html.size();
    // For an end tag the caller passes the position of its '/', so that this starts at the name in
    // both cases. In <a title="x>y"> the '>' at index 11 lies between quotes and is skipped; the
    // one at 14 ends the tag and 15 is returned.
    qsizetype i = from + 1;
    while (i < size && !isTagSpace(html[i]) && html[i] != QLatin1Char('/') &&
           html[i] != QLatin1Char('>'))
        ++i;
    while (i < size) {
        const QChar c = html[i];
        if (c == QLatin1Char('>'))
            return i + 1;
        if (isTagSpace(c) || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        // An attribute name (its first character may be '='), then perhaps its value.
        ++i;
        while (i < size && !isTagSpace(html[i]) && html[i] != QLatin1Char('/') &&
               html[i] != QLatin1Char('>') && html[i] != QLatin1Char('='))
            ++i;
        qsizetype j = i;
        while (j < size && isTagSpace(html[j]))
            ++j;
        // An attribute without a value. The scan goes on from the end of its name, and the blanks
        // after it are passed over by the outer loop.
        if (j >= size || html[j] != QLatin1Char('='))
            continue;
        ++j;
        while (j < size && isTagSpace(html[j]))
            ++j;
        if (j < size && (html[j] == QLatin1Char('"') || html[j] == QLatin1Char('\''))) {
            const qsizetype close = html.indexOf(html[j], j + 1);
            if (close < 0)
                return -1;
            i = close + 1;
        } else {
            // An unquoted value may contain '/', so only a blank or '>' ends it: in "<a
            // href=/x/y>" the value is "/x/y".
            while (j < size && !isTagSpace(html[j]) && html[j] != QLatin1Char('>'))
                ++j;
            i = j;
        }
    }
    return -1;
}

// The markup with everything nested deeper than kMaxLetterDepth reduced to its text: the tags
// past the cap are left out, their text stays where it was. The open elements are followed as
// the HTML parser would for the common cases (void elements, paragraphs and list items closed
// by their siblings, end tags within their scope and not past a special element, formatting
// opened again after the element it was in closed); where it differs it counts more depth,
// never less, so the parser's tree is never deeper than the cap allows.
QString limitNesting(const QString &html)
{
    const qsizetype size = html.size();
    QString out;
    out.reserve(size);
    std::vector<QString> open;
    std::vector<QString> dropped;
    // Formatting elements closed along with another element: the parser keeps them in its list
    // of active formatting elements and opens them again at the next text or start tag, so
    // they are counted again then. A cell, a caption or a template puts a marker in that list:
    // only what comes after the innermost marker is opened again, and the list is cleared back
    // to it when the marker's element closes; what came before stays for after it. Each entry
    // keeps how many markers were open when it went in.
    struct Reopened
    {
        QString name;
        int markers;
    };
    std::vector<Reopened> reopened;
    static const QSet<QString> formattingMarkers{
        QStringLiteral("td"),      QStringLiteral("th"),     QStringLiteral("caption"),
        QStringLiteral("marquee"), QStringLiteral("object"), QStringLiteral("applet"),
        QStringLiteral("template")};
    // How many markers are open among the first `count` open elements.
    const auto markersIn = [&open](qsizetype count) {
        int markers = 0;
        for (qsizetype j = 0; j < count; ++j)
            markers += formattingMarkers.contains(open[size_t(j)]) ? 1 : 0;
        return markers;
    };
    // Closes the elements from k up; `byItsEndTag`: the element at k is closed by its own end
    // tag, which takes it out of the parser's list as well.
    const auto closeFrom = [&open, &reopened, &markersIn](qsizetype k, bool byItsEndTag = false) {
        std::vector<QString> closed;
        for (qsizetype j = qsizetype(open.size()) - 1; j >= k + (byItsEndTag ? 1 : 0); --j) {
            const QString &element = open[size_t(j)];
            if (formattingMarkers.contains(element)) {
                // The list is cleared back to this marker: what went in inside it goes.
                closed.clear();
                const int inside = markersIn(j) + 1;
                std::erase_if(reopened,
                              [inside](const Reopened &entry) { return entry.markers >= inside; });
            } else if (formattingTags().contains(element) || element == QLatin1String("a")) {
                closed.push_back(element);
            }
        }
        open.resize(size_t(k));
        const int markers = markersIn(k);
        for (auto it = closed.rbegin(); it != closed.rend(); ++it)
            reopened.push_back({*it, markers});
        // The parser's list holds at most three alike after the last marker (they are written
        // without attributes, so the same name is alike) and one link: no more of them open
        // again.
        if (reopened.size() < 2)
            return;
        QHash<QString, int> kept;
        std::vector<Reopened> latest;
        for (auto it = reopened.rbegin(); it != reopened.rend(); ++it)
            if (it->markers != markers ||
                ++kept[it->name] <= (it->name == QLatin1String("a") ? 1 : 3))
                latest.push_back(*it);
        reopened.assign(latest.rbegin(), latest.rend());
    };
    const auto reopen = [&open, &dropped, &reopened, &markersIn] {
        if (reopened.empty())
            return;
        const int markers = markersIn(qsizetype(open.size()));
        for (const Reopened &entry : reopened) {
            if (entry.markers != markers)
                continue;
            if (dropped.empty() && qsizetype(open.size()) < kMaxLetterDepth)
                open.push_back(entry.name);
            else
                dropped.push_back(entry.name);
        }
        std::erase_if(reopened,
                      [markers](const Reopened &entry) { return entry.markers == markers; });
    };
    // Whether a table is open below the element at k: a table's part opened anywhere else was
    // ignored by the parser, and closing it would close what the parser keeps open.
    const auto inTable = [&open](qsizetype k) {
        for (qsizetype j = k - 1; j >= 0; --j)
            if (open[size_t(j)] == QLatin1String("table"))
                return true;
        return false;
    };
    static const QSet<QString> tableParts{
        QStringLiteral("td"),      QStringLiteral("th"),       QStringLiteral("tr"),
        QStringLiteral("tbody"),   QStringLiteral("thead"),    QStringLiteral("tfoot"),
        QStringLiteral("caption"), QStringLiteral("colgroup"), QStringLiteral("col")};
    // The parser ignores these in a body, start and end tags alike.
    static const QSet<QString> documentTags{QStringLiteral("html"), QStringLiteral("head"),
                                            QStringLiteral("body"), QStringLiteral("frameset")};
    const auto popTo = [](std::vector<QString> &stack, const QString &name, qsizetype reach,
                          bool scoped) {
        const qsizetype last = qsizetype(stack.size()) - 1;
        for (qsizetype k = last; k >= 0 && last - k < reach; --k) {
            if (stack[size_t(k)] == name) {
                stack.resize(size_t(k));
                return true;
            }
            if (scoped && scopeTags().contains(stack[size_t(k)]))
                return false;
        }
        return false;
    };
    // A start tag that closes an open sibling (a list item another one): the nearest element of
    // that name is closed with what was opened in it, unless a boundary comes first. `within`:
    // the elements it must have been opened in for the parser to have taken it at all (a cell
    // outside a table is ignored).
    const auto closeSibling = [&open, &closeFrom, &inTable](const QString &name,
                                                            const QSet<QString> &boundaries,
                                                            const QSet<QString> &within = {}) {
        for (qsizetype k = qsizetype(open.size()) - 1; k >= 0; --k) {
            const QString &element = open[size_t(k)];
            if (element == name) {
                if (!within.isEmpty() &&
                    (k == 0 || !within.contains(open[size_t(k - 1)]) || !inTable(k)))
                    return;
                closeFrom(k);
                return;
            }
            if (boundaries.contains(element) || scopeTags().contains(element))
                return;
        }
    };
    // An end tag as the parser takes it, closing no more than the parser would: a special
    // element's within its scope ("</li>" not past a list, "</p>" not past a button), any other
    // up to the nearest element of its name unless a special element comes first.
    static const QSet<QString> tableScoped{QStringLiteral("table"), QStringLiteral("td"),
                                           QStringLiteral("th"), QStringLiteral("caption")};
    const auto closeOpen = [&open, &closeFrom, &inTable](const QString &name) {
        // "</form>" takes the form out of the open elements but leaves what was opened in it
        // open (and in it); counted as closing nothing.
        if (name == QLatin1String("form"))
            return;
        if (!scopedEndTags().contains(name)) {
            for (qsizetype k = qsizetype(open.size()) - 1; k >= 0; --k) {
                if (open[size_t(k)] == name) {
                    closeFrom(k, true);
                    return;
                }
                if (specialTags().contains(open[size_t(k)]))
                    return;
            }
            return;
        }
        const bool listItem = name == QLatin1String("li");
        const bool paragraph = name == QLatin1String("p");
        for (qsizetype k = qsizetype(open.size()) - 1; k >= 0; --k) {
            const QString &element = open[size_t(k)];
            if (element == name) {
                if (!tableParts.contains(name) || inTable(k))
                    closeFrom(k);
                return;
            }
            // A table's parts close through anything but a template or another table (the
            // parser's table scope); "</template>" closes the nearest template wherever it is.
            if (name == QLatin1String("template"))
                continue;
            if (tableScoped.contains(name)) {
                if (element == QLatin1String("template") || element == QLatin1String("html") ||
                    element == QLatin1String("table"))
                    return;
                continue;
            }
            if (scopeTags().contains(element) ||
                (listItem && (element == QLatin1String("ul") || element == QLatin1String("ol"))) ||
                (paragraph && element == QLatin1String("button")))
                return;
        }
    };
    // A list item or a term closes the one before it only up to a special element other than
    // these (the list itself among them).
    static const QSet<QString> itemBoundaries =
        specialTags() -
        QSet<QString>{QStringLiteral("address"), QStringLiteral("div"), QStringLiteral("p")};
    static const QSet<QString> paragraphBoundaries{QStringLiteral("button")};
    static const QSet<QString> rowBoundaries{QStringLiteral("tbody"), QStringLiteral("thead"),
                                             QStringLiteral("tfoot")};
    static const QSet<QString> cellBoundaries{QStringLiteral("tr")};
    static const QSet<QString> rowParents{QStringLiteral("table"), QStringLiteral("tbody"),
                                          QStringLiteral("thead"), QStringLiteral("tfoot")};
    static const QSet<QString> cellParents = rowParents + QSet<QString>{QStringLiteral("tr")};

    qsizetype i = 0;
    while (i < size) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            out += QStringView(html).mid(i);
            break;
        }
        if (lt > i)
            reopen();
        out += QStringView(html).mid(i, lt - i);
        const QChar next = lt + 1 < size ? html[lt + 1] : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            qsizetype end = -1;
            if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
                end = html.indexOf(QLatin1String("-->"), lt + 4);
                end = end < 0 ? -1 : end + 3;
            } else {
                end = html.indexOf(QLatin1Char('>'), lt + 2);
                end = end < 0 ? -1 : end + 1;
            }
            if (end < 0) {
                out += QStringView(html).mid(lt);
                break;
            }
            out += QStringView(html).mid(lt, end - lt);
            i = end;
            continue;
        }
        const bool endTag = next == QLatin1Char('/');
        const qsizetype nameStart = endTag ? lt + 2 : lt + 1;
        if (nameStart >= size || !isAsciiLetter(html[nameStart])) {
            out += QLatin1Char('<');
            i = lt + 1;
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < size && !isTagSpace(html[nameEnd]) && html[nameEnd] != QLatin1Char('/') &&
               html[nameEnd] != QLatin1Char('>'))
            ++nameEnd;
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        const qsizetype end = tagEnd(html, endTag ? lt + 1 : lt);
        if (end < 0) {
            // The parser drops a tag the text ends in.
            break;
        }
        const QStringView tag = QStringView(html).mid(lt, end - lt);
        i = end;
        if (documentTags.contains(name) && !insideForeign(open)) {
            out += tag;
            continue;
        }
        // Block-level start tags are put in place before the parser opens the formatting
        // again (at the text in them).
        if (!endTag && !closesParagraphTags().contains(name) && !tableParts.contains(name) &&
            !rawContentTags().contains(name) && name != QLatin1String("plaintext"))
            reopen();

        if (endTag) {
            if (voidTags().contains(name)) {
                // Inside svg or math the parser may open an element for it (as for "<br>").
                if (!insideForeign(open))
                    out += tag;
            } else if (!dropped.empty()) {
                // Inside the flattened part: it closes one of the left-out elements, or is stray.
                popTo(dropped, name, kDeepEndTagReach, false);
            } else {
                closeOpen(name);
                out += tag;
            }
            continue;
        }

        if (rawContentTags().contains(name) || name == QLatin1String("plaintext")) {
            // Their content is text to the parser; they add one level at most.
            qsizetype close = size;
            if (name != QLatin1String("plaintext")) {
                const qsizetype found =
                    html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
                close = found < 0 ? size : found;
            }
            if (qsizetype(open.size()) < kMaxLetterDepth) {
                out += tag;
                // Inside svg or math these are ordinary elements whose content is markup, and
                // inside a select the parser ignores most of them; whether it does depends on
                // more than is followed here (integration points, tags that end the select or
                // break out of svg). Escaped, the content is text in every reading, so none of
                // it can nest.
                if (insideForeignOrSelect(open))
                    out += QStringView(html).mid(i, close - i).toString().toHtmlEscaped();
                else
                    out += QStringView(html).mid(i, close - i);
            } else if (name != QLatin1String("script") && name != QLatin1String("style")) {
                out += QStringView(html).mid(i, close - i).toString().toHtmlEscaped();
            }
            i = close;
            if (name != QLatin1String("plaintext") && close < size) {
                const qsizetype closeEnd = tagEnd(html, close + 1);
                if (closeEnd < 0)
                    break;
                if (qsizetype(open.size()) < kMaxLetterDepth)
                    out += QStringView(html).mid(close, closeEnd - close);
                i = closeEnd;
            }
            continue;
        }
        if (voidTags().contains(name) && !insideForeign(open)) {
            // They add no depth, so line breaks stay even in flattened content. Inside svg or
            // math the parser leaves some of them open ("<svg><br><br>" nests), so there they
            // are counted as any other element.
            out += tag;
            continue;
        }
        // Inside svg or math a start tag closes nothing (it nests, or leaves the svg first):
        // siblings are closed in HTML only.
        if (dropped.empty() && !insideForeign(open)) {
            if (closesParagraphTags().contains(name))
                closeSibling(QStringLiteral("p"), paragraphBoundaries);
            if (name == QLatin1String("li"))
                closeSibling(name, itemBoundaries);
            else if (name == QLatin1String("dd") || name == QLatin1String("dt")) {
                closeSibling(QStringLiteral("dd"), itemBoundaries);
                closeSibling(QStringLiteral("dt"), itemBoundaries);
            } else if (name == QLatin1String("tr"))
                closeSibling(name, rowBoundaries, rowParents);
            else if (name == QLatin1String("td") || name == QLatin1String("th")) {
                closeSibling(QStringLiteral("td"), cellBoundaries, cellParents);
                closeSibling(QStringLiteral("th"), cellBoundaries, cellParents);
            } else if (name == QLatin1String("option") && !open.empty() &&
                       open.back() == QLatin1String("option"))
                closeFrom(qsizetype(open.size()) - 1);
        }
        if (!dropped.empty() || qsizetype(open.size()) >= kMaxLetterDepth) {
            dropped.push_back(name);
            continue;
        }
        open.push_back(name);
        if (formattingTags().contains(name))
            out += QLatin1Char('<') + name + QLatin1Char('>');
        else
            out += tag;
    }
    return out;
}

// The text of every text node below, walked with a stack of its own.
QString gumboText(const GumboNode &root)
{
    QString text;
    std::vector<const GumboNode *> pending{&root};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            const GumboVector &children = node->v.element.children;
            // Pushed last to first, so that the stack gives the children back in document order.
            for (unsigned i = children.length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode *>(children.data[i - 1]));
        } else if (node->type != GUMBO_NODE_COMMENT) {
            text += QString::fromUtf8(node->v.text.text);
        }
    }
    return text;
}

// The parser's tree as HtmlNodes, built without recursion; an element the cap does not leave
// room for becomes the text it holds.
void convertChildren(const GumboNode &root, HtmlNode &target)
{
    struct Pending
    {
        // The parent is a plain pointer: the node is owned by its own parent's children. Those
        // lists may grow and move their shared pointers, but the nodes stay where they are.
        const GumboNode *node;
        HtmlNode *parent;
        qsizetype depth;
    };
    std::vector<Pending> pending;
    const GumboVector &rootChildren = root.v.element.children;
    for (unsigned i = rootChildren.length; i > 0; --i)
        pending.push_back({static_cast<const GumboNode *>(rootChildren.data[i - 1]), &target, 1});
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        const GumboNode &node = *item.node;
        auto converted = std::make_shared<HtmlNode>();
        switch (node.type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            // The fragment's direct children have depth 1, so an element at depth 64 is kept and
            // one at 65 becomes a single text node. The parser can add elements of its own, which
            // is why the cap is applied to its tree as well.
            if (item.depth > kMaxLetterDepth) {
                converted->kind = HtmlNode::Kind::text;
                converted->text = gumboText(node);
                break;
            }
            const GumboElement &element = node.v.element;
            converted->kind = HtmlNode::Kind::element;
            converted->name = tagNameOf(element);
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto *attribute =
                    static_cast<const GumboAttribute *>(element.attributes.data[i]);
                converted->attributes.append(
                    {QString::fromUtf8(attribute->name), QString::fromUtf8(attribute->value)});
            }
            // These entries refer to `converted` before it joins the tree below; the move there
            // hands over ownership without moving the node. Being pushed last to first, children
            // are also appended in order.
            for (unsigned i = element.children.length; i > 0; --i)
                pending.push_back({static_cast<const GumboNode *>(element.children.data[i - 1]),
                                   converted.get(), item.depth + 1});
            break;
        }
        case GUMBO_NODE_COMMENT:
            converted->kind = HtmlNode::Kind::comment;
            converted->text = QString::fromUtf8(node.v.text.text);
            break;
        default:
            converted->kind = HtmlNode::Kind::text;
            converted->text = QString::fromUtf8(node.v.text.text);
            break;
        }
        item.parent->children.push_back(std::move(converted));
    }
}

// Escapes in one pass, so the '&' of a reference just written is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Inside the double quotes of an attribute value, '<' and '>' need no
// escaping but '"' does.
QString escapeText(const QString &text, bool attribute)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (c == QChar(0x00A0))
            escaped += QLatin1String("&nbsp;");
        else if (attribute && c == QLatin1Char('"'))
            escaped += QLatin1String("&quot;");
        else if (!attribute && c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (!attribute && c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

// Declared ahead because this and serializeNode call each other. The recursion goes as deep as the
// tree, which parseLetterHtml bounds.
void serializeChildren(const HtmlNode &parent, QString &out);

void serializeNode(const HtmlNode &node, const HtmlNode &parent, QString &out)
{
    switch (node.kind) {
    case HtmlNode::Kind::text:
        out += parent.kind == HtmlNode::Kind::element && rawTextTags().contains(parent.name)
                   ? node.text
                   : escapeText(node.text, false);
        break;
    case HtmlNode::Kind::comment:
        out += QLatin1String("<!--") + node.text + QLatin1String("-->");
        break;
    case HtmlNode::Kind::element:
        out += QLatin1Char('<') + node.name;
        for (const auto &[name, value] : node.attributes)
            out += QLatin1Char(' ') + name + QLatin1String("=\"") + escapeText(value, true) +
                   QLatin1Char('"');
        out += QLatin1Char('>');
        if (voidTags().contains(node.name)) {
            // A void element has no children, but inside svg the parser may put the markup
            // after a "<br>" in it: that follows the element instead of being lost.
            serializeChildren(node, out);
            break;
        }
        serializeChildren(node, out);
        out += QLatin1String("</") + node.name + QLatin1Char('>');
        break;
    case HtmlNode::Kind::fragment:
        serializeChildren(node, out);
        break;
    }
}

void serializeChildren(const HtmlNode &parent, QString &out)
{
    for (const HtmlNodePtr &child : parent.children)
        serializeNode(*child, parent, out);
}

// Works from the bottom up: a child is cleaned first, then kept or replaced by what is left in it.
// A table with one cell holding "x" thus shrinks level by level to the text "x".
void clean(HtmlNode &parent)
{
    const std::vector<HtmlNodePtr> children = parent.children;
    std::vector<HtmlNodePtr> kept;
    kept.reserve(children.size());
    for (const HtmlNodePtr &child : children) {
        if (child->kind != HtmlNode::Kind::element) {
            kept.push_back(child);
            continue;
        }
        // This has to come before the unwrapping below, which would otherwise turn the script or
        // style source into visible text of the letter.
        if (child->name == QLatin1String("script") || child->name == QLatin1String("style"))
            continue;
        clean(*child);
        if (allowedTags().contains(child->name)) {
            // Read before the attributes are cleared. A link whose address is refused stays as an
            // "a" without attributes, so its text is not lost.
            const std::optional<QString> href = child->attribute(QStringLiteral("href"));
            child->attributes.clear();
            if (child->name == QLatin1String("a") && href && isAllowedLinkUrl(*href))
                child->attributes.append({QStringLiteral("href"), *href});
            kept.push_back(child);
        } else {
            // Its already cleaned children take its place and are not visited again.
            for (const HtmlNodePtr &grandChild : child->children)
                kept.push_back(grandChild);
        }
    }
    parent.children = std::move(kept);
}

void appendText(HtmlNode &node, const QString &text)
{
    auto line = std::make_shared<HtmlNode>();
    line->kind = HtmlNode::Kind::text;
    line->text = text;
    node.children.push_back(std::move(line));
}

// Puts the line breaks into the tree as text, since textContent joins texts with nothing between
// them: "<p>a</p><p>b<br>c</p>" then reads "a\nb\nc\n". This changes the tree, so it is meant for
// a copy that is not serialised afterwards.
void markLineBreaks(HtmlNode &node)
{
    static const QSet<QString> blocks{QStringLiteral("p"), QStringLiteral("div"),
                                      QStringLiteral("li"), QStringLiteral("blockquote")};
    for (HtmlNodePtr &child : node.children) {
        if (child->kind != HtmlNode::Kind::element)
            continue;
        if (child->name == QLatin1String("br")) {
            auto line = std::make_shared<HtmlNode>();
            line->kind = HtmlNode::Kind::text;
            line->text = QStringLiteral("\n");
            // `child` refers to the entry in the list, so this puts the text in the place of the
            // "br".
            child = std::move(line);
            continue;
        }
        // The break goes at the end of the block's own children, after those of nested blocks. The
        // list being walked here is not resized, so the loop's references stay valid.
        markLineBreaks(*child);
        if (blocks.contains(child->name))
            appendText(*child, QStringLiteral("\n"));
    }
}

// The elements a letter's text is laid out in as paragraphs of their own.
bool isBlock(const HtmlNode &node)
{
    static const QSet<QString> blocks{QStringLiteral("p"),  QStringLiteral("div"),
                                      QStringLiteral("li"), QStringLiteral("blockquote"),
                                      QStringLiteral("ul"), QStringLiteral("ol")};
    return node.kind == HtmlNode::Kind::element && blocks.contains(node.name);
}

// Finds blocks at any depth, so that an inline element around a block, such as a span holding a
// div, is not taken for part of a run.
bool holdsBlock(const HtmlNode &node)
{
    return std::any_of(node.children.cbegin(), node.children.cend(), [](const HtmlNodePtr &child) {
        return isBlock(*child) || holdsBlock(*child);
    });
}

// Every text below shows its direction controls as codes; whether any of it is more than blanks.
bool showControls(HtmlNode &node)
{
    if (node.kind == HtmlNode::Kind::text) {
        node.text = visibleBidiControls(node.text);
        return !node.text.trimmed().isEmpty();
    }
    bool text = false;
    // The call stands first so that it is made for each child; the other way round, `||` would
    // skip the children after the first one with text and leave their controls unconverted.
    for (const HtmlNodePtr &child : node.children)
        text = showControls(*child) || text;
    return text;
}

HtmlNodePtr textNode(char16_t c)
{
    auto node = std::make_shared<HtmlNode>();
    node->kind = HtmlNode::Kind::text;
    node->text = QString(QChar(c));
    return node;
}

// Each run of inline content between two blocks (a paragraph's text, with its marks and line
// breaks) goes into a first-strong isolate of its own: it reads in the direction of its first
// letter and cannot turn around the runs beside it.
void isolateRuns(HtmlNode &parent)
{
    std::vector<HtmlNodePtr> out;
    out.reserve(parent.children.size() + 2);
    // An index, not an iterator, because `out` grows while the run is open.
    std::optional<size_t> runStart;
    bool runHasText = false;
    const auto closeRun = [&] {
        // A run of blanks, such as the line feed between two paragraphs, gets no isolate. For "Hi
        // ", a "b" and then a "p", the run starts at 0 and the result is opening mark, "Hi ", "b",
        // closing mark, "p". The marks are added after showControls has gone over the run, so they
        // are not turned into codes themselves.
        if (runStart && runHasText) {
            out.insert(out.begin() + qsizetype(*runStart), textNode(0x2068));
            out.push_back(textNode(0x2069));
        }
        runStart.reset();
        runHasText = false;
    };
    for (const HtmlNodePtr &child : parent.children) {
        // A comment shows nothing, so it neither ends a run nor starts one.
        if (child->kind == HtmlNode::Kind::comment) {
            out.push_back(child);
            continue;
        }
        if (isBlock(*child) || holdsBlock(*child)) {
            closeRun();
            isolateRuns(*child);
            out.push_back(child);
            continue;
        }
        if (!runStart)
            runStart = out.size();
        // The call comes first here too, so that every part of the run has its controls shown.
        runHasText = showControls(*child) || runHasText;
        out.push_back(child);
    }
    // Closes a run that reaches the end of the parent with no block after it.
    closeRun();
    parent.children = std::move(out);
}

} // namespace

// Names are compared exactly, and the first match wins; an attribute that is present but empty
// gives an empty string, a missing one nullopt.
std::optional<QString> HtmlNode::attribute(const QString &attributeName) const
{
    for (const auto &[name, value] : attributes)
        if (name == attributeName)
            return value;
    return std::nullopt;
}

QString HtmlNode::textContent() const
{
    if (kind == Kind::text)
        return text;
    if (kind == Kind::comment)
        return {};
    QString content;
    for (const HtmlNodePtr &child : children)
        content += child->textContent();
    return content;
}

HtmlNodePtr parseLetterHtml(const QString &html)
{
    auto fragment = std::make_shared<HtmlNode>();
    fragment->kind = HtmlNode::Kind::fragment;
    // Gumbo's nodes point into this buffer, and tagNameOf reads names from it, so it has to live
    // until the conversion is done.
    const QByteArray utf8 = limitNesting(html).toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    // Parsed as if it stood inside a body, so the letter gets no html, head or body elements
    // around it.
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    // Parse errors are never read; recording them copies the open elements each time.
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return fragment;
    // A fragment's nodes are the children of the root element the parser puts around them.
    const GumboNode *root = output->root;
    if (root && root->type == GUMBO_NODE_ELEMENT)
        convertChildren(*root, *fragment);
    // Comes after the conversion, which has copied names, attributes and texts into QStrings; the
    // gumbo nodes are gone from here on.
    gumbo_destroy_output(&options, output);
    return fragment;
}

QString serializeHtmlNode(const HtmlNode &node)
{
    QString out;
    serializeChildren(node, out);
    return out;
}

QString sanitizeLetterHtml(const QString &html)
{
    const HtmlNodePtr fragment = parseLetterHtml(html);
    clean(*fragment);
    return serializeHtmlNode(*fragment);
}

// The tree is cleaned first, so the isolates are placed around the elements that really remain.
QString isolatedLetterHtml(const QString &html)
{
    const HtmlNodePtr fragment = parseLetterHtml(html);
    clean(*fragment);
    isolateRuns(*fragment);
    return serializeHtmlNode(*fragment);
}

QString letterHtmlToText(const QString &html)
{
    // Sanitising first removes script and style, whose source would otherwise count as text, and
    // leaves just the tags markLineBreaks knows. The final trim takes off the break after the last
    // block.
    const HtmlNodePtr fragment = parseLetterHtml(sanitizeLetterHtml(html));
    markLineBreaks(*fragment);
    return fragment->textContent().trimmed();
}

bool isAllowedLinkUrl(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        return true;
    // Any other scheme, such as "javascript:", is refused. What remains has none: "/x" passes,
    // "page.html" does not, and neither does "//host/x", which would lead to another host.
    if (!scheme.isEmpty())
        return false;
    return link.startsWith(QLatin1Char('/')) && !link.startsWith(QLatin1String("//"));
}

std::optional<QMap<QString, QString>> letterBodyStyle(const QString &elementName)
{
    // The name is compared exactly. Nullopt means there is no style for the element, which differs
    // from an empty map.
    if (elementName != QLatin1String("body"))
        return std::nullopt;
    return QMap<QString, QString>{{QStringLiteral("margin"), QStringLiteral("0")}};
}

} // namespace vesk
