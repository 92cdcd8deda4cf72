#pragma once

#include "ai_attachment_platform.h"
#include "ai_prompt_attachment.h"
#include "prompt_field_editor.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace vesk {

// What every prompt box of the client edits the same way: the chat composer, the AI prompt
// input and, through the chat composer, a letter's reply. It holds the field's mirror
// (PromptFieldEditor), the owner's text and staged attachments, and the one-line/box layout
// with its ways in and out (line breaks, a long paste, pasted or staged files, a text wider
// than the line, the empty text), the paste rules, the arrows in right-to-left text and the
// question whether there is anything to send. A box derives from it and adds only what is its
// own: its keys beyond the shared ones, what a send does, its menus and chips, and where its
// text change leads.
//
// The view hands every key press to the box's handleKey first and runs paste() for each way
// of pasting; whenever this state changes the field's text or selection itself it emits
// fieldReplaced, and the view copies text and selection back into its field.
class ComposerState : public QObject, protected AiAttachmentContext
{
    Q_OBJECT
    // ---- From the owner ----
    Q_PROPERTY(QString ownerText READ ownerText WRITE setOwnerText NOTIFY ownerTextChanged)
    Q_PROPERTY(QVariantList attachments READ attachmentValues WRITE setAttachmentValues NOTIFY
                   attachmentsChanged)
    Q_PROPERTY(bool offline READ offline WRITE setOffline NOTIFY inputsChanged)
    Q_PROPERTY(bool layoutRightToLeft READ layoutRightToLeft WRITE setLayoutRightToLeft NOTIFY
                   inputsChanged)
    // The view is shown; deferred steps and late results do nothing once it is cleared.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY inputsChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused WRITE setFieldFocused NOTIFY inputsChanged)

    // ---- For the view ----
    Q_PROPERTY(QString text READ text NOTIFY fieldChanged)
    Q_PROPERTY(int selectionBase READ selectionBase NOTIFY fieldChanged)
    Q_PROPERTY(int selectionExtent READ selectionExtent NOTIFY fieldChanged)
    Q_PROPERTY(bool isMultiline READ isMultiline NOTIFY layoutChanged)
    Q_PROPERTY(double nominalHeight READ nominalHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY sendableChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY attachmentsChanged)

public:
    static constexpr double kSingleLineHeight = 52;
    static constexpr double kMultilineHeight = 104;
    static constexpr double kMultilineWithChipsHeight = 136;
    // A text of more characters than this goes into the box.
    static constexpr int kLongTextSwitch = 50;
    // The chips' row on the single line at its widest.
    static constexpr double kChipsRowWidth = 340;
    // How long the box's field scrolls to its end after a line break.
    static constexpr int kEndScrollAfterLineBreak = 100;

    ~ComposerState() override;

    QString ownerText() const { return ownerText_; }
    // The owner's text: taken into the field (caret at the end) when it differs from the last
    // one and from the field's.
    void setOwnerText(const QString &text);
    QList<AiPromptAttachment> attachments() const { return attachments_; }
    void setAttachments(const QList<AiPromptAttachment> &attachments);
    QVariantList attachmentValues() const;
    // Records, or their JSON as maps.
    void setAttachmentValues(const QVariantList &values);
    bool offline() const { return offline_; }
    void setOffline(bool offline);
    bool layoutRightToLeft() const { return layoutRightToLeft_; }
    void setLayoutRightToLeft(bool rightToLeft);
    bool shown() const { return shown_; }
    void setShown(bool shown);
    bool fieldFocused() const { return fieldFocused_; }
    void setFieldFocused(bool focused);

    // Where pastes read from (the system clipboard without one).
    void setClipboardSource(AiClipboardSource *clipboard) { clipboard_ = clipboard; }
    // How "after the frame" runs (a zero timer without one); tests run the steps when they
    // choose.
    void setFrameScheduler(std::function<void(std::function<void()>)> scheduler)
    {
        scheduler_ = std::move(scheduler);
    }

    QString text() const { return editor_.text(); }
    int selectionBase() const { return editor_.value().selectionBase; }
    int selectionExtent() const { return editor_.value().selectionExtent; }
    const TextEditingValue &field() const { return editor_.value(); }
    bool isMultiline() const { return isMultiline_; }
    // 52 on the single line; 104 for the box, 136 with chips.
    double nominalHeight() const;
    // The trimmed text is not empty or attachments are staged; a box adds its own conditions.
    virtual bool canSend() const { return hasContent(); }
    QVariantList chips() const;

    // The user's edit of the field (typing, deleting, the field's own cut): normalised, the
    // caret keeping its distance from the end, and reported. A caret move without one.
    Q_INVOKABLE void fieldEdited(const QString &text, int selectionBase, int selectionExtent);
    Q_INVOKABLE void selectionMoved(int selectionBase, int selectionExtent);
    // The layout switch; the height is reported, and a field that lost the focus in the
    // rebuild takes it back, after the frame.
    Q_INVOKABLE void setMultiline(bool multiline, bool keepFocus = false);
    // Files and pictures copied become attachments; a long text becomes an attachment of its
    // own; any other text replaces the selection.
    QCoro::Task<> handlePaste();
    Q_INVOKABLE void paste();
    // One layout pass on the single line: switches to the box after the frame when the text,
    // laid out on one line (`oneLineWidth`), is wider than the room `maxWidth` leaves beside
    // the buttons (and the chips).
    Q_INVOKABLE void checkWidth(double maxWidth, double oneLineWidth);
    Q_INVOKABLE void removeChip(const QString &attachmentId);

Q_SIGNALS:
    void ownerTextChanged();
    void attachmentsChanged();
    void inputsChanged();
    void fieldChanged();
    void layoutChanged();
    void sendableChanged();

    // The state replaced the field's text or selection: the view copies both into its field.
    void fieldReplaced();
    // To the owner.
    void changed(const QString &text);
    void heightReported(double height);
    void attachmentAdded(const QVariant &attachment);
    void attachmentRemoved(const QVariant &attachment);
    // To the view.
    void focusRequested();
    // Scroll the box's field to its end over this many milliseconds.
    void scrollToEndRequested(int duration);
    void errorNoticeRequested(const QString &key);

protected:
    explicit ComposerState(PromptFieldEditor::Formatter formatter, QObject *parent = nullptr);

    // ---- What a box adds ----
    // Every change of the text, by the user or by the state's own insertions.
    virtual void textChanged(const QString &text) = 0;
    // The owner changed the text or the attachments once the view was made.
    virtual void ownerChanged(bool hadAttachments) = 0;
    // The owner's text was put into the field in place of what it held.
    virtual void ownerTextPutBack(const QString &text) { Q_UNUSED(text) }
    // The room taken beside the text on the single line.
    virtual double singleLineChrome() const = 0;
    // Chips are shown above the text (attachments, and what else the box stages).
    virtual bool hasChips() const { return !attachments_.isEmpty(); }

    // The view was made: the field takes the owner's text, the layout `multiline`.
    void startField(bool multiline);
    bool started() const { return started_; }
    // Attachments are staged, or the text has a line break or is longer than the line holds.
    bool outgrowsLine(const QString &text) const;
    bool hasContent() const;
    // The trimmed text is empty, and on the single line no chips take the hint's place.
    bool hintShown() const;

    void replaceField(const TextEditingValue &value);
    // The field emptied, the caret at 0, without a change report.
    void clearField();
    void replaceSelection(const QString &inserted);
    void insertLineBreak();
    // The arrows in right-to-left text, moved in visual order; false when the field keeps the
    // key (a word modifier, left-to-right text).
    bool moveArrow(int key, int modifiers);
    static bool isArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right; }
    // A send leaves the box without the focus handling of setMultiline.
    void leaveBoxForSend();
    void addAttachments(const QList<AiPromptAttachment> &attachments);
    // Runs after the next frame when the state still exists and the view is still shown.
    void afterFrame(std::function<void()> step);

    PromptFieldEditor editor_;
    QString ownerText_;
    QList<AiPromptAttachment> attachments_;

private:
    bool isShown() const override { return shown_; }
    void showErrorNotice(const QString &key) override { Q_EMIT errorNoticeRequested(key); }
    AiClipboardSource &clipboard();

    bool offline_ = false;
    bool layoutRightToLeft_ = false;
    bool shown_ = true;
    bool fieldFocused_ = false;
    bool started_ = false;
    bool isMultiline_ = false;

    std::function<void(std::function<void()>)> scheduler_;
    std::unique_ptr<AiClipboardSource> systemClipboard_;
    AiClipboardSource *clipboard_ = nullptr;
};

} // namespace vesk
