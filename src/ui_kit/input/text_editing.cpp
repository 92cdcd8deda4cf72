/*
 * Gives QML stateless access to the input formatters, message normalising and text direction.
 * Texts and cursors are packed into before and after values, one formatter turns them into a
 * result, and its text and caret go back to the caller.
 */
#include "text_editing.h"

#include "core/locale/persian_digits.h"
#include "core/locale/text_direction.h"
#include "ui_kit/input/text_input_formatters.h"

namespace vesk {

EditedText TextEditing::formatInput(Formatter formatter, const QString &oldText, int oldCursor,
                                    const QString &newText, int newCursor) const
{
    const TextEditingValue before = TextEditingValue::withCaret(oldText, oldCursor);
    const TextEditingValue after = TextEditingValue::withCaret(newText, newCursor);
    // Starting from the edit itself means a formatter value that matches no case leaves the typed
    // text and cursor as they are.
    TextEditingValue result = after;
    switch (formatter) {
    case Phone:
        result = PhoneNumberInputFormatter::formatEditUpdate(before, after);
        break;
    case GroupedDigits:
        result = GroupedDigitsInputFormatter::formatEditUpdate(before, after);
        break;
    case LatinDigits:
        result = LatinDigitsInputFormatter::formatEditUpdate(before, after);
        break;
    case InvisibleSeparator:
        result = InvisibleSeparatorInputFormatter::formatEditUpdate(before, after);
        break;
    case MessageText:
        result = MessageTextInputFormatter::formatEditUpdate(before, after);
        break;
    }
    return {result.text, result.selectionExtent};
}

QString TextEditing::normalizeMessageText(const QString &text) const
{
    // The vesk:: prefix is needed: without it the name would find this method first, and the call
    // would recurse without end.
    return vesk::normalizeMessageText(text);
}

int TextEditing::textDirection(const QString &text, bool fallbackRightToLeft) const
{
    // The direction travels as a plain int, 0 for Qt::LeftToRight and 1 for Qt::RightToLeft.
    return detectTextDirection(text, fallbackRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace vesk
