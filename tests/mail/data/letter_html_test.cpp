// The letter body clean-up, its plain text and the link check, on the markup that matters:
// script and handlers, disallowed links, foreign elements, blocks and line breaks, and markup
// that is not well formed.

#include "mail/data/letter_html.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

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
        SCOPED_TRACE(c.html);
        EXPECT_EQ(sanitizeLetterHtml(QString::fromUtf8(c.html)), QString::fromUtf8(c.clean));
    }
}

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

TEST(LetterHtml, BodyStyleOnlyForTheBody)
{
    ASSERT_TRUE(letterBodyStyle(QStringLiteral("body")));
    EXPECT_EQ(letterBodyStyle(QStringLiteral("body"))->value(QStringLiteral("margin")), "0");
    EXPECT_FALSE(letterBodyStyle(QStringLiteral("p")));
}

} // namespace
