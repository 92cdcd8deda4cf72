#pragma once

#include <QString>

#include <algorithm>

namespace vesk {

// What an input formatter sees of a field: its text, selection and composing range.
// Positions are UTF-16 offsets; -1 means "none" for the composing range.
struct TextEditingValue
{
    QString text;
    int selectionBase = 0;
    int selectionExtent = 0;
    int composingStart = -1;
    int composingEnd = -1;

    int selectionStart() const { return std::min(selectionBase, selectionExtent); }
    int selectionEnd() const { return std::max(selectionBase, selectionExtent); }
    bool isCollapsed() const { return selectionBase == selectionExtent; }

    // A value with a collapsed caret and no composing range.
    static TextEditingValue withCaret(const QString &text, int caret)
    {
        return {text, caret, caret, -1, -1};
    }

    friend bool operator==(const TextEditingValue &, const TextEditingValue &) = default;
};

// The national part of an Iranian mobile number: drops a "+98"/"0098" prefix and the leading
// zeros (in any digit script). The field filters out everything but digits before this runs.
struct PhoneNumberInputFormatter
{
    static TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                             const TextEditingValue &newValue);
};

// Amount fields: digits grouped by thousands, the caret kept after the same digit, and a
// backspace over a separator deleting the digit in front of it.
struct GroupedDigitsInputFormatter
{
    static TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                             const TextEditingValue &newValue);
};

// One-time codes: Persian and Arabic-Indic digits typed as Latin ones.
struct LatinDigitsInputFormatter
{
    static TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                             const TextEditingValue &newValue);
};

// The AI prompt: only text that holds the answer renderer's separators is normalised, so that
// ordinary typing (no-break spaces included) is left alone.
struct InvisibleSeparatorInputFormatter
{
    static TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                             const TextEditingValue &newValue);
};

// The chat composer: every edit is normalised.
struct MessageTextInputFormatter
{
    static TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                             const TextEditingValue &newValue);
};

} // namespace vesk
