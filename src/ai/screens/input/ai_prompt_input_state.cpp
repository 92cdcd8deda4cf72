#include "ai_prompt_input_state.h"

#include "ai/data/ai_attachment_service.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <array>

namespace vesk {

namespace {

constexpr int kEndScrollAfterEdit = 80;
constexpr int kEndScrollAfterLineBreak = 100;

// The mention tags that hold the project list open, beside the translated one.
const std::array<QString, 4> &fixedMentionTags()
{
    static const std::array<QString, 4> tags{QStringLiteral("@project:"), QStringLiteral("@پروژه:"),
                                             QStringLiteral("#project:"),
                                             QStringLiteral("#پروژه:")};
    return tags;
}

bool endsOpen(const QString &rest)
{
    return !rest.contains(u' ') && !rest.contains(u'\n');
}

QString projectTitle(const QVariantMap &project)
{
    const QString title = project.value(QStringLiteral("title")).toString();
    return title.isEmpty() ? project.value(QStringLiteral("name")).toString() : title;
}

} // namespace

AiPromptInputState::AiPromptInputState(QObject *parent) : QObject(parent)
{
    // The inputs that decide the send button and the hint.
    connect(this, &AiPromptInputState::fieldChanged, this, &AiPromptInputState::sendableChanged);
    connect(this, &AiPromptInputState::attachmentsChanged, this,
            &AiPromptInputState::sendableChanged);
    connect(this, &AiPromptInputState::taggedProjectChanged, this,
            &AiPromptInputState::sendableChanged);
    connect(this, &AiPromptInputState::inputsChanged, this, &AiPromptInputState::sendableChanged);
    connect(this, &AiPromptInputState::layoutChanged, this, &AiPromptInputState::sendableChanged);
    // The chips and the box's minimum follow the staged attachments and the tagged project.
    connect(this, &AiPromptInputState::attachmentsChanged, this,
            &AiPromptInputState::layoutChanged);
    connect(this, &AiPromptInputState::taggedProjectChanged, this,
            &AiPromptInputState::layoutChanged);
}

AiPromptInputState::~AiPromptInputState() = default;

void AiPromptInputState::componentComplete()
{
    started_ = true;
    editor_.reset(ownerText_);
    isMultiline_ = wantsMultiline(ownerText_);
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
    Q_EMIT layoutChanged();
}

bool AiPromptInputState::wantsMultiline(const QString &text) const
{
    return !attachments_.isEmpty() || text.contains(u'\n') || text.size() > kLongTextSwitch;
}

// ---- From the page ----

void AiPromptInputState::setOwnerText(const QString &text)
{
    if (text == ownerText_)
        return;
    ownerText_ = text;
    Q_EMIT ownerTextChanged();
    if (!started_)
        return;
    if (text != editor_.text()) {
        // Put back from outside (an edited prompt, a cleared draft): the caret at the end.
        replaceField(TextEditingValue::withCaret(text, int(text.size())));
        if (!text.isEmpty() && !fieldFocused_)
            afterFrame([this] {
                if (!fieldFocused_)
                    Q_EMIT focusRequested();
            });
    }
    applyOwnerLayout(false);
}

void AiPromptInputState::setAttachments(const QList<AiPromptAttachment> &attachments)
{
    if (attachments == attachments_)
        return;
    const bool hadAttachments = !attachments_.isEmpty();
    attachments_ = attachments;
    Q_EMIT attachmentsChanged();
    if (started_)
        applyOwnerLayout(hadAttachments);
}

void AiPromptInputState::applyOwnerLayout(bool hadAttachments)
{
    if (wantsMultiline(ownerText_)) {
        if (!isMultiline_)
            setMultiline(true, fieldFocused_);
        return;
    }
    if (!isMultiline_)
        return;
    // Attachments just removed: back to the line when the field's text is short; otherwise
    // only the page's emptied text returns to it.
    const QString &field = editor_.text();
    if (hadAttachments ? (!field.contains(u'\n') && field.size() <= kLongTextSwitch)
                       : ownerText_.isEmpty())
        setMultiline(false, fieldFocused_);
}

QVariantList AiPromptInputState::attachmentValues() const
{
    return promptAttachmentValues(attachments_);
}

void AiPromptInputState::setAttachmentValues(const QVariantList &values)
{
    setAttachments(promptAttachmentsFromValues(values));
}

void AiPromptInputState::setTaggedProject(const QVariantMap &project)
{
    if (project == taggedProject_)
        return;
    taggedProject_ = project;
    // A project the page removed disarms its chip.
    if (project.isEmpty() && projectChipArmed_) {
        projectChipArmed_ = false;
        Q_EMIT projectChipArmedChanged();
    }
    Q_EMIT taggedProjectChanged();
}

void AiPromptInputState::setProjects(const QVariantList &projects)
{
    if (projects == projects_)
        return;
    projects_ = projects;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setProjectName(const QString &name)
{
    if (name == projectName_)
        return;
    projectName_ = name;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setAllowProjectMentions(bool allow)
{
    if (allow == allowProjectMentions_)
        return;
    allowProjectMentions_ = allow;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setMentionTag(const QString &tag)
{
    if (tag == mentionTag_)
        return;
    mentionTag_ = tag;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setHintText(const QString &text)
{
    if (text == hintText_)
        return;
    hintText_ = text;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setIsGenerating(bool generating)
{
    if (generating == isGenerating_)
        return;
    isGenerating_ = generating;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setOffline(bool offline)
{
    if (offline == offline_)
        return;
    offline_ = offline;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setEscapeHandled(bool handled)
{
    if (handled == escapeHandled_)
        return;
    escapeHandled_ = handled;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setLayoutRightToLeft(bool rightToLeft)
{
    if (rightToLeft == layoutRightToLeft_)
        return;
    layoutRightToLeft_ = rightToLeft;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    Q_EMIT inputsChanged();
}

void AiPromptInputState::setFieldFocused(bool focused)
{
    if (focused == fieldFocused_)
        return;
    fieldFocused_ = focused;
    Q_EMIT inputsChanged();
}

// ---- What the view shows ----

double AiPromptInputState::nominalHeight() const
{
    if (!isMultiline_)
        return kSingleLineHeight;
    return hasChips() ? kMultilineWithChipsHeight : kMultilineHeight;
}

bool AiPromptInputState::canSend() const
{
    return !editor_.text().trimmed().isEmpty() || hasTaggedProject() || !attachments_.isEmpty();
}

bool AiPromptInputState::hintVisible() const
{
    if (!editor_.text().trimmed().isEmpty())
        return false;
    // On the single line the chips take the hint's place.
    return isMultiline_ || !hasChips();
}

QString AiPromptInputState::hintKey() const
{
    if (offline_)
        return QStringLiteral("ai.offline_input_hint");
    if (!hintText_.isEmpty())
        return QString();
    if (!projectName_.isEmpty())
        return QStringLiteral("ai.new_chat_prefix");
    return QStringLiteral("ai.prompt_hint");
}

QVariantList AiPromptInputState::chips() const
{
    return promptAttachmentChips(attachments_);
}

// ---- The field ----

void AiPromptInputState::replaceField(const TextEditingValue &value)
{
    editor_.setValue(value);
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
}

void AiPromptInputState::putText(const QString &text)
{
    replaceField(TextEditingValue::withCaret(text, int(text.size())));
}

void AiPromptInputState::fieldEdited(const QString &text, int selectionBase, int selectionExtent)
{
    const PromptFieldEditor::Edit edit = editor_.userEdit(text, selectionBase, selectionExtent);
    Q_EMIT fieldChanged();
    if (edit.normalised)
        Q_EMIT fieldReplaced();
    if (edit.textChanged)
        handleTextChanged(editor_.text());
}

void AiPromptInputState::selectionMoved(int selectionBase, int selectionExtent)
{
    editor_.moveSelection(selectionBase, selectionExtent);
    Q_EMIT fieldChanged();
}

void AiPromptInputState::setArmed(bool armed)
{
    if (armed == projectChipArmed_)
        return;
    projectChipArmed_ = armed;
    Q_EMIT projectChipArmedChanged();
}

AiMentionMatch AiPromptInputState::matchMention(const QString &text, const QString &tag)
{
    AiMentionMatch match;
    bool holdsTag = !tag.isEmpty() && text.contains(tag);
    for (const QString &fixed : fixedMentionTags())
        holdsTag = holdsTag || text.contains(fixed);
    if (holdsTag)
        return {true, AiMentionMenuState::ProjectPicker, QString()};
    const qsizetype hash = text.lastIndexOf(u'#');
    const qsizetype at = text.lastIndexOf(u'@');
    if (hash >= 0 && hash > at) {
        // "#" goes straight to the project list; an earlier "@" is not looked at.
        const QString rest = text.mid(hash + 1);
        if (endsOpen(rest))
            return {true, AiMentionMenuState::ProjectPicker, rest.toLower().trimmed()};
        return match;
    }
    if (at >= 0) {
        const QString rest = text.mid(at + 1);
        if (!endsOpen(rest))
            return match;
        const QString query = rest.toLower().trimmed();
        if (query.isEmpty())
            return {true, AiMentionMenuState::Actions, QString()};
        return {true, AiMentionMenuState::ProjectPicker, query};
    }
    return match;
}

void AiPromptInputState::showMention(AiMentionMenuState::Mode mode, const QString &query)
{
    if (mode == mentionMode_ && query == mentionQuery_ && mentionMenuShown_)
        return;
    mentionMode_ = mode;
    mentionQuery_ = query;
    mentionMenuShown_ = true;
    Q_EMIT menusChanged();
}

void AiPromptInputState::hideMentionMenu()
{
    if (!mentionMenuShown_)
        return;
    mentionMenuShown_ = false;
    Q_EMIT menusChanged();
}

void AiPromptInputState::handleTextChanged(const QString &text)
{
    setArmed(false);
    if (!isMultiline_ && wantsMultiline(text))
        setMultiline(true, true);
    else if (isMultiline_ && attachments_.isEmpty() && text.isEmpty())
        setMultiline(false, true);
    Q_EMIT changed(text);
    if (isMultiline_)
        afterFrame([this] {
            const TextEditingValue &field = editor_.value();
            const int length = int(field.text.size());
            if (isMultiline_ && field.isCollapsed() && field.selectionExtent >= length - 1)
                Q_EMIT scrollToEndRequested(kEndScrollAfterEdit);
        });
    // Mentions only where the page offers them; elsewhere the menu keeps its state.
    if (!allowProjectMentions_ || !projectName_.isEmpty())
        return;
    const AiMentionMatch match = matchMention(text, mentionTag_);
    if (match.show)
        showMention(match.mode, match.query);
    else
        hideMentionMenu();
}

void AiPromptInputState::setMultiline(bool multiline, bool keepFocus)
{
    if (multiline == isMultiline_)
        return;
    const bool refocus = keepFocus || fieldFocused_;
    isMultiline_ = multiline;
    Q_EMIT layoutChanged();
    const double height = nominalHeight();
    afterFrame([this, height, refocus] {
        Q_EMIT heightReported(height);
        // The switch rebuilt the field: it takes the focus back.
        if (refocus && !fieldFocused_)
            Q_EMIT focusRequested();
    });
}

void AiPromptInputState::checkWidth(double maxWidth, double oneLineWidth)
{
    if (isMultiline_ || editor_.text().isEmpty())
        return;
    double room =
        maxWidth - (hasTaggedProject() ? kSingleLineChromeWithProject : kSingleLineChrome);
    if (!attachments_.isEmpty())
        room -= kChipsRowWidth;
    if (room <= 0 || oneLineWidth <= room)
        return;
    afterFrame([this] {
        if (!isMultiline_)
            setMultiline(true, fieldFocused_);
    });
}

void AiPromptInputState::afterFrame(std::function<void()> step)
{
    QPointer<AiPromptInputState> self(this);
    auto guarded = [self, step = std::move(step)] {
        if (self && self->shown_)
            step();
    };
    if (scheduler_)
        scheduler_(std::move(guarded));
    else
        QTimer::singleShot(0, this, std::move(guarded));
}

// ---- Keys ----

bool AiPromptInputState::handleKey(int key, int modifiers, bool autoRepeat)
{
    if (autoRepeat)
        return false;
    const Qt::KeyboardModifiers held(modifiers);
    if (PromptFieldEditor::isPasteKey(key, modifiers)) {
        paste();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (mentionMenuShown_) {
        if ((enter || key == Qt::Key_Tab) && mentionMode_ == AiMentionMenuState::Actions) {
            openProjectPicker();
            return true;
        }
        if ((enter || key == Qt::Key_Tab) && mentionMode_ == AiMentionMenuState::ProjectPicker) {
            const QString needle = mentionQuery_.toLower();
            for (const QVariant &value : std::as_const(projects_)) {
                const QVariantMap project = value.toMap();
                if (needle.isEmpty() || projectTitle(project).toLower().contains(needle)) {
                    selectMentionedProject(project);
                    return true;
                }
            }
            // No project matches: the key goes on (Enter sends the text as typed).
        }
        if (key == Qt::Key_Escape) {
            hideMentionMenu();
            return true;
        }
    }
    if (key == Qt::Key_Escape && escapeHandled_) {
        Q_EMIT escapeRequested();
        return true;
    }
    const TextEditingValue &field = editor_.value();
    if (key == Qt::Key_Backspace && hasTaggedProject() &&
        (field.text.isEmpty() || (field.isCollapsed() && field.selectionExtent == 0))) {
        if (!projectChipArmed_) {
            setArmed(true);
        } else {
            setArmed(false);
            Q_EMIT projectTagCleared();
        }
        return true;
    }
    if (projectChipArmed_) {
        if (key == Qt::Key_Delete) {
            setArmed(false);
            Q_EMIT projectTagCleared();
            return true;
        }
        if (key == Qt::Key_Escape) {
            setArmed(false);
            return true;
        }
        if (key != Qt::Key_Backspace)
            setArmed(false);
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) &&
        !PromptFieldEditor::hasWordModifier(modifiers)) {
        if (editor_.moveInVisualOrder(key, held.testFlag(Qt::ShiftModifier), layoutRightToLeft_)) {
            Q_EMIT fieldChanged();
            Q_EMIT fieldReplaced();
            return true;
        }
        return false;
    }
    // The main Enter key only: numpad Enter outside the mention menu reaches the field.
    if (key == Qt::Key_Return) {
        if (held.testFlag(Qt::ShiftModifier))
            insertLineBreak();
        else if (!isGenerating_)
            send();
        return true;
    }
    return false;
}

void AiPromptInputState::insertLineBreak()
{
    editor_.replaceSelection(QStringLiteral("\n"));
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
    handleTextChanged(editor_.text());
    if (!isMultiline_)
        setMultiline(true, true);
    afterFrame([this] {
        if (isMultiline_)
            Q_EMIT scrollToEndRequested(kEndScrollAfterLineBreak);
    });
}

// ---- Sending ----

void AiPromptInputState::send()
{
    if (isGenerating_)
        return;
    if (offline_) {
        Q_EMIT warningNoticeRequested(QStringLiteral("ai.offline_guard"));
        return;
    }
    if (!canSend())
        return;
    hideMentionMenu();
    setArmed(false);
    if (isMultiline_) {
        isMultiline_ = false;
        Q_EMIT layoutChanged();
    }
    Q_EMIT heightReported(kSingleLineHeight);
    Q_EMIT submitRequested();
    // The page clears its own text; the field is emptied without a change report.
    putText(QString());
}

// ---- Paste ----

AiClipboardSource &AiPromptInputState::clipboard()
{
    if (clipboard_)
        return *clipboard_;
    if (!systemClipboard_)
        systemClipboard_ = std::make_unique<SystemClipboardSource>(QGuiApplication::clipboard());
    return *systemClipboard_;
}

QCoro::Task<> AiPromptInputState::handlePaste()
{
    const PromptFieldEditor::Paste pasted = PromptFieldEditor::readPaste(*this, clipboard());
    if (!shown_)
        co_return;
    switch (pasted.kind) {
    case PromptFieldEditor::Paste::Kind::nothing:
        break;
    case PromptFieldEditor::Paste::Kind::attachments:
        for (const AiPromptAttachment &attachment : pasted.attachments)
            Q_EMIT attachmentAdded(QVariant::fromValue(attachment));
        if (!pasted.attachments.isEmpty() && !isMultiline_)
            setMultiline(true, true);
        break;
    case PromptFieldEditor::Paste::Kind::longText:
        Q_EMIT attachmentAdded(
            QVariant::fromValue(AiAttachmentService::createPastedTextAttachment(pasted.text)));
        setMultiline(true, true);
        break;
    case PromptFieldEditor::Paste::Kind::text:
        editor_.replaceSelection(pasted.text);
        Q_EMIT fieldChanged();
        Q_EMIT fieldReplaced();
        handleTextChanged(editor_.text());
        if (!isMultiline_ && wantsMultiline(editor_.text()))
            setMultiline(true, true);
        break;
    }
    co_return;
}

void AiPromptInputState::paste()
{
    QCoro::connect(handlePaste(), this, [] {});
}

// ---- Menus and chips ----

void AiPromptInputState::openProjectPicker()
{
    if (!allowProjectMentions_)
        return;
    const QString text = AiMentionMenuState::textForProjectPicker(editor_.text(), mentionTag_);
    putText(text);
    Q_EMIT changed(text);
    showMention(AiMentionMenuState::ProjectPicker, QString());
    Q_EMIT focusRequested();
}

void AiPromptInputState::selectMentionedProject(const QVariantMap &project)
{
    const QString text = AiMentionMenuState::textWithoutMention(editor_.text(), mentionTag_);
    putText(text);
    Q_EMIT changed(text);
    hideMentionMenu();
    Q_EMIT projectTagged(project);
    Q_EMIT focusRequested();
}

void AiPromptInputState::toggleAttachmentsMenu()
{
    attachmentsMenuShown_ = !attachmentsMenuShown_;
    Q_EMIT menusChanged();
}

void AiPromptInputState::closeAttachmentsMenu()
{
    if (!attachmentsMenuShown_)
        return;
    attachmentsMenuShown_ = false;
    Q_EMIT menusChanged();
}

void AiPromptInputState::tapProjectChip()
{
    setArmed(!projectChipArmed_);
}

void AiPromptInputState::removeProjectChip()
{
    setArmed(false);
    Q_EMIT projectTagCleared();
}

void AiPromptInputState::removeChip(const QString &attachmentId)
{
    for (const AiPromptAttachment &attachment : std::as_const(attachments_)) {
        if (attachment.id == attachmentId) {
            Q_EMIT attachmentRemoved(QVariant::fromValue(attachment));
            return;
        }
    }
}

} // namespace vesk
