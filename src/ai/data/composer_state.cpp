/*
 * Holds what a prompt box shows and turns edits, pastes and owner updates into signals and calls
 * to the deriving box. Text goes through editor_ first, then to the view by fieldChanged and
 * fieldReplaced, and to the box by textChanged. Attachments go round by the owner: adding or
 * removing one here only emits a signal, and attachments_ changes when setAttachments is called.
 * Before startField the owner's values are stored without calling the box's hooks. Steps that must
 * wait for the view's layout go through afterFrame.
 */
#include "composer_state.h"

#include "ai_attachment_service.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace vesk {

// A change of attachments reaches sendableChanged twice, directly and by way of layoutChanged, so
// its listeners must bear repeats.
ComposerState::ComposerState(PromptFieldEditor::Formatter formatter, QObject *parent)
    : QObject(parent), editor_(formatter)
{
    // The inputs that decide the send button and the hint.
    connect(this, &ComposerState::fieldChanged, this, &ComposerState::sendableChanged);
    connect(this, &ComposerState::attachmentsChanged, this, &ComposerState::sendableChanged);
    connect(this, &ComposerState::inputsChanged, this, &ComposerState::sendableChanged);
    connect(this, &ComposerState::layoutChanged, this, &ComposerState::sendableChanged);
    // The box's height follows the staged attachments.
    connect(this, &ComposerState::attachmentsChanged, this, &ComposerState::layoutChanged);
}

ComposerState::~ComposerState() = default;

// Takes over the owner text stored so far. The layout is set directly instead of by setMultiline,
// so no height is reported and no focus is asked for.
void ComposerState::startField(bool multiline)
{
    started_ = true;
    editor_.reset(ownerText_);
    isMultiline_ = multiline;
    Q_EMIT fieldChanged();
    Q_EMIT layoutChanged();
}

// ---- From the owner ----

void ComposerState::setOwnerText(const QString &text)
{
    if (text == ownerText_)
        return;
    ownerText_ = text;
    Q_EMIT ownerTextChanged();
    if (!started_)
        return;
    // When the owner only hands back what the user just typed, the texts are equal and the field
    // is left alone; replacing it would throw the caret to the end.
    if (text != editor_.text()) {
        // Put back from outside (an edited prompt, a cleared draft): the caret at the end.
        replaceField(TextEditingValue::withCaret(text, int(text.size())));
        ownerTextPutBack(text);
    }
    ownerChanged(false);
}

void ComposerState::setAttachments(const QList<AiPromptAttachment> &attachments)
{
    if (attachments == attachments_)
        return;
    // Read before the list is overwritten, so that ownerChanged can compare the earlier state with
    // attachments_, which holds the new list by then.
    const bool hadAttachments = !attachments_.isEmpty();
    attachments_ = attachments;
    Q_EMIT attachmentsChanged();
    if (started_)
        ownerChanged(hadAttachments);
}

QVariantList ComposerState::attachmentValues() const
{
    return promptAttachmentValues(attachments_);
}

void ComposerState::setAttachmentValues(const QVariantList &values)
{
    setAttachments(promptAttachmentsFromValues(values));
}

void ComposerState::setOffline(bool offline)
{
    if (offline == offline_)
        return;
    offline_ = offline;
    Q_EMIT inputsChanged();
}

void ComposerState::setLayoutRightToLeft(bool rightToLeft)
{
    if (rightToLeft == layoutRightToLeft_)
        return;
    layoutRightToLeft_ = rightToLeft;
    Q_EMIT inputsChanged();
}

void ComposerState::setShown(bool shown)
{
    // Hiding cancels no queued step: afterFrame looks at shown_ when the step runs, so one queued
    // before a short hiding still runs if the view is back by then.
    if (shown == shown_)
        return;
    shown_ = shown;
    Q_EMIT inputsChanged();
}

void ComposerState::setFieldFocused(bool focused)
{
    if (focused == fieldFocused_)
        return;
    fieldFocused_ = focused;
    Q_EMIT inputsChanged();
}

// ---- What the view shows ----

double ComposerState::nominalHeight() const
{
    if (!isMultiline_)
        return kSingleLineHeight;
    return hasChips() ? kMultilineWithChipsHeight : kMultilineHeight;
}

bool ComposerState::hasContent() const
{
    return !editor_.text().trimmed().isEmpty() || !attachments_.isEmpty();
}

bool ComposerState::hintShown() const
{
    if (!editor_.text().trimmed().isEmpty())
        return false;
    // On the single line the chips take the hint's place.
    return isMultiline_ || !hasChips();
}

bool ComposerState::outgrowsLine(const QString &text) const
{
    // 50 characters still fit the line, 51 do not.
    return !attachments_.isEmpty() || text.contains(u'\n') || text.size() > kLongTextSwitch;
}

QVariantList ComposerState::chips() const
{
    return promptAttachmentChips(attachments_);
}

// ---- The field ----

void ComposerState::replaceField(const TextEditingValue &value)
{
    // The mirror is set before either signal, so the view reads the new values when it copies
    // them. textChanged is not called here; a caller that wants the change reported does so
    // itself.
    editor_.setValue(value);
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
}

void ComposerState::clearField()
{
    replaceField(TextEditingValue::withCaret(QString(), 0));
}

void ComposerState::replaceSelection(const QString &inserted)
{
    editor_.replaceSelection(inserted);
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
}

void ComposerState::fieldEdited(const QString &text, int selectionBase, int selectionExtent)
{
    const PromptFieldEditor::Edit edit = editor_.userEdit(text, selectionBase, selectionExtent);
    Q_EMIT fieldChanged();
    if (edit.normalised)
        Q_EMIT fieldReplaced();
    // Reports the editor's text instead of the argument, since normalising may have altered it.
    if (edit.textChanged)
        textChanged(editor_.text());
}

void ComposerState::selectionMoved(int selectionBase, int selectionExtent)
{
    editor_.moveSelection(selectionBase, selectionExtent);
    Q_EMIT fieldChanged();
}

void ComposerState::insertLineBreak()
{
    replaceSelection(QStringLiteral("\n"));
    textChanged(editor_.text());
    // Tested after textChanged, because the box's own handling there may already have switched the
    // layout.
    if (!isMultiline_)
        setMultiline(true, true);
    // Queued after the steps of setMultiline. The layout is tested again because a send may have
    // left the box in the meantime.
    afterFrame([this] {
        if (isMultiline_)
            Q_EMIT scrollToEndRequested(kEndScrollAfterLineBreak);
    });
}

bool ComposerState::moveArrow(int key, int modifiers)
{
    if (PromptFieldEditor::hasWordModifier(modifiers))
        return false;
    const bool shift = Qt::KeyboardModifiers(modifiers).testFlag(Qt::ShiftModifier);
    if (!editor_.moveInVisualOrder(key, shift, layoutRightToLeft_))
        return false;
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
    return true;
}

// ---- The layout ----

void ComposerState::setMultiline(bool multiline, bool keepFocus)
{
    if (multiline == isMultiline_)
        return;
    // Read before layoutChanged, because the view rebuilds the field on that signal and may report
    // the focus as lost.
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

// Unlike setMultiline this queues nothing, so neither heightReported nor focusRequested follows.
void ComposerState::leaveBoxForSend()
{
    if (!isMultiline_)
        return;
    isMultiline_ = false;
    Q_EMIT layoutChanged();
}

void ComposerState::checkWidth(double maxWidth, double oneLineWidth)
{
    if (isMultiline_ || editor_.text().isEmpty())
        return;
    // With a maxWidth of 600 and 120 for the buttons, 480 are left for the text, or 140 beside
    // attachments; a text 300 wide then stays on the line in the first case and moves to the box
    // in the second.
    double room = maxWidth - singleLineChrome();
    if (!attachments_.isEmpty())
        room -= kChipsRowWidth;
    // A room of zero or less, as when the view has no width yet, is no reason to switch.
    if (room <= 0 || oneLineWidth <= room)
        return;
    // Deferred so that the layout does not change within the pass that measured it. Several passes
    // may queue this step; the test lets only the first one switch.
    afterFrame([this] {
        if (!isMultiline_)
            setMultiline(true, fieldFocused_);
    });
}

void ComposerState::afterFrame(std::function<void()> step)
{
    // A scheduler that was set may hold the step longer than this object lives, hence the weak
    // pointer. The timer is bound to this and is dropped with it.
    QPointer<ComposerState> self(this);
    auto guarded = [self, step = std::move(step)] {
        if (self && self->shown_)
            step();
    };
    if (scheduler_)
        scheduler_(std::move(guarded));
    else
        QTimer::singleShot(0, this, std::move(guarded));
}

// ---- Attachments and paste ----

void ComposerState::addAttachments(const QList<AiPromptAttachment> &attachments)
{
    for (const AiPromptAttachment &attachment : attachments)
        Q_EMIT attachmentAdded(QVariant::fromValue(attachment));
    // Comes after the signals, so if the owner stages the files at once the reported height
    // already counts their chips.
    if (!attachments.isEmpty() && !isMultiline_)
        setMultiline(true, true);
}

void ComposerState::removeChip(const QString &attachmentId)
{
    for (const AiPromptAttachment &attachment : std::as_const(attachments_)) {
        if (attachment.id == attachmentId) {
            // The signal carries a copy and the loop ends here, because the owner may replace
            // attachments_ while handling it, which would invalidate the iteration.
            Q_EMIT attachmentRemoved(QVariant::fromValue(attachment));
            return;
        }
    }
}

// A source that was set wins and is not owned, so it must outlive its use here. The system one is
// made on first need and kept.
AiClipboardSource &ComposerState::clipboard()
{
    if (clipboard_)
        return *clipboard_;
    if (!systemClipboard_)
        systemClipboard_ = std::make_unique<SystemClipboardSource>(QGuiApplication::clipboard());
    return *systemClipboard_;
}

QCoro::Task<> ComposerState::handlePaste()
{
    const PromptFieldEditor::Paste pasted = PromptFieldEditor::readPaste(*this, clipboard());
    if (!shown_)
        co_return;
    switch (pasted.kind) {
    case PromptFieldEditor::Paste::Kind::nothing:
        break;
    case PromptFieldEditor::Paste::Kind::attachments:
        addAttachments(pasted.attachments);
        break;
    // The field, its selection and the owner's text stay as they are; only the attachment is
    // reported.
    case PromptFieldEditor::Paste::Kind::longText:
        Q_EMIT attachmentAdded(
            QVariant::fromValue(AiAttachmentService::createPastedTextAttachment(pasted.text)));
        setMultiline(true, true);
        break;
    case PromptFieldEditor::Paste::Kind::text:
        replaceSelection(pasted.text);
        textChanged(editor_.text());
        // Judges the whole text after the insertion: 25 characters pasted behind 30 make 55 and
        // open the box, though neither part would alone.
        if (!isMultiline_ && outgrowsLine(editor_.text()))
            setMultiline(true, true);
        break;
    }
    co_return;
}

void ComposerState::paste()
{
    // The callback is empty because a paste shows its results through signals.
    QCoro::connect(handlePaste(), this, [] {});
}

} // namespace vesk
