/*
 * Keeps a mirror of a prompt box's text and selection, and turns staged attachments into values
 * QML can draw. Typing passes through the formatter before it becomes the mirror, while caret
 * moves, right-to-left arrows and replaced selections change the mirror directly. Reading a paste
 * leaves the mirror alone: it only sorts the clipboard into a kind, which the caller then acts on.
 * The free functions at the end build chip maps and convert attachment records to and from
 * QVariant lists.
 */
#include "prompt_field_editor.h"

#include "ai_attachment_service.h"

#include "core/locale/persian_digits.h"
#include "core/locale/text_direction.h"

#include <QJsonObject>
#include <QKeySequence>

#include <algorithm>

namespace vesk {

namespace {

// The three dots fill the gap between the two lengths: a 19-character name becomes 15 + 3 = 18
// characters, no longer than the longest name shown whole.
constexpr int kChipNameLength = 18;
constexpr int kChipNameKept = 15;

bool anyOf(int modifiers, Qt::KeyboardModifiers wanted)
{
    return (Qt::KeyboardModifiers(modifiers) & wanted) != Qt::KeyboardModifiers();
}

} // namespace

PromptFieldEditor::Edit PromptFieldEditor::userEdit(const QString &text, int selectionBase,
                                                    int selectionExtent)
{
    const int length = int(text.size());
    // The formatter gets a selection already inside the new text: an extent of 9 in a 5-character
    // text becomes 5. The composing range is passed as -1, -1.
    const TextEditingValue edited{text, std::clamp(selectionBase, 0, length),
                                  std::clamp(selectionExtent, 0, length), -1, -1};
    const TextEditingValue formatted = formatter_(value_, edited);
    Edit edit;
    edit.textChanged = formatted.text != value_.text;
    // Compared with the clamped edit, not with the old mirror, so the two flags are independent.
    // If the formatter gives back the old value for a changed text, textChanged is false but
    // normalised is true, and the view still has to drop what was typed.
    edit.normalised = formatted != edited;
    value_ = formatted;
    return edit;
}

void PromptFieldEditor::moveSelection(int selectionBase, int selectionExtent)
{
    // Only the selection changes; the formatter is not run and the composing range stays as it
    // was.
    const int length = int(value_.text.size());
    value_.selectionBase = std::clamp(selectionBase, 0, length);
    value_.selectionExtent = std::clamp(selectionExtent, 0, length);
}

bool PromptFieldEditor::isPasteKey(int key, int modifiers)
{
    if (key == Qt::Key_V && anyOf(modifiers, Qt::ControlModifier | Qt::MetaModifier))
        return true;
    // The comparison below is exact, so the keypad flag is removed first; otherwise Insert on the
    // numeric keypad would not match a Shift+Insert binding.
    const QKeyCombination combination(Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier,
                                      Qt::Key(key));
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::Paste);
    return std::any_of(bindings.begin(), bindings.end(), [&](const QKeySequence &binding) {
        // A binding of several chords is skipped, since one key press cannot complete it.
        return binding.count() == 1 && binding[0] == combination;
    });
}

bool PromptFieldEditor::hasWordModifier(int modifiers)
{
    return anyOf(modifiers, Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
}

// Every key other than Left counts as Right, so the caller must pass only these two. True means
// the press was handled, even when the caret already stood at the edge and did not move.
bool PromptFieldEditor::moveInVisualOrder(int key, bool shift, bool layoutRightToLeft)
{
    const QString &text = value_.text;
    if (text.isEmpty())
        return false;
    const Qt::LayoutDirection fallback = layoutRightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    if (detectTextDirection(text, fallback) != Qt::RightToLeft)
        return false;
    const int length = int(text.size());
    if (value_.selectionBase < 0 || value_.selectionExtent < 0 || value_.selectionBase > length ||
        value_.selectionExtent > length)
        return false;
    // In right-to-left text the left arrow reads forward.
    const int step = key == Qt::Key_Left ? 1 : -1;
    if (shift) {
        value_.selectionExtent = std::clamp(value_.selectionExtent + step, 0, length);
    } else if (value_.isCollapsed()) {
        const int caret = std::clamp(value_.selectionExtent + step, 0, length);
        value_.selectionBase = value_.selectionExtent = caret;
    } else {
        // Without Shift a selection collapses to one of its edges instead of stepping: with 2 to 5
        // selected, Left puts the caret at 5 and Right at 2.
        const int caret = step > 0 ? value_.selectionEnd() : value_.selectionStart();
        value_.selectionBase = value_.selectionExtent = caret;
    }
    value_.composingStart = value_.composingEnd = -1;
    return true;
}

// The result becomes the mirror without passing through the formatter. With "abcdef" and 2 to 4
// selected, inserting "XYZ" gives "abXYZef" and the caret at 2 + 3 = 5.
void PromptFieldEditor::replaceSelection(const QString &inserted)
{
    const int length = int(value_.text.size());
    // An invalid selection inserts at the end.
    const bool valid = value_.selectionBase >= 0 && value_.selectionExtent >= 0;
    const int start = valid ? std::clamp(value_.selectionStart(), 0, length) : length;
    const int end = valid ? std::clamp(value_.selectionEnd(), 0, length) : length;
    QString text = value_.text;
    text.replace(start, end - start, inserted);
    value_ = TextEditingValue::withCaret(text, start + int(inserted.size()));
}

PromptFieldEditor::Paste PromptFieldEditor::readPaste(AiAttachmentContext &context,
                                                      AiClipboardSource &clipboard)
{
    Paste paste;
    const ClipboardAttachmentsResult result =
        AiAttachmentService::readClipboardAttachments(context, clipboard);
    // A found list wins over text even when it is empty, so the clipboard's text is not read in
    // that case.
    if (result.found) {
        paste.kind = Paste::Kind::attachments;
        paste.attachments = *result.found;
        return paste;
    }
    try {
        const QString raw = clipboard.plainText();
        if (raw.isEmpty())
            return paste;
        // Length is judged after normalising, on the same text the caller receives.
        paste.text = normalizeMessageText(raw);
        paste.kind = AiAttachmentService::isLongPastedText(paste.text) ? Paste::Kind::longText
                                                                       : Paste::Kind::text;
    } catch (...) {
        // A clipboard whose text cannot be read pastes nothing.
        paste = Paste();
    }
    return paste;
}

QString promptChipLabel(const QString &name)
{
    if (name.size() <= kChipNameLength)
        return name;
    return name.left(kChipNameKept) + QStringLiteral("...");
}

QString promptChipIcon(const AiPromptAttachment &attachment)
{
    if (attachment.type == QLatin1String("image"))
        return QStringLiteral("assets/icons/common/image_2_outline.svg");
    if (attachment.type == QLatin1String("audio"))
        return QStringLiteral("assets/icons/common/microphone_outline.svg");
    return QStringLiteral("assets/icons/common/attach_outline.svg");
}

QVariantList promptAttachmentChips(const QList<AiPromptAttachment> &attachments)
{
    QVariantList chips;
    for (const AiPromptAttachment &attachment : attachments) {
        QString thumbnail;
        if (attachment.type == QLatin1String("image")) {
            // A data address already holds the picture and is used as it is; otherwise the bytes
            // are encoded into one. A picture with neither keeps an empty thumbnail.
            if (attachment.url && attachment.url->startsWith(QLatin1String("data:image")))
                thumbnail = *attachment.url;
            else if (attachment.bytes && !attachment.bytes->isEmpty())
                thumbnail = QStringLiteral("data:image/png;base64,") +
                            QString::fromLatin1(attachment.bytes->toBase64());
        }
        chips.append(
            QVariantMap{{QStringLiteral("attachmentId"), attachment.id},
                        {QStringLiteral("key"), QStringLiteral("att_chip_") + attachment.id},
                        {QStringLiteral("label"), promptChipLabel(attachment.name)},
                        {QStringLiteral("icon"), promptChipIcon(attachment)},
                        {QStringLiteral("type"), attachment.type},
                        {QStringLiteral("thumbnail"), thumbnail}});
    }
    return chips;
}

QList<AiPromptAttachment> promptAttachmentsFromValues(const QVariantList &values)
{
    QList<AiPromptAttachment> attachments;
    for (const QVariant &value : values) {
        // A stored record is taken out directly, and only other values are tried as maps. A value
        // that is neither is skipped, so the result can be shorter than the input.
        if (value.metaType() == QMetaType::fromType<AiPromptAttachment>())
            attachments.append(value.value<AiPromptAttachment>());
        else if (value.canConvert<QVariantMap>())
            attachments.append(
                AiPromptAttachment::fromJson(QJsonObject::fromVariantMap(value.toMap())));
    }
    return attachments;
}

// Each record is wrapped whole, so promptAttachmentsFromValues takes it back without a trip
// through JSON.
QVariantList promptAttachmentValues(const QList<AiPromptAttachment> &attachments)
{
    QVariantList values;
    for (const AiPromptAttachment &attachment : attachments)
        values.append(QVariant::fromValue(attachment));
    return values;
}

} // namespace vesk
