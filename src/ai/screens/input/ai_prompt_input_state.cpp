/*
 * Turns key presses and text edits of the prompt field into menu, chip and layout changes and into
 * signals for the page. Keys pass through handleKey() first, which consumes them or returns false;
 * edits arrive in handleTextChanged(), which disarms the chip, switches between line and box,
 * reports the text and then matches mentions. The state owns the menus and the armed flag, while
 * the tagged project changes only through setTaggedProject(), so removing a tag is a request by
 * signal. Text set from code goes through putText(), and its callers emit changed() where the page
 * has to hear of it.
 */
#include "ai_prompt_input_state.h"

#include "ai/data/ai_attachment_service.h"

#include <array>

namespace vesk {

namespace {

constexpr int kEndScrollAfterEdit = 80;

// The mention tags that hold the project list open, beside the translated one.
const std::array<QString, 4> &fixedMentionTags()
{
    static const std::array<QString, 4> tags{QStringLiteral("@project:"), QStringLiteral("@پروژه:"),
                                             QStringLiteral("#project:"),
                                             QStringLiteral("#پروژه:")};
    return tags;
}

// A mention is still being typed while no space or line break follows its mark: "@rep" is open,
// "@rep x" is closed.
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

AiPromptInputState::AiPromptInputState(QObject *parent)
    : ComposerState(&InvisibleSeparatorInputFormatter::formatEditUpdate, parent)
{
    // The send button, the hint, the chips and the box's minimum follow the tagged project.
    connect(this, &AiPromptInputState::taggedProjectChanged, this,
            &AiPromptInputState::sendableChanged);
    connect(this, &AiPromptInputState::taggedProjectChanged, this,
            &AiPromptInputState::layoutChanged);
}

AiPromptInputState::~AiPromptInputState() = default;

void AiPromptInputState::componentComplete()
{
    // Waits for QML to finish setting the initial properties, so the starting layout is chosen
    // from the owner's real text.
    startField(outgrowsLine(ownerText_));
    Q_EMIT fieldReplaced();
}

void AiPromptInputState::ownerTextPutBack(const QString &text)
{
    // Focus is checked again after the frame, since the field may have gained it in the meantime.
    // An empty text asks for no focus.
    if (!text.isEmpty() && !fieldFocused())
        afterFrame([this] {
            if (!fieldFocused())
                Q_EMIT focusRequested();
        });
}

void AiPromptInputState::ownerChanged(bool hadAttachments)
{
    if (outgrowsLine(ownerText_)) {
        // A box that is already open stays as it is; the return below also keeps a long text from
        // reaching the rules that shrink it.
        if (!isMultiline())
            setMultiline(true, fieldFocused());
        return;
    }
    if (!isMultiline())
        return;
    // Attachments just removed: back to the line when the field's text is short; otherwise
    // only the page's emptied text returns to it.
    const QString &field = editor_.text();
    if (hadAttachments ? (!field.contains(u'\n') && field.size() <= kLongTextSwitch)
                       : ownerText_.isEmpty())
        setMultiline(false, fieldFocused());
}

double AiPromptInputState::singleLineChrome() const
{
    return hasTaggedProject() ? kSingleLineChromeWithProject : kSingleLineChrome;
}

void AiPromptInputState::setTaggedProject(const QVariantMap &project)
{
    if (project == taggedProject_)
        return;
    taggedProject_ = project;
    // A project the page removed disarms its chip.
    if (project.isEmpty() && projectChipArmed_) {
        // Disarmed before taggedProjectChanged goes out, so its listeners never see an armed chip
        // without a project. Replacing one project with another leaves the flag alone.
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

void AiPromptInputState::setEscapeHandled(bool handled)
{
    if (handled == escapeHandled_)
        return;
    escapeHandled_ = handled;
    Q_EMIT inputsChanged();
}

// ---- What the view shows ----

QString AiPromptInputState::hintKey() const
{
    // Being offline outranks the page's own hint text, and that text outranks the project name.
    if (offline())
        return QStringLiteral("ai.offline_input_hint");
    if (!hintText_.isEmpty())
        return QString();
    if (!projectName_.isEmpty())
        return QStringLiteral("ai.new_chat_prefix");
    return QStringLiteral("ai.prompt_hint");
}

// ---- The field ----

void AiPromptInputState::putText(const QString &text)
{
    // Puts the caret behind the last character. The page is not told from here.
    replaceField(TextEditingValue::withCaret(text, int(text.size())));
}

void AiPromptInputState::setArmed(bool armed)
{
    if (armed == projectChipArmed_)
        return;
    projectChipArmed_ = armed;
    Q_EMIT projectChipArmedChanged();
}

// Tested in order: a whole tag anywhere in the text, then the later of the last "#" and the last
// "@". "#" alone gives the project list with an empty query, "@" alone the actions, "@Rep" the
// project list with "rep", and "#a b" hides the menu.
AiMentionMatch AiPromptInputState::matchMention(const QString &text, const QString &tag)
{
    AiMentionMatch match;
    // The empty check matters: every string contains the empty string, so an unset tag would open
    // the project list for any text.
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
        // Lowercased here because handleKey() compares it with lowercased titles.
        const QString query = rest.toLower().trimmed();
        if (query.isEmpty())
            return {true, AiMentionMenuState::Actions, QString()};
        return {true, AiMentionMenuState::ProjectPicker, query};
    }
    return match;
}

void AiPromptInputState::showMention(AiMentionMenuState::Mode mode, const QString &query)
{
    // The shown flag is part of the test because hiding keeps mode and query: reopening with the
    // same pair must still signal.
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
    // Any edit cancels a pending removal of the chip.
    setArmed(false);
    if (!isMultiline() && outgrowsLine(text))
        setMultiline(true, true);
    else if (isMultiline() && attachments_.isEmpty() && text.isEmpty())
        setMultiline(false, true);
    Q_EMIT changed(text);
    if (isMultiline())
        afterFrame([this] {
            // The field is read anew after the frame, as text, caret and layout may have moved on
            // since the edit.
            const TextEditingValue &field = editor_.value();
            const int length = int(field.text.size());
            // Follows the text only with the caret at the end or one character before it: for 10
            // characters, positions 9 and 10. Editing further up does not make the view jump.
            if (isMultiline() && field.isCollapsed() && field.selectionExtent >= length - 1)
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

// ---- Keys ----

bool AiPromptInputState::handleKey(int key, int modifiers, bool autoRepeat)
{
    // Repeats of a held key go to the field, so a held Backspace that empties the text does not go
    // on to arm and remove the chip.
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
            // The first match in the page's order wins, anywhere in the title: "rep" takes "Annual
            // report" if it is listed before "Reports".
            for (const QVariant &value : std::as_const(projects_)) {
                // A copy of its own, which stays valid if the page replaces the list while the
                // selection's signals run.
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
    // At the very start of the text there is nothing to delete, so the first press arms the chip
    // and the second asks for its removal. With a selection the key stays with the field.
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
        // Other keys disarm the chip and still do their usual work below. A Backspace inside the
        // text leaves disarming to the edit it causes.
        if (key != Qt::Key_Backspace)
            setArmed(false);
    }
    if (isArrow(key))
        return moveArrow(key, modifiers);
    // The main Enter key only: numpad Enter outside the mention menu reaches the field.
    if (key == Qt::Key_Return) {
        // While an answer is generating, plain Enter does nothing but still counts as handled, so
        // no line break slips into the field.
        if (held.testFlag(Qt::ShiftModifier))
            insertLineBreak();
        else if (!isGenerating_)
            send();
        return true;
    }
    return false;
}

// ---- Sending ----

void AiPromptInputState::send()
{
    // Checked here as well as in handleKey(), because QML can call this directly.
    if (isGenerating_)
        return;
    // Comes before the check for content, so an empty prompt sent offline also brings up the
    // notice.
    if (offline()) {
        Q_EMIT warningNoticeRequested(QStringLiteral("ai.offline_guard"));
        return;
    }
    if (!canSend())
        return;
    // Menu, chip and box are put back before the page hears of the submit; the field is emptied
    // only after that.
    hideMentionMenu();
    setArmed(false);
    leaveBoxForSend();
    Q_EMIT heightReported(kSingleLineHeight);
    Q_EMIT submitRequested();
    // The page clears its own text; the field is emptied without a change report.
    putText(QString());
}

// ---- Menus and chips ----

void AiPromptInputState::openProjectPicker()
{
    if (!allowProjectMentions_)
        return;
    const QString text = AiMentionMenuState::textForProjectPicker(editor_.text(), mentionTag_);
    putText(text);
    Q_EMIT changed(text);
    // Opened directly with an empty query, so the whole list is offered whatever the new text
    // would match.
    showMention(AiMentionMenuState::ProjectPicker, QString());
    Q_EMIT focusRequested();
}

void AiPromptInputState::selectMentionedProject(const QVariantMap &project)
{
    const QString text = AiMentionMenuState::textWithoutMention(editor_.text(), mentionTag_);
    putText(text);
    // The page gets the text without the mention before it learns of the project.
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
    // A second tap only disarms; removal takes a key press or removeProjectChip().
    setArmed(!projectChipArmed_);
}

void AiPromptInputState::removeProjectChip()
{
    // Skips the arming step: the removal is requested at once.
    setArmed(false);
    Q_EMIT projectTagCleared();
}

} // namespace vesk
