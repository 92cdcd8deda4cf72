#pragma once

#include "ai_attachment_platform.h"
#include "ai_prompt_attachment.h"

#include "ui_kit/input/text_input_formatters.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace vesk {

// The text field of a prompt box, shared by the chat composer and the AI prompt input. QML's
// text area has no hook before its own key handling and no paste hook, so each box's state
// keeps a mirror of the field here: the view reports every edit and caret move, hands every
// key press to the state before the field sees it, and copies the text and selection back
// whenever the state changed them itself. This class holds the mirror and the edits that both
// boxes make the same way (normalised typing, visual-order arrows in right-to-left text,
// replacing the selection, reading a paste); each box keeps its own layout, keys and sending.
class PromptFieldEditor
{
public:
    using Formatter = TextEditingValue (*)(const TextEditingValue &, const TextEditingValue &);

    explicit PromptFieldEditor(Formatter formatter) : formatter_(formatter) {}

    const TextEditingValue &value() const { return value_; }
    const QString &text() const { return value_.text; }
    void setValue(const TextEditingValue &value) { value_ = value; }
    void reset(const QString &text)
    {
        value_ = TextEditingValue::withCaret(text, int(text.size()));
    }

    struct Edit
    {
        // The text differs from what the mirror held.
        bool textChanged = false;
        // The formatter changed the edit: the view must take the mirror back.
        bool normalised = false;
    };
    // The user's own edit (typing, deleting, the field's own cut), passed through the
    // formatter, which keeps the caret's distance from the end of the text.
    Edit userEdit(const QString &text, int selectionBase, int selectionExtent);
    // The caret or selection moved without an edit; kept inside the text.
    void moveSelection(int selectionBase, int selectionExtent);

    // Control or Meta with V, and the platform's other paste bindings (Shift+Insert, the
    // paste key).
    static bool isPasteKey(int key, int modifiers);
    // Any of Alt, Control and Meta: the arrows then keep the field's own behaviour.
    static bool hasWordModifier(int modifiers);

    // Arrow Left or Right in right-to-left text (by its first strong character, the layout's
    // direction as fallback) move in visual order: Left toward the end of the text, Right
    // toward its start; with Shift the selection's extent moves and its base stays. False,
    // and nothing moves, for an empty or left-to-right text or a selection outside it.
    bool moveInVisualOrder(int key, bool shift, bool layoutRightToLeft);
    // The selection (clamped into the text) replaced by `inserted`, the caret after it.
    void replaceSelection(const QString &inserted);

    // What a paste brings: the copied files and pictures as attachments (possibly none, when
    // only refused files were copied: then nothing is pasted), a text long enough to go as
    // an attachment of its own, a text to insert, or nothing.
    struct Paste
    {
        enum class Kind
        {
            nothing,
            attachments,
            longText,
            text
        };
        Kind kind = Kind::nothing;
        QList<AiPromptAttachment> attachments{};
        QString text{};
    };
    // The clipboard's text is normalised (the answer renderer's separators back to line
    // breaks); a failed read of it is nothing.
    static Paste readPaste(AiAttachmentContext &context, AiClipboardSource &clipboard);

private:
    Formatter formatter_;
    TextEditingValue value_;
};

// The chips of staged attachments as the boxes draw them: "attachmentId", "key"
// ("att_chip_<id>"), "label", "icon", "type" and a "thumbnail" address for a picture whose
// bytes are known.
QVariantList promptAttachmentChips(const QList<AiPromptAttachment> &attachments);
// A name over 18 characters keeps its first 15 and "...".
QString promptChipLabel(const QString &name);
QString promptChipIcon(const AiPromptAttachment &attachment);
// Records, or their JSON as maps (as the view models hand them to QML).
QList<AiPromptAttachment> promptAttachmentsFromValues(const QVariantList &values);
QVariantList promptAttachmentValues(const QList<AiPromptAttachment> &attachments);

} // namespace vesk
