#pragma once

#include "ai/data/composer_state.h"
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

// The editing state of the AI prompt input: the shared prompt box (ComposerState: the field,
// the single-line pill or the multi-line box, paste, send enablement) with the input's own
// attachments menu, project mention menu and armed project chip, and its rules of keys,
// mentions and sending. The page keeps the prompt's data: it passes in
// the text, the staged attachments, the tagged project, the projects the mention menu offers
// and whether an answer is generating, and hears of every change through the signals.
// The base is named with its namespace: QML's type registration finds it by that name among
// the meta-types of ai/data.
class AiPromptInputState : public vesk::ComposerState, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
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
    // The page handles an Escape the input does not use.
    Q_PROPERTY(bool escapeHandled READ escapeHandled WRITE setEscapeHandled NOTIFY inputsChanged)

    // ---- For the view ----
    Q_PROPERTY(bool hasChips READ hasChips NOTIFY layoutChanged)
    Q_PROPERTY(bool projectChipArmed READ projectChipArmed NOTIFY projectChipArmedChanged)
    Q_PROPERTY(bool attachmentsMenuShown READ attachmentsMenuShown NOTIFY menusChanged)
    Q_PROPERTY(bool mentionMenuShown READ mentionMenuShown NOTIFY menusChanged)
    // An AiMentionMenuState.Mode.
    Q_PROPERTY(int mentionMode READ mentionModeValue NOTIFY menusChanged)
    Q_PROPERTY(QString mentionQuery READ mentionQuery NOTIFY menusChanged)
    Q_PROPERTY(bool showProjectItem READ showProjectItem NOTIFY inputsChanged)
    Q_PROPERTY(bool hintVisible READ hintVisible NOTIFY sendableChanged)
    // "ai.offline_input_hint", "ai.new_chat_prefix" (followed by the project's name),
    // "ai.prompt_hint", or empty when `hintText` is shown.
    Q_PROPERTY(QString hintKey READ hintKey NOTIFY sendableChanged)

public:
    // Room taken beside the text on the single line: the buttons, with a tagged project's
    // chip.
    static constexpr double kSingleLineChrome = 200;
    static constexpr double kSingleLineChromeWithProject = 320;

    explicit AiPromptInputState(QObject *parent = nullptr);
    ~AiPromptInputState() override;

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
    bool escapeHandled() const { return escapeHandled_; }
    void setEscapeHandled(bool handled);

    bool hasChips() const override { return hasTaggedProject() || !attachments_.isEmpty(); }
    bool hasTaggedProject() const { return !taggedProject_.isEmpty(); }
    bool projectChipArmed() const { return projectChipArmed_; }
    bool attachmentsMenuShown() const { return attachmentsMenuShown_; }
    bool mentionMenuShown() const { return mentionMenuShown_; }
    AiMentionMenuState::Mode mentionMode() const { return mentionMode_; }
    int mentionModeValue() const { return int(mentionMode_); }
    QString mentionQuery() const { return mentionQuery_; }
    bool showProjectItem() const { return allowProjectMentions_ && projectName_.isEmpty(); }
    // The trimmed text is not empty, or a project is tagged, or attachments are staged.
    bool canSend() const override { return hasContent() || hasTaggedProject(); }
    bool hintVisible() const { return hintShown(); }
    QString hintKey() const;

    // The mention rules: which menu a text opens. `tag` is the translated mention tag.
    static AiMentionMatch matchMention(const QString &text, const QString &tag);

    // A key press before the field's own handling; true when it was handled.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat = false);
    Q_INVOKABLE void send();
    // Every change of the text, by the user or by the input's own insertions.
    Q_INVOKABLE void handleTextChanged(const QString &text);

    Q_INVOKABLE void openProjectPicker();
    // A map as the mention menu lists it.
    Q_INVOKABLE void selectMentionedProject(const QVariantMap &project);
    Q_INVOKABLE void hideMentionMenu();
    Q_INVOKABLE void toggleAttachmentsMenu();
    Q_INVOKABLE void closeAttachmentsMenu();
    Q_INVOKABLE void tapProjectChip();
    Q_INVOKABLE void removeProjectChip();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void taggedProjectChanged();
    void projectChipArmedChanged();
    void menusChanged();

    // To the page.
    void submitRequested();
    void projectTagged(const QVariantMap &project);
    void projectTagCleared();
    void escapeRequested();
    // To the view.
    void warningNoticeRequested(const QString &key);

private:
    void textChanged(const QString &text) override { handleTextChanged(text); }
    void ownerChanged(bool hadAttachments) override;
    void ownerTextPutBack(const QString &text) override;
    double singleLineChrome() const override;

    void putText(const QString &text);
    void setArmed(bool armed);
    void showMention(AiMentionMenuState::Mode mode, const QString &query);

    QVariantMap taggedProject_;
    QVariantList projects_;
    QString projectName_;
    bool allowProjectMentions_ = false;
    QString mentionTag_;
    QString hintText_;
    bool isGenerating_ = false;
    bool escapeHandled_ = false;

    bool projectChipArmed_ = false;
    bool attachmentsMenuShown_ = false;
    bool mentionMenuShown_ = false;
    AiMentionMenuState::Mode mentionMode_ = AiMentionMenuState::Actions;
    QString mentionQuery_;
};

} // namespace vesk
