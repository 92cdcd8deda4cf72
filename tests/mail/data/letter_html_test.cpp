// The letter body clean-up, its plain text and the link check, on the markup that matters:
// script and handlers, disallowed links, foreign elements, blocks and line breaks, and markup
// that is not well formed; the shown form with each paragraph isolated.

#include "mail/data/letter_html.h"
#include "support/bidi_contained.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using namespace vesk;

namespace {

// The cases show three outcomes. A wrapper outside the subset goes but its text stays (h1, table,
// custom-tag); script and style go with their content; a kept element loses attributes such as
// onclick, target, style or a javascript: href. Missing end tags are supplied, so "<b>unclosed
// <i>nested" comes back closed in the right order, and comments pass through.
TEST(LetterHtml, SanitizeKeepsOnlyTheSafeSubset)
{
    const struct
    {
        const char *html;
        const char *clean;
    } cases[] = {
        {R"x(<p onclick="steal()">Hi<script>alert(1)</script></p>)x", "<p>Hi</p>"},
        {R"x(<a href="javascript:alert(1)" target="_blank">go</a>)x", "<a>go</a>"},
        {R"(<a href="https://example.org/?a=1&amp;b=2" target="_blank">go</a>)",
         R"(<a href="https://example.org/?a=1&amp;b=2">go</a>)"},
        {"<h1><b>T</b></h1>", "<b>T</b>"},
        {R"x(<img src="x.png" onerror="x()">)x", ""},
        {"<table><tr><td>cell</td></tr></table>after", "cellafter"},
        {R"(<span style="color:red">red</span><style>p{}</style>)", "<span>red</span>"},
        {"<div><custom-tag>x<em>y</em></custom-tag><br></div>", "<div>x<em>y</em><br></div>"},
        {"<b>unclosed <i>nested", "<b>unclosed <i>nested</i></b>"},
        {"1 &lt; 2 &amp; <!-- note --> 3", "1 &lt; 2 &amp; <!-- note --> 3"},
        {"", ""},
    };
    for (const auto &c : cases) {
        // Adds the markup to a failure message; all cases share one EXPECT line and could not be
        // told apart otherwise.
        SCOPED_TRACE(c.html);
        EXPECT_EQ(sanitizeLetterHtml(QString::fromUtf8(c.html)), QString::fromUtf8(c.clean));
    }
}

// A line break stands between blocks, not after each: two divs give "a\nb" with nothing trailing,
// and an empty paragraph gives no line. The end of a list followed by a quote is still a single
// break. Entities come out decoded and script content is left out.
TEST(LetterHtml, PlainTextBreaksLinesAtBlocksAndBreaks)
{
    const struct
    {
        const char *html;
        const char *text;
    } cases[] = {
        {"<div>a</div><div>b</div>", "a\nb"},
        {"x<br>y", "x\ny"},
        {"<p></p>", ""},
        {"<ul><li>one</li><li>two</li></ul><blockquote>q</blockquote>", "one\ntwo\nq"},
        {"<p>a &amp; b</p><script>no</script>", "a & b"},
        {"<p>سلام <b>دنیا</b></p>", "سلام دنیا"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(letterHtmlToText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text));
    }
}

// Accepted are http, https and mailto in either case, and paths that start with exactly one slash.
// Two slashes name another host, so "//evil.example/x" is refused although it also starts with a
// slash. A leading space is not trimmed away, and relative paths, fragments and the empty string
// are refused.
TEST(LetterHtml, AllowedLinks)
{
    const struct
    {
        const char *link;
        bool allowed;
    } cases[] = {
        {"/mail?letter=1", true},
        {"//evil.example/x", false},
        {"relative/path", false},
        {" /mail", false},
        {"mailto:someone@example.org", true},
        {"HTTPS://example.org", true},
        {"http://example.org", true},
        {"ftp://example.org/file", false},
        {"javascript:alert(1)", false},
        {"#top", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(isAllowedLinkUrl(QString::fromLatin1(c.link)), c.allowed);
    }
}

// How deep the parsed fragment nests, walked with a stack of its own.
int depthOf(const HtmlNode &root)
{
    int deepest = 0;
    // Holds plain pointers into the tree, so the root has to stay alive during the walk.
    std::vector<std::pair<const HtmlNode *, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        // A copy, not a reference: the entry is removed on the next line.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const HtmlNodePtr &child : node->children)
            pending.push_back({child.get(), depth + 1});
    }
    return deepest;
}

// A hostile sender nests tags tens of thousands deep; the parser then took minutes and the
// walks ran out of stack. The deep part is flattened into its text, in every kind of nesting
// the parser builds differently, including formatting elements it opens again after each
// paragraph, and tags whose content is text in a body but markup inside svg, math or a select
// (or the other way round). The bodies are parsed on a thread with a small stack, where the
// parser's own recursive clean-up of a tree deeper than the cap would overflow it.
TEST(LetterHtml, DeepMarkupKeepsItsTextWithinTheDepthCap)
{
    const int depth = 50000;
    const QString deepDivs = QStringLiteral("<div>").repeated(40);
    const QString closedDivs = QStringLiteral("</div>").repeated(40);
    const struct
    {
        const char *name;
        QString html;
    } cases[] = {
        {"style in svg", QStringLiteral("<svg><style>") + QStringLiteral("<g>").repeated(depth) +
                             QStringLiteral("</style>deep text")},
        {"title in svg", QStringLiteral("<svg><title>") + QStringLiteral("<div>").repeated(depth) +
                             QStringLiteral("deep text")},
        {"plaintext in math", QStringLiteral("<math><plaintext>") +
                                  QStringLiteral("<mi>").repeated(depth) +
                                  QStringLiteral("deep text")},
        {"textarea in svg", QStringLiteral("<svg><textarea>") +
                                QStringLiteral("<g>").repeated(depth) +
                                QStringLiteral("deep text")},
        {"a select its style tag does not open", QStringLiteral("<select><style></select>") +
                                                     QStringLiteral("<div>").repeated(depth) +
                                                     QStringLiteral("deep text")},
        {"end tags in a select's script", (deepDivs + QStringLiteral("<select><script>") +
                                           closedDivs + QStringLiteral("</script></select>"))
                                                  .repeated(depth / 80) +
                                              QStringLiteral("deep text")},
        // Tags the parser closes less than it might seem: an end tag stops at a block, a
        // list, a template or svg's HTML part; formatting closed with a block opens again, after
        // a table as well when it was closed before a cell; a cell outside a table, "<body>" and
        // "<head>" are ignored; "<br>" inside svg stays open.
        {"inline end tags past blocks",
         QStringLiteral("<span><div></span>").repeated(depth) + QStringLiteral("deep text")},
        {"formatting end tags past blocks",
         QStringLiteral("<b><div></b><a href=\"https://x.org\"><p></a>").repeated(depth / 2) +
             QStringLiteral("deep text")},
        {"item end tags past lists",
         QStringLiteral("<li><ul></li>").repeated(depth) + QStringLiteral("deep text")},
        {"items and options past blocks",
         QStringLiteral("<li><center><li><option><div><option>").repeated(depth / 2) +
             QStringLiteral("deep text")},
        {"end tags past svg's HTML part",
         (deepDivs + QStringLiteral("<svg><foreignObject>") + closedDivs).repeated(depth / 80) +
             QStringLiteral("deep text")},
        {"formatting opened again",
         QStringLiteral("<span><em>x</span>").repeated(depth) + QStringLiteral("deep text")},
        {"cells outside a table",
         QStringLiteral("<div><td><span><td>").repeated(depth / 2) + QStringLiteral("deep text")},
        {"body and head tags",
         QStringLiteral("<body><div></body><head><p></head>").repeated(depth / 2) +
             QStringLiteral("deep text")},
        {"breaks in svg", QStringLiteral("<svg>") + QStringLiteral("<br>").repeated(depth) +
                              QStringLiteral("deep text")},
        {"end tags in a style of svg's HTML part",
         (deepDivs + QStringLiteral("<svg><foreignObject><style>") + closedDivs +
          QStringLiteral("</style></foreignObject></svg>"))
                 .repeated(depth / 80) +
             QStringLiteral("deep text")},
        {"divs", QStringLiteral("<div>").repeated(depth) + QStringLiteral("deep text")},
        {"closed quotes",
         QStringLiteral("<blockquote>").repeated(depth) + QStringLiteral("deep text") +
             QStringLiteral("</blockquote>").repeated(depth) + QStringLiteral("after")},
        {"lists", QStringLiteral("<ul><li>").repeated(depth) + QStringLiteral("deep text")},
        {"bold", QStringLiteral("<b>").repeated(depth) + QStringLiteral("deep text")},
        {"tables",
         QStringLiteral("<table><tr><td>").repeated(depth / 10) + QStringLiteral("deep text")},
        {"links", QStringLiteral("<a href=\"https://x.org\"><span>").repeated(depth) +
                      QStringLiteral("deep text")},
        {"formatting kept past a cell",
         QStringLiteral("<p><b>x</p><table><td>y</td></table>z").repeated(depth / 4) +
             QStringLiteral("deep text")},
        {"reopened formatting",
         [&] {
             QString html;
             for (int i = 0; i < depth / 10; ++i)
                 html += QStringLiteral("<p><b class=\"c%1\">x</p>").arg(i);
             return html + QStringLiteral("deep text");
         }()},
    };
    std::unique_ptr<QThread> thread(QThread::create([&cases] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const QString clean = sanitizeLetterHtml(c.html);
            EXPECT_LE(depthOf(*parseLetterHtml(clean)), kLetterHtmlMaxDepth + 1);
            EXPECT_LE(depthOf(*parseLetterHtml(c.html)), kLetterHtmlMaxDepth + 1);
            const QString text = letterHtmlToText(c.html);
            EXPECT_TRUE(text.contains(QStringLiteral("deep text")));
            if (QString(c.name) == QLatin1String("closed quotes")) {
                EXPECT_TRUE(text.endsWith(QStringLiteral("after")));
            }
        }
    }));
    thread->setStackSize(256 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait());
}

// The cap counts what the parser would open, so ordinary letters keep their structure: up to
// the cap nothing is flattened, and siblings that close each other never add depth.
TEST(LetterHtml, OrdinaryMarkupKeepsItsStructure)
{
    // Exactly at the cap: the markup comes back unchanged.
    const QString nested = QStringLiteral("<div>").repeated(kLetterHtmlMaxDepth) +
                           QStringLiteral("x") +
                           QStringLiteral("</div>").repeated(kLetterHtmlMaxDepth);
    EXPECT_EQ(sanitizeLetterHtml(nested), nested);
    // One div more than the cap: one level is dropped, and the "x" stays inside the remaining
    // ones.
    EXPECT_EQ(sanitizeLetterHtml(QStringLiteral("<div>") + nested + QStringLiteral("</div>")),
              QStringLiteral("<div>").repeated(kLetterHtmlMaxDepth) + QStringLiteral("x") +
                  QStringLiteral("</div>").repeated(kLetterHtmlMaxDepth));

    // Each case has many tags but little real depth. A new <p>, <li>, <tr> or <td> closes the one
    // before it, and tags inside comments, quoted attributes or scripts open nothing. Counting the
    // commented divs, for example, would add 400 levels over 200 repeats and flatten the later
    // ones.
    const struct
    {
        const char *name;
        QString html;
        QString clean;
    } cases[] = {
        {"open paragraphs", QStringLiteral("<p>line").repeated(300),
         QStringLiteral("<p>line</p>").repeated(300)},
        {"open items", QStringLiteral("<ul>") + QStringLiteral("<li>item").repeated(300),
         QStringLiteral("<ul>") + QStringLiteral("<li>item</li>").repeated(300) +
             QStringLiteral("</ul>")},
        {"open rows", QStringLiteral("<table>") + QStringLiteral("<tr><td>a<td>b").repeated(100),
         QStringLiteral("ab").repeated(100)},
        {"breaks and comments",
         QStringLiteral("<div>a<br>b<!-- <div><div> -->c</div>").repeated(200),
         QStringLiteral("<div>a<br>b<!-- <div><div> -->c</div>").repeated(200)},
        {"a quoted '>' in an attribute",
         QStringLiteral("<span title=\"<div>>\">t</span>").repeated(200),
         QStringLiteral("<span>t</span>").repeated(200)},
        {"script content", QStringLiteral("<p><script><div><div></script>t</p>").repeated(100),
         QStringLiteral("<p>t</p>").repeated(100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sanitizeLetterHtml(c.html), c.clean);
    }
}

TEST(LetterHtml, BodyStyleOnlyForTheBody)
{
    // Fatal, because the next line dereferences the result, which is empty for elements without a
    // style.
    ASSERT_TRUE(letterBodyStyle(QStringLiteral("body")));
    EXPECT_EQ(letterBodyStyle(QStringLiteral("body"))->value(QStringLiteral("margin")), "0");
    EXPECT_FALSE(letterBodyStyle(QStringLiteral("p")));
}

// "{" and "}" stand for the first-strong isolate and its end.
QString isolates(const char *text)
{
    // Every brace in the expected text is replaced, so a case cannot contain a literal one.
    return QString::fromUtf8(text).replace(u'{', QChar(0x2068)).replace(u'}', QChar(0x2069));
}

// One isolate wraps each run of inline content, nested tags and <br> included; a block inside ends
// the run, so loose text, block and tail get one each. Runs of nothing but white space get none.
// An override or an unclosed isolate is replaced by its visible name, as in "[U+202E]", also when
// it was written as an entity, while a properly paired isolate is kept.
TEST(LetterHtml, ShownBodyIsolatesEachParagraphAndShowsItsControls)
{
    const struct
    {
        const char *html;
        const char *shown;
    } cases[] = {
        {"<p>a <b>b</b> c</p><p>d</p>", "<p>{a <b>b</b> c}</p><p>{d}</p>"},
        {"loose <i>text</i><div>block</div>tail", "{loose <i>text</i>}<div>{block}</div>{tail}"},
        {"x<br>y", "{x<br>y}"},
        {"<ul>\n<li>one</li>\n<li>two</li>\n</ul>", "<ul>\n<li>{one}</li>\n<li>{two}</li>\n</ul>"},
        {"<span><div>inner</div></span>", "<span><div>{inner}</div></span>"},
        {"<p> </p><p></p>", "<p> </p><p></p>"},
        {"<p>\u202Egpj.exe</p>", "<p>{[U+202E]gpj.exe}</p>"},
        {"<p>\u2066open</p><p>\u2067paired\u2069</p>",
         "<p>{[U+2066]open}</p><p>{\u2067paired\u2069}</p>"},
        {"<p>&#x202E;gpj.exe</p>", "<p>{[U+202E]gpj.exe}</p>"},
        {"<a href=\"https://x.org/\">\u202Elink</a>",
         "{<a href=\"https://x.org/\">[U+202E]link</a>}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(isolatedLetterHtml(QString::fromUtf8(c.html)), isolates(c.shown));
    }
    // What is sent is not touched.
    EXPECT_EQ(sanitizeLetterHtml(QStringLiteral("<p>\u202Ex</p>")),
              QStringLiteral("<p>\u202Ex</p>"));
}

TEST(LetterHtml, IsolatedParagraphsKeepTheDirectionOfTheirText)
{
    QTextDocument document;
    // Each paragraph now begins with an isolate character, and the document must still take the
    // direction from the letters behind it: right to left for the Persian one, left to right for
    // "Hello".
    document.setHtml(isolatedLetterHtml(QString::fromUtf8("<p>سلام دنیا</p><p>Hello</p>")));
    // With exactly two blocks, the first and the last are the two paragraphs.
    ASSERT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.firstBlock().textDirection(), Qt::RightToLeft);
    EXPECT_EQ(document.lastBlock().textDirection(), Qt::LeftToRight);
    EXPECT_TRUE(test::bidiContained(document.toPlainText()));
}

// The letter view parses a body on the GUI thread while a worker parses the same one: the
// clean-up and the parser keep no state between calls, so four threads at once get what one
// gets alone, and nothing corrupts the heap.
TEST(LetterHtml, TheSameHostileBodiesParseAlikeOnFourThreadsAtOnce)
{
    // Chosen to reach different parser paths: deep nesting, wrongly nested formatting, tables in
    // tables, foreign elements, obsolete tags and unfinished markup. The last one also carries a
    // NUL and half of a surrogate pair. The threads share these strings and only read them.
    const QString bodies[] = {
        QStringLiteral("<div>").repeated(5000) + QStringLiteral("deep"),
        QStringLiteral("<b><i><u>").repeated(2000) + QStringLiteral("x</p>").repeated(100),
        QStringLiteral("<a href=\"https://x.org\"><b><div></a>x</b></div>").repeated(500),
        QStringLiteral("<table><tr><td><table><template><tr><td>").repeated(200),
        QStringLiteral("<math><mi><svg><foreignObject><p><select><option>").repeated(300),
        QStringLiteral("<p><b class=\"c\">x</p>").repeated(3000),
        QStringLiteral("<frameset><form><form><isindex><image src=x><ruby><rt>a"),
        QStringLiteral("<plaintext><script>alert(1)</script>"),
        QStringLiteral("<scr<script>ipt><style>a{}</style x=\"><textarea>").repeated(200),
        QStringLiteral("<div title='\"").repeated(300) + QChar(0) + QChar(0xD800) +
            QStringLiteral("<!-- x --><!x><?x><"),
    };
    // Gives three results per body in a fixed order, 30 in all, so two runs can be compared as
    // whole lists.
    const auto render = [&bodies] {
        QStringList out;
        for (const QString &body : bodies) {
            out.append(serializeHtmlNode(*parseLetterHtml(body)));
            out.append(sanitizeLetterHtml(body));
            out.append(letterHtmlToText(body));
        }
        return out;
    };
    const QStringList alone = render();
    // Sized before any thread starts: each thread writes through a reference to its own element,
    // and growing the vector would invalidate it.
    std::vector<QStringList> results(4);
    std::vector<std::thread> threads;
    for (QStringList &result : results)
        threads.emplace_back([&result, &render] {
            // Repeats the work so that the threads overlap for longer; the last round's result is
            // the one compared.
            for (int round = 0; round < 3; ++round)
                result = render();
        });
    // Joined before the results are read, and before the vector is destroyed: destroying a thread
    // that is still joinable ends the program.
    for (std::thread &thread : threads)
        thread.join();
    for (const QStringList &result : results)
        EXPECT_EQ(result, alone);
}

} // namespace
