#include "chat_composer_state.h"

#include "ai/data/ai_attachment_service.h"
#include "core/locale/persian_digits.h"
#include "core/locale/text_direction.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace vesk {

namespace {

constexpr int kNoModifier = 0;

bool hasAnyModifier(int modifiers, Qt::KeyboardModifiers wanted)
{
    return (Qt::KeyboardModifiers(modifiers) & wanted) != kNoModifier;
}

} // namespace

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
    field_ = TextEditingValue::withCaret(ownerText_, int(ownerText_.size()));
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
    if (text != field_.text) {
        field_ = TextEditingValue::withCaret(text, int(text.size()));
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
    QVariantList values;
    for (const AiPromptAttachment &attachment : attachments_)
        values.append(QVariant::fromValue(attachment));
    return values;
}

void ChatComposerState::setAttachmentValues(const QVariantList &values)
{
    QList<AiPromptAttachment> attachments;
    for (const QVariant &value : values) {
        if (value.metaType() == QMetaType::fromType<AiPromptAttachment>())
            attachments.append(value.value<AiPromptAttachment>());
        else if (value.canConvert<QVariantMap>())
            attachments.append(
                AiPromptAttachment::fromJson(QJsonObject::fromVariantMap(value.toMap())));
    }
    setAttachments(attachments);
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
           (!field_.text.trimmed().isEmpty() || !attachments_.isEmpty());
}

QString ChatComposerState::sendTooltipKey() const
{
    if (offline_)
        return QStringLiteral("ai.offline_guard");
    return canSend() ? QStringLiteral("chat.send_message") : QString();
}

bool ChatComposerState::placeholderVisible() const
{
    if (!field_.text.trimmed().isEmpty())
        return false;
    return isMultiline_ || attachments_.isEmpty();
}

QString ChatComposerState::chipLabel(const QString &name)
{
    if (name.size() <= kChipNameLength)
        return name;
    return name.left(15) + QStringLiteral("...");
}

QString ChatComposerState::chipIcon(const AiPromptAttachment &attachment)
{
    if (attachment.type == QLatin1String("image"))
        return QStringLiteral("assets/icons/common/image_2_outline.svg");
    if (attachment.type == QLatin1String("audio"))
        return QStringLiteral("assets/icons/common/microphone_outline.svg");
    return QStringLiteral("assets/icons/common/attach_outline.svg");
}

QVariantList ChatComposerState::chips() const
{
    QVariantList chips;
    for (const AiPromptAttachment &attachment : attachments_) {
        QString thumbnail;
        if (attachment.type == QLatin1String("image")) {
            if (attachment.url && attachment.url->startsWith(QLatin1String("data:image")))
                thumbnail = *attachment.url;
            else if (attachment.bytes && !attachment.bytes->isEmpty())
                thumbnail = QStringLiteral("data:image/png;base64,") +
                            QString::fromLatin1(attachment.bytes->toBase64());
        }
        chips.append(
            QVariantMap{{QStringLiteral("attachmentId"), attachment.id},
                        {QStringLiteral("key"), QStringLiteral("att_chip_") + attachment.id},
                        {QStringLiteral("label"), chipLabel(attachment.name)},
                        {QStringLiteral("icon"), chipIcon(attachment)},
                        {QStringLiteral("thumbnail"), thumbnail}});
    }
    return chips;
}

// ---- The field ----

void ChatComposerState::replaceField(const TextEditingValue &value)
{
    field_ = value;
    Q_EMIT fieldChanged();
    Q_EMIT fieldReplaced();
}

void ChatComposerState::fieldEdited(const QString &text, int selectionBase, int selectionExtent)
{
    const int length = int(text.size());
    const TextEditingValue edited{text, std::clamp(selectionBase, 0, length),
                                  std::clamp(selectionExtent, 0, length), -1, -1};
    const TextEditingValue formatted = MessageTextInputFormatter::formatEditUpdate(field_, edited);
    const bool textChanged = formatted.text != field_.text;
    if (formatted != edited) {
        replaceField(formatted);
    } else {
        field_ = formatted;
        Q_EMIT fieldChanged();
    }
    if (textChanged)
        onTextChanged(field_.text);
}

void ChatComposerState::selectionMoved(int selectionBase, int selectionExtent)
{
    const int length = int(field_.text.size());
    field_.selectionBase = std::clamp(selectionBase, 0, length);
    field_.selectionExtent = std::clamp(selectionExtent, 0, length);
    Q_EMIT fieldChanged();
}

bool ChatComposerState::handleKey(int key, int modifiers, bool autoRepeat)
{
    if (autoRepeat)
        return false;
    const Qt::KeyboardModifiers held(modifiers);
    if (key == Qt::Key_V && hasAnyModifier(modifiers, Qt::ControlModifier | Qt::MetaModifier)) {
        paste();
        return true;
    }
    // The field's other paste bindings (Shift+Insert, the paste key).
    const QKeyCombination combination(held & ~Qt::KeypadModifier, Qt::Key(key));
    for (const QKeySequence &binding : QKeySequence::keyBindings(QKeySequence::Paste)) {
        if (binding.count() == 1 && binding[0] == combination) {
            paste();
            return true;
        }
    }
    if (key == Qt::Key_Escape) {
        if (!menuShown_)
            return false;
        closeMenu();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (hasAnyModifier(modifiers, Qt::AltModifier | Qt::MetaModifier | Qt::ControlModifier))
            return false;
        return moveInVisualOrder(key, held.testFlag(Qt::ShiftModifier));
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

bool ChatComposerState::moveInVisualOrder(int key, bool shift)
{
    const QString &text = field_.text;
    if (text.isEmpty())
        return false;
    const Qt::LayoutDirection fallback = layoutRightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight;
    if (detectTextDirection(text, fallback) != Qt::RightToLeft)
        return false;
    const int length = int(text.size());
    if (field_.selectionBase < 0 || field_.selectionExtent < 0 || field_.selectionBase > length ||
        field_.selectionExtent > length)
        return false;
    // In right-to-left text the left arrow reads forward.
    const int step = key == Qt::Key_Left ? 1 : -1;
    TextEditingValue moved = field_;
    if (shift) {
        moved.selectionExtent = std::clamp(field_.selectionExtent + step, 0, length);
    } else if (field_.isCollapsed()) {
        const int caret = std::clamp(field_.selectionExtent + step, 0, length);
        moved.selectionBase = moved.selectionExtent = caret;
    } else {
        const int caret = step > 0 ? field_.selectionEnd() : field_.selectionStart();
        moved.selectionBase = moved.selectionExtent = caret;
    }
    replaceField(moved);
    return true;
}

void ChatComposerState::replaceSelection(const QString &inserted)
{
    const int length = int(field_.text.size());
    const int start = std::clamp(field_.selectionStart(), 0, length);
    const int end = std::clamp(field_.selectionEnd(), 0, length);
    QString text = field_.text;
    text.replace(start, end - start, inserted);
    replaceField(TextEditingValue::withCaret(text, start + int(inserted.size())));
}

void ChatComposerState::insertLineBreak()
{
    replaceSelection(QStringLiteral("\n"));
    onTextChanged(field_.text);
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
    if (isMultiline_ || field_.text.isEmpty())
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
    if (field_.text.trimmed().isEmpty() && attachments_.isEmpty())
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
    const ClipboardAttachmentsResult result =
        AiAttachmentService::readClipboardAttachments(*this, clipboard());
    if (!shown_)
        co_return;
    if (result.found) {
        addAll(*result.found);
        co_return;
    }
    try {
        const QString raw = clipboard().plainText();
        if (raw.isEmpty())
            co_return;
        const QString text = normalizeMessageText(raw);
        if (AiAttachmentService::isLongPastedText(text)) {
            Q_EMIT addAttachmentRequested(
                QVariant::fromValue(AiAttachmentService::createPastedTextAttachment(text)));
            setMultiline(true, true);
            co_return;
        }
        replaceSelection(text);
        onTextChanged(field_.text);
        if (!isMultiline_ && (!attachments_.isEmpty() || field_.text.contains(u'\n') ||
                              field_.text.size() > kLongPasteSwitch))
            setMultiline(true, true);
    } catch (...) {
        // A text that cannot be read or inserted ends the paste without a word.
    }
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
