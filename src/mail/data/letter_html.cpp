#include "letter_html.h"

#include <QSet>
#include <QUrl>

#include <gumbo.h>

namespace vesk {

namespace {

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

QString tagNameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

HtmlNodePtr convert(const GumboNode &node)
{
    auto converted = std::make_shared<HtmlNode>();
    switch (node.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement &element = node.v.element;
        converted->kind = HtmlNode::Kind::element;
        converted->name = tagNameOf(element);
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            converted->attributes.append(
                {QString::fromUtf8(attribute->name), QString::fromUtf8(attribute->value)});
        }
        for (unsigned i = 0; i < element.children.length; ++i)
            converted->children.push_back(
                convert(*static_cast<const GumboNode *>(element.children.data[i])));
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
    return converted;
}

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
        if (voidTags().contains(node.name))
            break;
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
        if (child->name == QLatin1String("script") || child->name == QLatin1String("style"))
            continue;
        clean(*child);
        if (allowedTags().contains(child->name)) {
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
            child = std::move(line);
            continue;
        }
        markLineBreaks(*child);
        if (blocks.contains(child->name))
            appendText(*child, QStringLiteral("\n"));
    }
}

} // namespace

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
    const QByteArray utf8 = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return fragment;
    // A fragment's nodes are the children of the root element the parser puts around them.
    const GumboNode *root = output->root;
    if (root && root->type == GUMBO_NODE_ELEMENT) {
        const GumboVector &children = root->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            fragment->children.push_back(
                convert(*static_cast<const GumboNode *>(children.data[i])));
    }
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

QString letterHtmlToText(const QString &html)
{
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
    if (!scheme.isEmpty())
        return false;
    return link.startsWith(QLatin1Char('/')) && !link.startsWith(QLatin1String("//"));
}

std::optional<QMap<QString, QString>> letterBodyStyle(const QString &elementName)
{
    if (elementName != QLatin1String("body"))
        return std::nullopt;
    return QMap<QString, QString>{{QStringLiteral("margin"), QStringLiteral("0")}};
}

} // namespace vesk
