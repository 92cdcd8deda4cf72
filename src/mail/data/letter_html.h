#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vesk {

// A node of a parsed letter body: the fragment itself, an element, a text or a comment.
struct HtmlNode
{
    enum class Kind
    {
        fragment,
        element,
        text,
        comment
    };

    Kind kind = Kind::fragment;
    // The tag name in lower case (elements only).
    QString name{};
    QList<QPair<QString, QString>> attributes{};
    // The text of a text or comment node.
    QString text{};
    std::vector<std::shared_ptr<HtmlNode>> children{};

    std::optional<QString> attribute(const QString &attributeName) const;
    // The text of every text node below, in document order.
    QString textContent() const;
};

using HtmlNodePtr = std::shared_ptr<HtmlNode>;

// Letter bodies are HTML written by other clients, the writing assistant and the composer;
// before one is shown, printed or sent it is reduced to a small safe subset. These functions
// have no state and never fail: malformed markup is repaired by the HTML parser first.

// How deep a parsed body nests at most: whatever lies deeper becomes the text it holds, so
// that no walk of a body, however it was written, runs out of stack or time.
inline constexpr int kLetterHtmlMaxDepth = 64;

// Parses the text as an HTML fragment in body context, nested at most kLetterHtmlMaxDepth deep.
HtmlNodePtr parseLetterHtml(const QString &html);
// The markup of the node's children (its inner HTML).
QString serializeHtmlNode(const HtmlNode &node);
// Keeps the tags b, strong, i, em, u, s, a, ul, ol, li, br, p, div, span and blockquote with no
// attribute but an allowed "href" on "a"; removes script and style with their content; any
// other element is replaced by its (cleaned) children.
QString sanitizeLetterHtml(const QString &html);
// The body as it is shown: sanitised as above, each paragraph's run of text in a first-strong
// isolate and every direction control of the letter shown as a code (visibleBidiControls), so
// that no text of the letter reorders another. Only for showing: what is sent stays as written.
QString isolatedLetterHtml(const QString &html);
// The plain text of a body, with a line break for each "br" and after each paragraph, block,
// list item and quote; trimmed.
QString letterHtmlToText(const QString &html);
// http, https and mailto addresses, and root-relative paths ("/x", not "//x").
bool isAllowedLinkUrl(const QString &link);
// The style the letter body renderer gives an element: "margin: 0" for "body", else none.
std::optional<QMap<QString, QString>> letterBodyStyle(const QString &elementName);

} // namespace vesk
