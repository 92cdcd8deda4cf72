#pragma once

#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QQuickTextDocument;

namespace vesk {

// What the AI message views ask of the C++ rules: bubble widths from their measured texts,
// picture boxes and aspects, a code block's lines and gutter, model marks and labels, menu
// items, the copy texts of answers and selections, and a conversation's link.
class AiMessageLooks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double assistantTextWidth(double offered) const;
    // {offered, contentWidth, contentBlank, labelWidth, timeWidth, generatingWidth (absent
    // unless streaming), content, thought}.
    Q_INVOKABLE double assistantBubbleWidth(const QVariantMap &measures) const;
    Q_INVOKABLE double userTextWidth(double offered) const;
    // {offered, contentWidth, timeWidth, attachmentNameWidths: [..], imageWidths: [..]}.
    Q_INVOKABLE double userBubbleWidth(const QVariantMap &measures) const;

    // {found, aspect, url} of a prompt's picture attachment ({id, name, type, url}), measured
    // once per process.
    Q_INVOKABLE QVariantMap imageAspect(const QString &messageId,
                                        const QVariantMap &attachment) const;
    // The width a picture reserves in its bubble: `aspect` undefined while it is not known.
    Q_INVOKABLE double imageSlotWidth(const QVariant &aspect) const;
    Q_INVOKABLE QSizeF imagePreviewBox(double aspect) const;

    // {label, lines (as shown), text (the shown lines joined), starts (where each line starts
    // in that text), gutterWidth}.
    Q_INVOKABLE QVariantMap codeBlock(const QString &language, const QString &code) const;
    // The face of a code block's lines and line numbers: 12.5 px in the first of the code
    // families the system has.
    Q_INVOKABLE QFont codeBlockFont() const;
    // The family that face resolves to here, for views that take a family alone (the whole
    // code's long-text view).
    Q_INVOKABLE QString codeBlockFamily() const;
    // Spaces every block of a TextEdit's document at `lineHeight` times its font's line height.
    // A new text replaces the blocks, so the edit asks again after each.
    Q_INVOKABLE void applyLineHeight(QQuickTextDocument *document, double lineHeight) const;

    Q_INVOKABLE QString modelLogo(const QString &modelId) const;
    Q_INVOKABLE bool isModelLogoTinted(const QString &modelId) const;
    Q_INVOKABLE QString assistantLabel(const QString &modelName, const QString &displayName,
                                       const QString &modelId, const QString &fallback) const;
    Q_INVOKABLE bool hasThought(const QString &thought) const
    {
        return !thought.trimmed().isEmpty();
    }
    Q_INVOKABLE bool isRightToLeft(const QString &text) const;
    Q_INVOKABLE double typingDotSwell(double t, int index) const;

    // Sections of {labelKey, icon, variant ("normal", "success", "error"), action}.
    Q_INVOKABLE QVariantList userMessageMenu() const;
    Q_INVOKABLE QVariantList assistantMessageMenu(bool liked, bool disliked,
                                                  bool canRegenerate) const;
    Q_INVOKABLE QVariantList historyItemMenu() const;

    // A prompt or thought as its runs of one direction: [{text, rightToLeft}].
    Q_INVOKABLE QVariantList plainSegments(const QString &text) const;

    // An answer or prompt as plain text for the message menu's copy.
    Q_INVOKABLE QString messageCopyText(const QString &content) const;
    // What a TextEdit selection of rendered text copies: the invisible separators turned back
    // into the breaks they stand for, the editor's own block breaks dropped.
    Q_INVOKABLE QString selectionCopyText(const QString &selected) const;
    static QString selectionText(const QString &selected);

    // Puts the text on the clipboard as the kit copies (the separators of rendered text turned
    // into breaks); true when the clipboard took it.
    Q_INVOKABLE bool copyText(const QString &text) const;

    // The product's web address followed by "/ai/conversation/<id>", or by
    // "/projects/<project>/ai/conversation/<id>" for a conversation of a project.
    Q_INVOKABLE QString conversationLink(const QString &webAddress, const QString &conversationId,
                                         const QString &projectId) const;
    static QString linkOf(const QString &webAddress, const QString &conversationId,
                          const QString &projectId);
};

} // namespace vesk
