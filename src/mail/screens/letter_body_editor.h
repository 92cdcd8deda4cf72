#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QString>
#include <QTextCharFormat>

#include <optional>

class QTextDocument;
class QTextCursor;

namespace vesk {

// The rich body of a letter in a QTextDocument (a TextEdit's, or one of its own in tests):
// the toolbar's formats on the selection, links, mentions, and the body as the small HTML a
// letter carries. The view keeps the selection here in step with its TextEdit.
//
// Formats: "bold", "italic", "underline", "strike" and "link" on characters; "bullets",
// "numbered" (one list key with two values) and "quote" on blocks.
class LetterBodyEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY
                   textDocumentChanged)
    Q_PROPERTY(
        int selectionStart READ selectionStart WRITE setSelectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd WRITE setSelectionEnd NOTIFY selectionChanged)
    // Moves whenever the formats under the selection may have changed (bindings re-read
    // isFormatActive through it).
    Q_PROPERTY(int formatRevision READ formatRevision NOTIFY formatsChanged)
    // The text shown for an embedded object the body cannot draw (an image taken over from
    // HTML); the view sets the translated hint.
    Q_PROPERTY(QString embedHint READ embedHint WRITE setEmbedHint NOTIFY embedHintChanged)

public:
    explicit LetterBodyEditor(QObject *parent = nullptr);

    QQuickTextDocument *textDocument() const { return quickDocument_; }
    void setTextDocument(QQuickTextDocument *document);
    // Tests work on a document of their own.
    void setDocument(QTextDocument *document);
    QTextDocument *document() const { return document_; }

    int selectionStart() const { return selectionStart_; }
    int selectionEnd() const { return selectionEnd_; }
    void setSelectionStart(int position);
    void setSelectionEnd(int position);
    Q_INVOKABLE void select(int start, int end);
    int formatRevision() const { return formatRevision_; }
    QString embedHint() const { return embedHint_; }
    void setEmbedHint(const QString &hint);

    Q_INVOKABLE void toggleFormat(const QString &format);
    Q_INVOKABLE bool isFormatActive(const QString &format) const;
    // Makes the selection a link to the address (a caret inserts the address as its text).
    // False, with nothing changed, when the address is not one a letter may link to.
    Q_INVOKABLE bool insertLink(const QString &address);
    // "@<name> " at the caret (clamped into the text), with the caret after it.
    Q_INVOKABLE void insertMention(const QString &displayName);
    // Deletes every "@<name>" of the text (the space after each stays).
    Q_INVOKABLE void removeMention(const QString &displayName);
    // The body as a letter sends it: "" when the text is only white space, else the cleaned
    // HTML of the paragraphs, lists, quotes, formats and links.
    Q_INVOKABLE QString bodyHtml() const;
    // Replaces the document with the HTML; the caret goes to the start. Changes made while it
    // loads are not reported.
    Q_INVOKABLE void loadHtml(const QString &html);
    bool isLoading() const { return loading_; }

Q_SIGNALS:
    void textDocumentChanged();
    // Another document is being edited (its content is not taken over).
    void documentChanged();
    void selectionChanged();
    void formatsChanged();
    void embedHintChanged();
    // The document changed by typing or a toolbar action (not by loadHtml).
    void edited();
    // The caret moved after an insertion; the view moves its TextEdit's cursor there.
    void cursorRequested(int position);

private:
    QTextCursor selectionCursor() const;
    void attach(QTextDocument *document);
    void contentsChanged(int position, int removed, int added);
    void drawEmbeds();
    void spaceLines();
    void bumpFormats();

    QPointer<QQuickTextDocument> quickDocument_;
    QPointer<QTextDocument> document_;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    int formatRevision_ = 0;
    bool loading_ = false;
    QString embedHint_;
    // A format toggled on a caret: it goes onto the next text typed there.
    std::optional<std::pair<int, QTextCharFormat>> pendingFormat_;
};

} // namespace vesk
