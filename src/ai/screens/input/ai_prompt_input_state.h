#pragma once

#include "ai/data/ai_attachment_platform.h"
#include "ai/data/ai_prompt_attachment.h"
#include "ai/data/prompt_field_editor.h"
#include "ui_kit/input/ai_mention_menu_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace vesk {

// What the prompt input's mention rules make of a text: hide the mention menu, or show it in
// a mode with a query.
struct AiMentionMatch
{
    bool show = false;
    AiMentionMenuState::Mode mode = AiMentionMenuState::Actions;
    QString query{};

    friend bool operator==(const AiMentionMatch &, const AiMentionMatch &) = default;
};

// The editing state of the AI prompt input: the field (mirrored through PromptFieldEditor, the
// interception the chat composer shares), the layout (a single-line pill or the multi-line
// box), the attachments menu, the project mention menu and the armed project chip, with the
// rules of keys, paste, mentions and sending. The page keeps the prompt's data: it passes in
// the text, the staged attachments, the tagged project, the projects the mention menu offers
// and whether an answer is generating, and hears of every change through the signals.
class AiPromptInputState : public QObject, public QQmlParserStatus, private AiAttachmentContext
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // ---- From the page ----
    Q_PROPERTY(QString ownerText READ ownerText WRITE setOwnerText NOTIFY ownerTextChanged)
    Q_PROPERTY(QVariantList attachments READ attachmentValues WRITE setAttachmentValues NOTIFY
                   attachmentsChanged)
    // A map with "id", "title" or "name", "icon" and "color"; empty for none.
    Q_PROPERTY(QVariantMap taggedProject READ taggedProject WRITE setTaggedProject NOTIFY
                   taggedProjectChanged)
    // Maps as the mention menu lists them ("id", "title", "icon", "color").
    Q_PROPERTY(QVariantList projects READ projects WRITE setProjects NOTIFY inputsChanged)
    Q_PROPERTY(QString projectName READ projectName WRITE setProjectName NOTIFY inputsChanged)
    Q_PROPERTY(bool allowProjectMentions READ allowProjectMentions WRITE setAllowProjectMentions
                   NOTIFY inputsChanged)
    // The translation of "ai.project_mention_tag".
    Q_PROPERTY(QString mentionTag READ mentionTag WRITE setMentionTag NOTIFY inputsChanged)
    Q_PROPERTY(QString hintText READ hintText WRITE setHintText NOTIFY inputsChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating WRITE setIsGenerating NOTIFY inputsChanged)
    Q_PROPERTY(bool offline READ offline WRITE setOffline NOTIFY inputsChanged)
    // The page handles an Escape the input does not use.
    Q_PROPERTY(bool escapeHandled READ escapeHandled WRITE setEscapeHandled NOTIFY inputsChanged)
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
    Q_PROPERTY(bool hasChips READ hasChips NOTIFY layoutChanged)
    Q_PROPERTY(bool projectChipArmed READ projectChipArmed NOTIFY projectChipArmedChanged)
    Q_PROPERTY(bool attachmentsMenuShown READ attachmentsMenuShown NOTIFY menusChanged)
    Q_PROPERTY(bool mentionMenuShown READ mentionMenuShown NOTIFY menusChanged)
    // An AiMentionMenuState.Mode.
    Q_PROPERTY(int mentionMode READ mentionModeValue NOTIFY menusChanged)
    Q_PROPERTY(QString mentionQuery READ mentionQuery NOTIFY menusChanged)
    Q_PROPERTY(bool showProjectItem READ showProjectItem NOTIFY inputsChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY sendableChanged)
    Q_PROPERTY(bool hintVisible READ hintVisible NOTIFY sendableChanged)
    // "ai.offline_input_hint", "ai.new_chat_prefix" (followed by the project's name),
    // "ai.prompt_hint", or empty when `hintText` is shown.
    Q_PROPERTY(QString hintKey READ hintKey NOTIFY sendableChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY attachmentsChanged)

public:
    static constexpr double kSingleLineHeight = 52;
    static constexpr double kMultilineHeight = 104;
    static constexpr double kMultilineWithChipsHeight = 136;
    static constexpr int kLongTextSwitch = 50;
    // Room taken beside the text on the single line: the buttons, with a tagged project's
    // chip, and the chips' row of attachments.
    static constexpr double kSingleLineChrome = 200;
    static constexpr double kSingleLineChromeWithProject = 320;
    static constexpr double kChipsRowWidth = 340;

    explicit AiPromptInputState(QObject *parent = nullptr);
    ~AiPromptInputState() override;

    QString ownerText() const { return ownerText_; }
    // The page's text: taken into the field (caret at the end) when it differs from the last
    // one and from the field's.
    void setOwnerText(const QString &text);
    QList<AiPromptAttachment> attachments() const { return attachments_; }
    void setAttachments(const QList<AiPromptAttachment> &attachments);
    QVariantList attachmentValues() const;
    void setAttachmentValues(const QVariantList &values);
    QVariantMap taggedProject() const { return taggedProject_; }
    void setTaggedProject(const QVariantMap &project);
    QVariantList projects() const { return projects_; }
    void setProjects(const QVariantList &projects);
    QString projectName() const { return projectName_; }
    void setProjectName(const QString &name);
    bool allowProjectMentions() const { return allowProjectMentions_; }
    void setAllowProjectMentions(bool allow);
    QString mentionTag() const { return mentionTag_; }
    void setMentionTag(const QString &tag);
    QString hintText() const { return hintText_; }
    void setHintText(const QString &text);
    bool isGenerating() const { return isGenerating_; }
    void setIsGenerating(bool generating);
    bool offline() const { return offline_; }
    void setOffline(bool offline);
    bool escapeHandled() const { return escapeHandled_; }
    void setEscapeHandled(bool handled);
    bool layoutRightToLeft() const { return layoutRightToLeft_; }
    void setLayoutRightToLeft(bool rightToLeft);
    bool shown() const { return shown_; }
    void setShown(bool shown);
    bool fieldFocused() const { return fieldFocused_; }
    void setFieldFocused(bool focused);

    // Where pastes read from (the system clipboard without one).
    void setClipboardSource(AiClipboardSource *clipboard) { clipboard_ = clipboard; }
    // How "after the frame" runs; tests run the steps when they choose.
    void setFrameScheduler(std::function<void(std::function<void()>)> scheduler)
    {
        scheduler_ = std::move(scheduler);
    }

    QString text() const { return editor_.text(); }
    int selectionBase() const { return editor_.value().selectionBase; }
    int selectionExtent() const { return editor_.value().selectionExtent; }
    const TextEditingValue &field() const { return editor_.value(); }
    bool isMultiline() const { return isMultiline_; }
    // 52 on the single line; 104 for the box, 136 with attachments or a tagged project.
    double nominalHeight() const;
    bool hasChips() const { return hasTaggedProject() || !attachments_.isEmpty(); }
    bool hasTaggedProject() const { return !taggedProject_.isEmpty(); }
    bool projectChipArmed() const { return projectChipArmed_; }
    bool attachmentsMenuShown() const { return attachmentsMenuShown_; }
    bool mentionMenuShown() const { return mentionMenuShown_; }
    AiMentionMenuState::Mode mentionMode() const { return mentionMode_; }
    int mentionModeValue() const { return int(mentionMode_); }
    QString mentionQuery() const { return mentionQuery_; }
    bool showProjectItem() const { return allowProjectMentions_ && projectName_.isEmpty(); }
    // The trimmed text is not empty, or a project is tagged, or attachments are staged.
    bool canSend() const;
    bool hintVisible() const;
    QString hintKey() const;
    QVariantList chips() const;

    // The mention rules: which menu a text opens. `tag` is the translated mention tag.
    static AiMentionMatch matchMention(const QString &text, const QString &tag);

    // The user's edit of the field, and a caret move without one.
    Q_INVOKABLE void fieldEdited(const QString &text, int selectionBase, int selectionExtent);
    Q_INVOKABLE void selectionMoved(int selectionBase, int selectionExtent);
    // A key press before the field's own handling; true when it was handled.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat = false);
    Q_INVOKABLE void send();
    // Every change of the text, by the user or by the input's own insertions.
    Q_INVOKABLE void handleTextChanged(const QString &text);
    Q_INVOKABLE void setMultiline(bool multiline, bool keepFocus = false);
    QCoro::Task<> handlePaste();
    Q_INVOKABLE void paste();
    // One layout pass on the single line: `maxWidth` is the box's widest, `oneLineWidth` the
    // text laid out on one line.
    Q_INVOKABLE void checkWidth(double maxWidth, double oneLineWidth);

    Q_INVOKABLE void openProjectPicker();
    // A map as the mention menu lists it.
    Q_INVOKABLE void selectMentionedProject(const QVariantMap &project);
    Q_INVOKABLE void hideMentionMenu();
    Q_INVOKABLE void toggleAttachmentsMenu();
    Q_INVOKABLE void closeAttachmentsMenu();
    Q_INVOKABLE void tapProjectChip();
    Q_INVOKABLE void removeProjectChip();
    Q_INVOKABLE void removeChip(const QString &attachmentId);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void ownerTextChanged();
    void attachmentsChanged();
    void taggedProjectChanged();
    void inputsChanged();
    void fieldChanged();
    void layoutChanged();
    void projectChipArmedChanged();
    void menusChanged();
    void sendableChanged();

    // To the page.
    void changed(const QString &text);
    void submitRequested();
    void heightReported(double height);
    void projectTagged(const QVariantMap &project);
    void projectTagCleared();
    void attachmentAdded(const QVariant &attachment);
    void attachmentRemoved(const QVariant &attachment);
    void escapeRequested();
    // To the view.
    void fieldReplaced();
    void focusRequested();
    // Scroll the box's field to its end over this many milliseconds.
    void scrollToEndRequested(int duration);
    void warningNoticeRequested(const QString &key);
    void errorNoticeRequested(const QString &key);

private:
    bool isShown() const override { return shown_; }
    void showErrorNotice(const QString &key) override { Q_EMIT errorNoticeRequested(key); }

    void replaceField(const TextEditingValue &value);
    void putText(const QString &text);
    void setArmed(bool armed);
    void showMention(AiMentionMenuState::Mode mode, const QString &query);
    void insertLineBreak();
    void applyOwnerLayout(bool hadAttachments);
    bool wantsMultiline(const QString &text) const;
    void afterFrame(std::function<void()> step);
    AiClipboardSource &clipboard();

    QString ownerText_;
    QList<AiPromptAttachment> attachments_;
    QVariantMap taggedProject_;
    QVariantList projects_;
    QString projectName_;
    bool allowProjectMentions_ = false;
    QString mentionTag_;
    QString hintText_;
    bool isGenerating_ = false;
    bool offline_ = false;
    bool escapeHandled_ = false;
    bool layoutRightToLeft_ = false;
    bool shown_ = true;
    bool fieldFocused_ = false;
    bool started_ = false;

    PromptFieldEditor editor_{&InvisibleSeparatorInputFormatter::formatEditUpdate};
    bool isMultiline_ = false;
    bool projectChipArmed_ = false;
    bool attachmentsMenuShown_ = false;
    bool mentionMenuShown_ = false;
    AiMentionMenuState::Mode mentionMode_ = AiMentionMenuState::Actions;
    QString mentionQuery_;

    std::function<void(std::function<void()>)> scheduler_;
    std::unique_ptr<AiClipboardSource> systemClipboard_;
    AiClipboardSource *clipboard_ = nullptr;
};

} // namespace vesk
