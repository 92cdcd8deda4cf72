#include "chat_composer_state.h"

#include "ai/data/ai_attachment_service.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace vesk {

ChatComposerState::ChatComposerState(QObject *parent)
    : QObject(parent), dialog_(std::make_unique<AiFileDialogRequest>())
{
    connect(dialog_.get(), &AiFileDialogRequest::requested, this,
            &ChatComposerState::fileDialogRequested);
    // The inputs that decide the send button and the placeholder.
    connect(this, &ChatComposerState::fieldChanged, this, &ChatComposerState::sendableChanged);
    connect(this, &ChatComposerState::attachmentsChanged, this,
            &ChatComposerState::sendableChanged);
    connect(this, &ChatComposerState::inputsChanged, this, &ChatComposerState::sendableChanged);
    connect(this, &ChatComposerState::layoutChanged, this, &ChatComposerState::sendableChanged);
}

ChatComposerState::~ChatComposerState() = default;

void ChatComposerState::componentComplete()
{
    started_ = true;
    // Made by QML: the engine's logger, unless one was handed in.
    if (!logger_) {
        if (QQmlEngine *engine = qmlEngine(this))
            engineLogger_ = EngineServices::of(engine).logger();
    }
    editor_.reset(ownerText_);
    isMultiline_ = !attachments_.isEmpty() || ownerText_.contains(u'\n');
    Q_EMIT fieldChanged();
    Q_EMIT layoutChanged();
}

// ---- Inputs ----

void ChatComposerState::setOwnerText(const QString &text)
{
    if (text == ownerText_)
        return;
    ownerText_ = text;
    Q_EMIT ownerTextChanged();
    if (!started_)
        return;
    if (text != editor_.text()) {
        editor_.reset(text);
        Q_EMIT fieldChanged();
        Q_EMIT fieldReplaced();
    }
    applyOwnerLayout();
}

void ChatComposerState::setAttachments(const QList<AiPromptAttachment> &attachments)
{
    if (attachments == attachments_)
        return;
    attachments_ = attachments;
    Q_EMIT attachmentsChanged();
    if (started_)
        applyOwnerLayout();
}

void ChatComposerState::applyOwnerLayout()
{
    if (ownerText_.isEmpty() && attachments_.isEmpty() && isMultiline_) {
        isMultiline_ = false;
        Q_EMIT layoutChanged();
        reportHeightAfterFrame(false);
    } else if (!attachments_.isEmpty() && !isMultiline_) {
        isMultiline_ = true;
        Q_EMIT layoutChanged();
        reportHeightAfterFrame(false);
    }
}

QVariantList ChatComposerState::attachmentValues() const
{
    return promptAttachmentValues(attachments_);
}

void ChatComposerState::setAttachmentValues(const QVariantList &values)
{
    setAttachments(promptAttachmentsFromValues(values));
}

void ChatComposerState::setIsSending(bool sending)
{
    if (sending == isSending_)
        return;
    isSending_ = sending;
    Q_EMIT inputsChanged();
}

void ChatComposerState::setClearAfterSend(bool clear)
{
    if (clear == clearAfterSend_)
        return;
    clearAfterSend_ = clear;
    Q_EMIT inputsChanged();
}

void ChatComposerState::setOffline(bool offline)
{
    if (offline == offline_)
        return;
    offline_ = offline;
    Q_EMIT inputsChanged();
}

void ChatComposerState::setLayoutRightToLeft(bool rightToLeft)
{
    if (rightToLeft == layoutRightToLeft_)
        return;
    layoutRightToLeft_ = rightToLeft;
    Q_EMIT inputsChanged();
}

void ChatComposerState::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    Q_EMIT inputsChanged();
}

void ChatComposerState::setFieldFocused(bool focused)
{
    if (focused == fieldFocused_)
        return;
    fieldFocused_ = focused;
    Q_EMIT inputsChanged();
}

// ---- What the view shows ----

double ChatComposerState::nominalHeight() const
{
    if (!isMultiline_)
        return kSingleLineHeight;
    return attachments_.isEmpty() ? kMultilineHeight : kMultilineWithAttachmentsHeight;
}

bool ChatComposerState::canSend() const
{
    return !offline_ && !isSending_ &&
           (!editor_.text().trimmed().isEmpty() || !attachments_.isEmpty());
}

QString ChatComposerState::sendTooltipKey() const
{
    if (offline_)
        return QStringLiteral("ai.offline_guard");
    return canSend() ? QStringLiteral("chat.send_message") : QString();
}

bool ChatComposerState::placeholderVisible() const
{
    if (!editor_.text().trimmed().isEmpty())
        return false;
    return isMultiline_ || attachments_.isEmpty();
}

QString ChatComposerState::chipLabel(const QString &name)
{
    return promptChipLabel(name);
}

QString ChatComposerState::chipIcon(const AiPromptAttachment &attachment)
{
    return promptChipIcon(attachment);
}

QVariantList ChatComposerState::chips() const
{
    return promptAttachmentChips(attachments_);
}

// ---- The field ----

void ChatComposerState::replaceField(const TextEditingValue &value)
{
    editor_.setValue(value);
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
}

void ChatComposerState::fieldEdited(const QString &text, int selectionBase, int selectionExtent)
{
    const PromptFieldEditor::Edit edit = editor_.userEdit(text, selectionBase, selectionExtent);
    Q_EMIT fieldChanged();
    if (edit.normalised)
        Q_EMIT fieldReplaced();
    if (edit.textChanged)
        onTextChanged(editor_.text());
}

void ChatComposerState::selectionMoved(int selectionBase, int selectionExtent)
{
    editor_.moveSelection(selectionBase, selectionExtent);
    Q_EMIT fieldChanged();
}

bool ChatComposerState::handleKey(int key, int modifiers, bool autoRepeat)
{
    if (autoRepeat)
        return false;
    const Qt::KeyboardModifiers held(modifiers);
    if (PromptFieldEditor::isPasteKey(key, modifiers)) {
        paste();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (!menuShown_)
            return false;
        closeMenu();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (PromptFieldEditor::hasWordModifier(modifiers))
            return false;
        if (!editor_.moveInVisualOrder(key, held.testFlag(Qt::ShiftModifier), layoutRightToLeft_))
            return false;
        Q_EMIT fieldChanged();
        Q_EMIT fieldReplaced();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (held.testFlag(Qt::ShiftModifier))
            insertLineBreak();
        else
            send();
        return true;
    }
    return false;
}

void ChatComposerState::replaceSelection(const QString &inserted)
{
    editor_.replaceSelection(inserted);
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
}

void ChatComposerState::insertLineBreak()
{
    replaceSelection(QStringLiteral("\n"));
    onTextChanged(editor_.text());
    if (!isMultiline_)
        setMultiline(true, true);
    afterFrame([this] {
        if (isMultiline_)
            Q_EMIT scrollToEndRequested();
    });
}

void ChatComposerState::onTextChanged(const QString &text)
{
    Q_EMIT changed(text);
    if (text.contains(u'\n') && !isMultiline_) {
        setMultiline(true, true);
        return;
    }
    if (text.isEmpty() && attachments_.isEmpty() && isMultiline_)
        setMultiline(false);
}

void ChatComposerState::setMultiline(bool value, bool keepFocus)
{
    if (value == isMultiline_)
        return;
    const bool restoreFocus = keepFocus || fieldFocused_;
    isMultiline_ = value;
    Q_EMIT layoutChanged();
    reportHeightAfterFrame(restoreFocus);
}

void ChatComposerState::reportHeightAfterFrame(bool restoreFocus)
{
    const double height = nominalHeight();
    afterFrame([this, height, restoreFocus] {
        Q_EMIT heightReported(height);
        if (restoreFocus && !fieldFocused_)
            Q_EMIT focusRequested();
    });
}

void ChatComposerState::afterFrame(std::function<void()> step)
{
    QPointer<ChatComposerState> self(this);
    QTimer::singleShot(0, this, [self, step = std::move(step)] {
        if (self && self->shown_)
            step();
    });
}

void ChatComposerState::checkWidth(double availableWidth, double oneLineTextWidth)
{
    if (isMultiline_ || editor_.text().isEmpty())
        return;
    double room = availableWidth - kSingleLineChrome;
    if (!attachments_.isEmpty())
        room -= kChipsRowWidth;
    if (room <= 0 || oneLineTextWidth <= room)
        return;
    afterFrame([this] {
        if (!isMultiline_)
            setMultiline(true, fieldFocused_);
    });
}

// ---- Sending ----

void ChatComposerState::send()
{
    if (isSending_)
        return;
    if (editor_.text().trimmed().isEmpty() && attachments_.isEmpty())
        return;
    closeMenu();
    if (isMultiline_) {
        isMultiline_ = false;
        Q_EMIT layoutChanged();
    }
    afterFrame([this] { Q_EMIT heightReported(kSingleLineHeight); });
    Q_EMIT sendRequested();
    if (clearAfterSend_) {
        replaceField(TextEditingValue::withCaret(QString(), 0));
        Q_EMIT changed(QString());
    }
}

// ---- Menu, voice and chips ----

void ChatComposerState::answerFileDialog(const QList<QUrl> &addresses)
{
    dialog_->answer(addresses);
}

void ChatComposerState::toggleMenu()
{
    menuShown_ = !menuShown_;
    Q_EMIT menuShownChanged();
}

void ChatComposerState::closeMenu()
{
    if (!menuShown_)
        return;
    menuShown_ = false;
    Q_EMIT menuShownChanged();
}

void ChatComposerState::pressVoice()
{
    Q_EMIT voiceRecordRequested();
    Q_EMIT infoNoticeRequested(QStringLiteral("sidebar.coming_soon"));
}

void ChatComposerState::removeChip(const QString &attachmentId)
{
    for (const AiPromptAttachment &attachment : std::as_const(attachments_)) {
        if (attachment.id == attachmentId) {
            Q_EMIT removeAttachmentRequested(QVariant::fromValue(attachment));
            return;
        }
    }
}

// ---- Paste and picking ----

AiClipboardSource &ChatComposerState::clipboard()
{
    if (clipboard_)
        return *clipboard_;
    if (!systemClipboard_)
        systemClipboard_ = std::make_unique<SystemClipboardSource>(QGuiApplication::clipboard());
    return *systemClipboard_;
}

AiFileDialog &ChatComposerState::dialog()
{
    return dialogOverride_ ? *dialogOverride_ : *dialog_;
}

void ChatComposerState::addAll(const QList<AiPromptAttachment> &attachments)
{
    for (const AiPromptAttachment &attachment : attachments)
        Q_EMIT addAttachmentRequested(QVariant::fromValue(attachment));
    if (!attachments.isEmpty() && !isMultiline_)
        setMultiline(true, true);
}

QCoro::Task<> ChatComposerState::handlePaste()
{
    const PromptFieldEditor::Paste pasted = PromptFieldEditor::readPaste(*this, clipboard());
    if (!shown_)
        co_return;
    switch (pasted.kind) {
    case PromptFieldEditor::Paste::Kind::nothing:
        break;
    case PromptFieldEditor::Paste::Kind::attachments:
        addAll(pasted.attachments);
        break;
    case PromptFieldEditor::Paste::Kind::longText:
        Q_EMIT addAttachmentRequested(
            QVariant::fromValue(AiAttachmentService::createPastedTextAttachment(pasted.text)));
        setMultiline(true, true);
        break;
    case PromptFieldEditor::Paste::Kind::text:
        replaceSelection(pasted.text);
        onTextChanged(editor_.text());
        if (!isMultiline_ && (!attachments_.isEmpty() || editor_.text().contains(u'\n') ||
                              editor_.text().size() > kLongPasteSwitch))
            setMultiline(true, true);
        break;
    }
    co_return;
}

void ChatComposerState::paste()
{
    QCoro::connect(handlePaste(), this, [] {});
}

QCoro::Task<> ChatComposerState::pick(bool imagesOnly)
{
    closeMenu();
    QPointer<ChatComposerState> self(this);
    if (!logger_ && !engineLogger_)
        engineLogger_ = AppLogger::create();
    AppLogger &logger = logger_ ? *logger_ : *engineLogger_;
    const QList<AiPromptAttachment> picked =
        co_await AiAttachmentService::pickFiles(*this, dialog(), logger, imagesOnly);
    if (!self || !shown_ || picked.isEmpty())
        co_return;
    addAll(picked);
}

QCoro::Task<> ChatComposerState::dropFiles(QList<QUrl> addresses)
{
    QList<AiDroppedFile> files;
    for (const QUrl &address : std::as_const(addresses))
        if (address.isLocalFile())
            files.append({address.toLocalFile(), std::nullopt, std::nullopt});
    QPointer<ChatComposerState> self(this);
    const QList<AiPromptAttachment> dropped =
        co_await AiAttachmentService::fromDroppedFiles(*this, files);
    if (!self || !shown_ || dropped.isEmpty())
        co_return;
    addAll(dropped);
}

void ChatComposerState::drop(const QList<QUrl> &addresses)
{
    QCoro::connect(dropFiles(addresses), this, [] {});
}

QCoro::Task<> ChatComposerState::pickImages()
{
    return pick(true);
}

QCoro::Task<> ChatComposerState::pickFiles()
{
    return pick(false);
}

void ChatComposerState::chooseImages()
{
    QCoro::connect(pickImages(), this, [] {});
}

void ChatComposerState::chooseFiles()
{
    QCoro::connect(pickFiles(), this, [] {});
}

} // namespace vesk
