/*
 * Rewrites the content of a text field after each edit and works out where the caret belongs in
 * the new text. Each formatter is a pure function of the old and new values; only the grouped
 * digits look at the old one, to recognise a deleted separator. The two message formatters share
 * one caret rule: the caret keeps its distance from the end of the text.
 */
#include "text_input_formatters.h"

#include "core/locale/persian_digits.h"

#include <algorithm>

namespace vesk {

namespace {

// Digits are converted before the filter, so Persian ones survive it as Latin. Everything else
// goes, separators, signs and decimal points included: "1,234" gives "1234".
QString latinDigitsOnly(const QString &text)
{
    QString digits;
    for (QChar c : toLatinDigits(text))
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

} // namespace

TextEditingValue PhoneNumberInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                             const TextEditingValue &newValue)
{
    QString text = newValue.text;
    // The prefix must go before the zeros do: stripping zeros first would turn "0098912" into
    // "98912", which no longer matches either prefix. At most one prefix is removed, and the caret
    // ends up at the end of the text.
    if (text.startsWith(QLatin1String("+98")))
        text.remove(0, 3);
    else if (text.startsWith(QLatin1String("0098")))
        text.remove(0, 4);
    qsizetype zeros = 0;
    while (zeros < text.size() && digitValue(text.at(zeros)) == 0)
        ++zeros;
    text.remove(0, zeros);
    return TextEditingValue::withCaret(text, int(text.size()));
}

TextEditingValue GroupedDigitsInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                               const TextEditingValue &newValue)
{
    if (newValue.text.isEmpty())
        return TextEditingValue::withCaret({}, 0);

    const QString oldDigits = latinDigitsOnly(oldValue.text);
    QString newDigits = latinDigitsOnly(newValue.text);

    const int caret = std::clamp(newValue.selectionEnd(), 0, int(newValue.text.size()));
    // The caret is remembered as the number of digits before it, since its offset shifts when
    // separators come and go.
    int caretDigits = int(latinDigitsOnly(newValue.text.left(caret)).size());

    // A backspace right after a separator only removes the separator, which the grouping
    // would put straight back; delete the digit in front of it instead.
    const int oldCaret = oldValue.selectionBase;
    // With the caret after the comma in "1,234", a backspace gives "1234" with the caret at 1.
    // Both texts hold four digits, so only the comma went; the digit before the caret, the 1, is
    // removed and "234" remains with the caret at 0.
    if (newValue.text.size() < oldValue.text.size() && oldValue.isCollapsed() && oldCaret > 0 &&
        oldCaret <= oldValue.text.size() && oldValue.text.at(oldCaret - 1) == u',' &&
        oldDigits.size() == newDigits.size() && caretDigits >= 1) {
        newDigits.remove(caretDigits - 1, 1);
        --caretDigits;
    }
    if (newDigits.isEmpty())
        return TextEditingValue::withCaret({}, 0);

    qsizetype start = 0;
    // The loop stops one short of the end so that a lone zero survives: "007" becomes "7" and
    // "000" becomes "0".
    while (start < newDigits.size() - 1 && newDigits.at(start) == u'0')
        ++start;
    QString trimmed = newDigits.mid(start);
    if (trimmed.isEmpty())
        trimmed = QStringLiteral("0");
    const QString formatted = formatGroupedDigits(trimmed);

    int position = 0;
    int counted = 0;
    // Walks forward until as many digits have passed as stood before the caret. With two digits
    // before it, "12,345" gives position 2, in front of the comma.
    while (position < formatted.size() && counted < caretDigits) {
        if (formatted.at(position).isDigit())
            ++counted;
        ++position;
    }
    return TextEditingValue::withCaret(formatted, std::clamp(position, 0, int(formatted.size())));
}

TextEditingValue LatinDigitsInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                             const TextEditingValue &newValue)
{
    TextEditingValue value = newValue;
    value.text = toLatinDigits(newValue.text);
    // The text has been replaced, so the composing range is dropped; the selection is carried over
    // as it came.
    value.composingStart = -1;
    value.composingEnd = -1;
    return value;
}

TextEditingValue
InvisibleSeparatorInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                   const TextEditingValue &newValue)
{
    if (!newValue.text.contains(QChar(0x2063)) && !newValue.text.contains(QChar(0x2060)))
        return newValue;
    const QString normalized = normalizeMessageText(newValue.text);
    // The caret keeps its distance from the end: at 4 of 10 characters, with 8 left after
    // normalising, it moves to 8 + 4 - 10 = 2. The clamp covers removals behind the caret, which
    // could push it below 0.
    const int caret =
        std::clamp(int(normalized.size()) + newValue.selectionBase - int(newValue.text.size()), 0,
                   int(normalized.size()));
    return TextEditingValue::withCaret(normalized, caret);
}

TextEditingValue MessageTextInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                             const TextEditingValue &newValue)
{
    const QString normalized = normalizeMessageText(newValue.text);
    // Unchanged text is handed back whole, because withCaret would collapse a selection and end a
    // composition in progress.
    if (normalized == newValue.text)
        return newValue;
    const int caret =
        std::clamp(newValue.selectionBase + int(normalized.size()) - int(newValue.text.size()), 0,
                   int(normalized.size()));
    return TextEditingValue::withCaret(normalized, caret);
}

} // namespace vesk
