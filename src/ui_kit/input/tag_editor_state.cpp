/*
 * Runs one opening of the tag dialog after another: start() loads the title and colour, the user's
 * edits change them, and a submit or delete raises its busy flag and emits a request. The matching
 * finished or failed call lowers that flag again. Saving and deleting have separate flags, so each
 * call passes the other one through unchanged.
 */
#include "tag_editor_state.h"

#include "core/records/color_hex.h"
#include "ui_kit/theme/app_colors.h"
#include "ui_kit/theme/color_parsing.h"

namespace vesk {

void TagEditorState::componentComplete()
{
    start();
}

void TagEditorState::start()
{
    setTitle(editing_ ? tagTitle_ : QString());
    setSelectedColor(editing_ ? parseLabelColor(tagColor_) : QColor::fromRgba(PaletteBase::info));
    // A save or delete of an earlier opening that never answered must not refuse this one's.
    setBusy(false, false);
    // shown_ is true from construction, so the first start emits nothing here; configured fires
    // only when a dialog that was marked as gone opens again.
    if (!shown_) {
        shown_ = true;
        emit configured();
    }
}

void TagEditorState::setBusy(bool saving, bool deleting)
{
    if (isSaving_ == saving && isDeleting_ == deleting)
        return;
    isSaving_ = saving;
    isDeleting_ = deleting;
    emit busyChanged();
}

void TagEditorState::setTitle(const QString &title)
{
    if (title_ == title)
        return;
    title_ = title;
    emit titleChanged();
}

int TagEditorState::selectedSwatch() const
{
    if (!selectedColor_.isValid())
        return -1;
    for (const TagColorChoice &choice : tagColorChoices())
        if (tagSwatchSelected(choice, selectedColor_))
            return choice.position;
    return -1;
}

void TagEditorState::chooseSwatch(int position)
{
    const auto &choices = tagColorChoices();
    // The position comes from QML, so one outside the list is ignored rather than used as an
    // index.
    if (position < 0 || position >= choices.size())
        return;
    setSelectedColor(choices.at(position).color);
}

void TagEditorState::setSelectedColor(const QColor &color)
{
    if (selectedColor_ == color)
        return;
    selectedColor_ = color;
    emit selectedColorChanged();
}

bool TagEditorState::submitNewTag()
{
    const QString trimmed = title_.trimmed();
    if (trimmed.isEmpty() || isSaving_)
        return false;
    // The flag goes up before the signal: a directly connected handler may call saveFinished or
    // saveFailed during the emit, and raising it afterwards would leave the dialog busy for good.
    setBusy(true, isDeleting_);
    // A colour that yields no hex form is sent as an empty string.
    emit saveRequested(trimmed, colorToHex(selectedColor_).value_or(QString()));
    return true;
}

bool TagEditorState::confirmDeleteTag()
{
    if (!canDelete() || isDeleting_)
        return false;
    setBusy(isSaving_, true);
    emit deleteRequested(tagId_);
    return true;
}

void TagEditorState::saveFinished(const QVariant &savedTag)
{
    setBusy(false, isDeleting_);
    // The flag is cleared even for a dialog that has gone; only the close request depends on
    // shown_.
    if (shown_)
        emit closeRequested(savedTag);
}

void TagEditorState::saveFailed()
{
    setBusy(false, isDeleting_);
}

void TagEditorState::deleteFinished()
{
    setBusy(isSaving_, false);
    if (shown_)
        emit closeRequested(QVariant());
}

void TagEditorState::deleteFailed()
{
    setBusy(isSaving_, false);
}

} // namespace vesk
