#pragma once

#include "ai/data/ai_attachment_platform.h"
#include "ai/data/ai_file_dialog_request.h"
#include "ai/data/ai_prompt_attachment.h"
#include "ai/data/prompt_field_editor.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>

#include <memory>

namespace vesk {

class AppLogger;

// The editing state of the message composer: the field's text and selection, the layout
// (one line or several), the attachment menu, and the rules of its keys, paste, picking and
// sending. The owner keeps the message text and the staged attachments: it passes them in
// (`ownerText`, `attachments`), learns of every change through the signals and decides what a
// send does. The composer never talks to the network.
//
// The field is mirrored through PromptFieldEditor, the interception the AI prompt input shares:
// the view hands every key press to handleKey first and runs handlePaste for each way of
// pasting; whenever this state changes the field's text or selection itself it emits
// fieldReplaced, and the view copies text and selection back into its field.
class ChatComposerState : public QObject, public QQmlParserStatus, private AiAttachmentContext
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString ownerText READ ownerText WRITE setOwnerText NOTIFY ownerTextChanged)
    Q_PROPERTY(QVariantList attachments READ attachmentValues WRITE setAttachmentValues NOTIFY
                   attachmentsChanged)
    Q_PROPERTY(bool isSending READ isSending WRITE setIsSending NOTIFY inputsChanged)
    Q_PROPERTY(bool clearAfterSend READ clearAfterSend WRITE setClearAfterSend NOTIFY inputsChanged)
    Q_PROPERTY(bool offline READ offline WRITE setOffline NOTIFY inputsChanged)
    Q_PROPERTY(bool layoutRightToLeft READ layoutRightToLeft WRITE setLayoutRightToLeft NOTIFY
                   inputsChanged)
    // The view is shown; deferred steps and late results do nothing once it is cleared.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY inputsChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused WRITE setFieldFocused NOTIFY inputsChanged)

    Q_PROPERTY(QString text READ text NOTIFY fieldChanged)
    Q_PROPERTY(int selectionBase READ selectionBase NOTIFY fieldChanged)
    Q_PROPERTY(int selectionExtent READ selectionExtent NOTIFY fieldChanged)
    Q_PROPERTY(bool isMultiline READ isMultiline NOTIFY layoutChanged)
    Q_PROPERTY(double nominalHeight READ nominalHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool menuShown READ menuShown NOTIFY menuShownChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY sendableChanged)
    Q_PROPERTY(QString sendTooltipKey READ sendTooltipKey NOTIFY sendableChanged)
    Q_PROPERTY(bool placeholderVisible READ placeholderVisible NOTIFY sendableChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY attachmentsChanged)

public:
    static constexpr double kSingleLineHeight = 52;
    static constexpr double kMultilineHeight = 104;
    static constexpr double kMultilineWithAttachmentsHeight = 136;
    // Width the buttons take beside the text in one line, and the chips' row at most.
    static constexpr double kSingleLineChrome = 120;
    static constexpr double kChipsRowWidth = 340;
    static constexpr int kLongPasteSwitch = 50;
    static constexpr int kChipNameLength = 18;

    explicit ChatComposerState(QObject *parent = nullptr);
    ~ChatComposerState() override;

    // ---- Inputs ----
    QString ownerText() const { return ownerText_; }
    // The owner's text changed: taken into the field when it differs from what the field holds.
    void setOwnerText(const QString &text);
    QList<AiPromptAttachment> attachments() const { return attachments_; }
    void setAttachments(const QList<AiPromptAttachment> &attachments);
    QVariantList attachmentValues() const;
    // Records, or their JSON as maps.
    void setAttachmentValues(const QVariantList &values);
    bool isSending() const { return isSending_; }
    void setIsSending(bool sending);
    bool clearAfterSend() const { return clearAfterSend_; }
    void setClearAfterSend(bool clear);
    bool offline() const { return offline_; }
    void setOffline(bool offline);
    bool layoutRightToLeft() const { return layoutRightToLeft_; }
    void setLayoutRightToLeft(bool rightToLeft);
    bool shown() const { return shown_; }
    void setShown(bool shown);
    bool fieldFocused() const { return fieldFocused_; }
    void setFieldFocused(bool focused);

    // Test and owner seams: where pastes and picks read from, and the logger of failed picks.
    void setClipboardSource(AiClipboardSource *clipboard) { clipboard_ = clipboard; }
    void setFileDialogSource(AiFileDialog *dialog) { dialogOverride_ = dialog; }
    // Without one: the QML engine's, else a logger of its own.
    void setLogger(AppLogger &logger) { logger_ = &logger; }

    // ---- The field ----
    QString text() const { return editor_.text(); }
    int selectionBase() const { return editor_.value().selectionBase; }
    int selectionExtent() const { return editor_.value().selectionExtent; }
    const TextEditingValue &field() const { return editor_.value(); }
    bool isMultiline() const { return isMultiline_; }
    double nominalHeight() const;
    bool menuShown() const { return menuShown_; }
    bool canSend() const;
    QString sendTooltipKey() const;
    bool placeholderVisible() const;
    QVariantList chips() const;

    // The field after the user's own edit (typing, deleting, the field's own cut): the edit is
    // normalised, the caret keeping its distance from the end, and reported.
    Q_INVOKABLE void fieldEdited(const QString &text, int selectionBase, int selectionExtent);
    // The caret or selection moved without an edit.
    Q_INVOKABLE void selectionMoved(int selectionBase, int selectionExtent);

    // A key press (not a release) before the field's own handling; true when it was handled.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat = false);
    Q_INVOKABLE void send();
    Q_INVOKABLE void setMultiline(bool value, bool keepFocus = false);
    Q_INVOKABLE void onTextChanged(const QString &text);
    QCoro::Task<> handlePaste();
    Q_INVOKABLE void paste();
    // Files dropped on the composer, staged like picked ones (JSON refused, pictures by their
    // bytes, the rest by their path).
    QCoro::Task<> dropFiles(QList<QUrl> addresses);
    Q_INVOKABLE void drop(const QList<QUrl> &addresses);
    QCoro::Task<> pickImages();
    QCoro::Task<> pickFiles();
    Q_INVOKABLE void chooseImages();
    Q_INVOKABLE void chooseFiles();
    // The view's open-file dialog closed: the chosen files, none when cancelled.
    Q_INVOKABLE void answerFileDialog(const QList<QUrl> &addresses);
    Q_INVOKABLE void toggleMenu();
    Q_INVOKABLE void closeMenu();
    Q_INVOKABLE void pressVoice();
    Q_INVOKABLE void removeChip(const QString &attachmentId);
    // One layout pass in one line: switches to several lines after the frame when the text,
    // laid out on one line, is wider than the room left beside the buttons (and the chips).
    Q_INVOKABLE void checkWidth(double availableWidth, double oneLineTextWidth);

    // What a chip shows for a name: names over 18 characters keep their first 15 and "...".
    static QString chipLabel(const QString &name);
    static QString chipIcon(const AiPromptAttachment &attachment);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void ownerTextChanged();
    void attachmentsChanged();
    void inputsChanged();
    void fieldChanged();
    void layoutChanged();
    void menuShownChanged();
    void sendableChanged();

    // The state replaced the field's text or selection: the view copies both into its field.
    void fieldReplaced();
    // To the owner.
    void changed(const QString &text);
    void sendRequested();
    void voiceRecordRequested();
    void addAttachmentRequested(const QVariant &attachment);
    void removeAttachmentRequested(const QVariant &attachment);
    void heightReported(double height);
    // To the view.
    void focusRequested();
    void scrollToEndRequested();
    void infoNoticeRequested(const QString &key);
    // The view opens its open-file dialog for several files of these extensions (none: any).
    void fileDialogRequested(const QStringList &extensions);
    void errorNoticeRequested(const QString &key);

private:
    bool isShown() const override { return shown_; }
    void showErrorNotice(const QString &key) override { Q_EMIT errorNoticeRequested(key); }

    void replaceField(const TextEditingValue &value);
    void replaceSelection(const QString &inserted);
    void insertLineBreak();
    void addAll(const QList<AiPromptAttachment> &attachments);
    // Runs after the next frame when the view is still shown.
    void afterFrame(std::function<void()> step);
    void reportHeightAfterFrame(bool restoreFocus);
    void applyOwnerLayout();
    QCoro::Task<> pick(bool imagesOnly);
    AiFileDialog &dialog();
    AiClipboardSource &clipboard();

    QString ownerText_;
    QList<AiPromptAttachment> attachments_;
    bool isSending_ = false;
    bool clearAfterSend_ = true;
    bool offline_ = false;
    bool layoutRightToLeft_ = false;
    bool shown_ = true;
    bool fieldFocused_ = false;
    bool started_ = false;

    PromptFieldEditor editor_{&MessageTextInputFormatter::formatEditUpdate};
    bool isMultiline_ = false;
    bool menuShown_ = false;

    std::unique_ptr<AiFileDialogRequest> dialog_;
    AiFileDialog *dialogOverride_ = nullptr;
    std::unique_ptr<AiClipboardSource> systemClipboard_;
    AiClipboardSource *clipboard_ = nullptr;
    AppLogger *logger_ = nullptr;
    std::shared_ptr<AppLogger> engineLogger_;
};

} // namespace vesk
