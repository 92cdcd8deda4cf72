#include "ai_message_looks.h"

#include "ai/data/ai_markdown.h"
#include "ai_image_aspect_cache.h"
#include "ai_message_menus.h"
#include "ai_message_rules.h"
#include "core/locale/persian_digits.h"
#include "core/locale/text_direction.h"
#include "core/providers/engine_services.h"
#include "ui_kit/input/clipboard_copy.h"
#include "ui_kit/looks/text_line_height.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <QUrl>

namespace vesk {

namespace {

QList<double> numbers(const QVariant &value)
{
    QList<double> out;
    for (const QVariant &item : value.toList())
        out.append(item.toDouble());
    return out;
}

QVariantList sectionsValue(const AiMessageMenus::Sections &sections)
{
    QVariantList out;
    for (const QList<AiMessageMenus::Item> &section : sections) {
        QVariantList items;
        for (const AiMessageMenus::Item &item : section) {
            const QString variant =
                item.variant == AiMessageMenus::Item::Variant::success ? QStringLiteral("success")
                : item.variant == AiMessageMenus::Item::Variant::error ? QStringLiteral("error")
                                                                       : QStringLiteral("normal");
            items.append(QVariantMap{{QStringLiteral("labelKey"), item.labelKey},
                                     {QStringLiteral("icon"), item.icon},
                                     {QStringLiteral("variant"), variant},
                                     {QStringLiteral("action"), item.action}});
        }
        out.append(QVariant(items));
    }
    return out;
}

} // namespace

double AiMessageLooks::assistantTextWidth(double offered) const
{
    return AiMessageRules::assistantTextWidth(offered);
}

double AiMessageLooks::assistantBubbleWidth(const QVariantMap &m) const
{
    AiMessageRules::AssistantWidthInput input;
    input.offered = m.value(QStringLiteral("offered")).toDouble();
    input.contentWidth = m.value(QStringLiteral("contentWidth")).toDouble();
    input.contentBlank = m.value(QStringLiteral("contentBlank"), true).toBool();
    input.labelWidth = m.value(QStringLiteral("labelWidth")).toDouble();
    input.timeWidth = m.value(QStringLiteral("timeWidth")).toDouble();
    if (const QVariant g = m.value(QStringLiteral("generatingWidth")); g.isValid() && !g.isNull())
        input.generatingWidth = g.toDouble();
    input.hasFence = m.value(QStringLiteral("hasFence")).toBool();
    input.hasThought = hasThought(m.value(QStringLiteral("thought")).toString());
    return AiMessageRules::assistantBubbleWidth(input);
}

double AiMessageLooks::userTextWidth(double offered) const
{
    return AiMessageRules::userTextWidth(offered);
}

double AiMessageLooks::userBubbleWidth(const QVariantMap &m) const
{
    return AiMessageRules::userBubbleWidth(
        {.offered = m.value(QStringLiteral("offered")).toDouble(),
         .contentWidth = m.value(QStringLiteral("contentWidth")).toDouble(),
         .timeWidth = m.value(QStringLiteral("timeWidth")).toDouble(),
         .attachmentNameWidths = numbers(m.value(QStringLiteral("attachmentNameWidths"))),
         .imageWidths = numbers(m.value(QStringLiteral("imageWidths")))});
}

QVariantMap AiMessageLooks::imageAspect(const QString &messageId,
                                        const QVariantMap &attachment) const
{
    const std::optional<ImageAspectEntry> entry = AiImageAspectCache::shared().lookup(
        messageId, AiPromptAttachment::fromJson(QJsonObject::fromVariantMap(attachment)));
    if (!entry)
        return {{QStringLiteral("found"), false}};
    return {{QStringLiteral("found"), true},
            {QStringLiteral("aspect"), entry->aspect},
            {QStringLiteral("url"), entry->url.value_or(QString())}};
}

double AiMessageLooks::imageSlotWidth(const QVariant &aspect) const
{
    if (!aspect.isValid() || aspect.isNull())
        return AiMessageRules::imageSlotWidth(std::nullopt);
    return AiMessageRules::imageSlotWidth(aspect.toDouble());
}

QSizeF AiMessageLooks::imagePreviewBox(double aspect) const
{
    return AiMessageRules::imagePreviewBox(aspect);
}

QFont AiMessageLooks::codeBlockFont() const
{
    QFont font;
    font.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("Fira Code"),
                      QStringLiteral("Menlo"), QStringLiteral("Cascadia Code"),
                      QStringLiteral("Monaco"), QStringLiteral("Courier New"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    // A pixel size is whole, so the 12.5 logical pixels are given as points (96 / 72 px each).
    font.setPointSizeF(12.5 * 72.0 / 96.0);
    return font;
}

QString AiMessageLooks::codeBlockFamily() const
{
    return QFontInfo(codeBlockFont()).family();
}

void AiMessageLooks::applyLineHeight(QQuickTextDocument *document, double lineHeight) const
{
    // Asked again when the blocks change; unchanged blocks are not touched again.
    applyProportionalLineHeight(document ? document->textDocument() : nullptr, lineHeight);
}

QVariantMap AiMessageLooks::codeBlock(const QString &language, const QString &code) const
{
    const AiMessageRules::CodeBlockLayout layout = AiMessageRules::codeBlockLayout(language, code);
    QStringList lines;
    QVariantList starts;
    lines.reserve(layout.lines.size());
    int at = 0;
    for (const QString &line : layout.lines) {
        starts.append(at);
        lines.append(AiMessageRules::codeLineDisplay(line));
        at += int(lines.last().size()) + 1;
    }
    return {{QStringLiteral("label"), layout.label},
            {QStringLiteral("lines"), lines},
            {QStringLiteral("text"), lines.join(u'\n')},
            {QStringLiteral("starts"), starts},
            {QStringLiteral("gutterWidth"), layout.gutterWidth},
            {QStringLiteral("cut"), layout.cut}};
}

QString AiMessageLooks::modelLogo(const QString &modelId) const
{
    return AiMessageRules::modelLogoAsset(modelId);
}

bool AiMessageLooks::isModelLogoTinted(const QString &modelId) const
{
    return AiMessageRules::isModelLogoTinted(modelId);
}

QString AiMessageLooks::assistantLabel(const QString &modelName, const QString &displayName,
                                       const QString &modelId, const QString &fallback) const
{
    return AiMessageRules::assistantLabel(modelName, displayName, modelId, fallback);
}

bool AiMessageLooks::isRightToLeft(const QString &text) const
{
    return detectTextDirection(text.trimmed()) == Qt::RightToLeft;
}

double AiMessageLooks::typingDotSwell(double t, int index) const
{
    return AiMessageRules::typingDotSwell(t, index);
}

QVariantList AiMessageLooks::userMessageMenu() const
{
    return sectionsValue(AiMessageMenus::userMessage());
}

QVariantList AiMessageLooks::assistantMessageMenu(bool liked, bool disliked,
                                                  bool canRegenerate) const
{
    return sectionsValue(AiMessageMenus::assistantMessage(liked, disliked, canRegenerate));
}

QVariantList AiMessageLooks::historyItemMenu() const
{
    return sectionsValue(AiMessageMenus::historyItem());
}

QVariantList AiMessageLooks::plainSegments(const QString &text) const
{
    QVariantList out;
    for (const DirectionalSegment &segment : directionalPlainSegments(text))
        out.append(
            QVariantMap{{QStringLiteral("text"), segment.text},
                        {QStringLiteral("rightToLeft"), segment.direction == Qt::RightToLeft}});
    return out;
}

QString AiMessageLooks::messageCopyText(const QString &content) const
{
    return markdownToPlainText(content);
}

QString AiMessageLooks::selectionCopyText(const QString &selected) const
{
    return selectionText(selected);
}

QString AiMessageLooks::selectionText(const QString &selected)
{
    QString text = selected;
    // Each rendered block ends in the separators of its break; the editor's own block breaks
    // would double them.
    text.remove(QChar::ParagraphSeparator);
    text.replace(QChar::LineSeparator, u'\n');
    text.remove(QChar(0x200B));
    return normalizeMessageText(text);
}

bool AiMessageLooks::copyText(const QString &text) const
{
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return false;
    return copyTextToClipboard(QGuiApplication::clipboard(), text,
                               *EngineServices::of(engine).logger());
}

QString AiMessageLooks::conversationLink(const QString &webAddress, const QString &conversationId,
                                         const QString &projectId) const
{
    return linkOf(webAddress, conversationId, projectId);
}

QString AiMessageLooks::linkOf(const QString &webAddress, const QString &conversationId,
                               const QString &projectId)
{
    QString base = webAddress.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const auto segment = [](const QString &value) {
        return QString::fromUtf8(QUrl::toPercentEncoding(value));
    };
    const QString project = projectId.trimmed();
    if (!project.isEmpty() && project != u"global")
        base += QStringLiteral("/projects/") + segment(project);
    return base + QStringLiteral("/ai/conversation/") + segment(conversationId);
}

} // namespace vesk
