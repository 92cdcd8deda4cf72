#include "chat_composer_state.h"

#include "ai/data/ai_attachment_service.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"

#include <QPointer>

namespace vesk {

ChatComposerState::ChatComposerState(QObject *parent)
    : ComposerState(&MessageTextInputFormatter::formatEditUpdate, parent),
      dialog_(std::make_unique<AiFileDialogRequest>())
{
    connect(dialog_.get(), &AiFileDialogRequest::requested, this,
            &ChatComposerState::fileDialogRequested);
}

ChatComposerState::~ChatComposerState() = default;

void ChatComposerState::componentComplete()
{
    // Made by QML: the engine's logger, unless one was handed in.
    if (!logger_) {
        if (QQmlEngine *engine = qmlEngine(this))
            engineLogger_ = EngineServices::of(engine).logger();
    }
    startField(!attachments_.isEmpty() || ownerText_.contains(u'\n'));
}

// ---- Inputs ----

void ChatComposerState::ownerChanged(bool /*hadAttachments*/)
{
    if (ownerText_.isEmpty() && attachments_.isEmpty())
        setMultiline(false);
    else if (!attachments_.isEmpty())
        setMultiline(true);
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

// ---- What the view shows ----

bool ChatComposerState::canSend() const
{
    return !offline() && !isSending_ && hasContent();
}

QString ChatComposerState::sendTooltipKey() const
{
    if (offline())
        return QStringLiteral("ai.offline_guard");
    return canSend() ? QStringLiteral("chat.send_message") : QString();
}

QString ChatComposerState::chipLabel(const QString &name)
{
    return promptChipLabel(name);
}

QString ChatComposerState::chipIcon(const AiPromptAttachment &attachment)
{
    return promptChipIcon(attachment);
}

// ---- Keys and text ----

bool ChatComposerState::handleKey(int key, int modifiers, bool autoRepeat)
{
    if (autoRepeat)
        return false;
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
    if (isArrow(key))
        return moveArrow(key, modifiers);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (Qt::KeyboardModifiers(modifiers).testFlag(Qt::ShiftModifier))
            insertLineBreak();
        else
            send();
        return true;
    }
    return false;
}

void ChatComposerState::onTextChanged(const QString &text)
{
    Q_EMIT changed(text);
    if (text.contains(u'\n') && !isMultiline()) {
        setMultiline(true, true);
        return;
    }
    if (text.isEmpty() && attachments_.isEmpty() && isMultiline())
        setMultiline(false);
}

// ---- Sending ----

void ChatComposerState::send()
{
    if (isSending_ || !hasContent())
        return;
    closeMenu();
    leaveBoxForSend();
    afterFrame([this] { Q_EMIT heightReported(kSingleLineHeight); });
    Q_EMIT sendRequested();
    if (clearAfterSend_) {
        clearField();
        Q_EMIT changed(QString());
    }
}

// ---- Menu and voice ----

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

// ---- Picking and dropping ----

AiFileDialog &ChatComposerState::dialog()
{
    return dialogOverride_ ? *dialogOverride_ : *dialog_;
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
    if (!self || !shown() || picked.isEmpty())
        co_return;
    addAttachments(picked);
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
    if (!self || !shown() || dropped.isEmpty())
        co_return;
    addAttachments(dropped);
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
