/*
 * Pins down how typed and shown text is converted: digits between scripts, thousands grouping,
 * message clean-up, input formatters and the reading direction. Most tests loop over a table of
 * inputs and expected results and print the failing row's text or name. The formatters are static
 * functions that take the old and the new editing value and return the one to keep, so their rows
 * carry a caret as well as a text. Where the old value plays no part in a row, an empty one is
 * passed.
 */
#include "core/locale/persian_digits.h"
#include "core/locale/text_direction.h"
#include "ui_kit/input/text_input_formatters.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(PersianDigits, ConvertsBothWaysKeepingEverythingElse)
{
    EXPECT_EQ(toPersianDigits("Page 12 of 305"), u8("Page ۱۲ of ۳۰۵"));
    EXPECT_EQ(toLatinDigits(u8("۱۲٣")), "123"); // two Persian digits and an Arabic-Indic three
    // One number mixes both scripts, 09876 in Persian digits and 543210 in Arabic-Indic ones, and
    // the Persian word in front must come through unchanged.
    EXPECT_EQ(toLatinDigits(u8("کد ۰۹۸۷۶٥٤٣٢١٠ abc")), u8("کد 09876543210 abc"));
    EXPECT_EQ(toLatinDigits(toPersianDigits("0123456789")), "0123456789");
}

TEST(PersianDigits, LocalDigitsFollowTheLanguage)
{
    EXPECT_EQ(localDigits("+98 02:05", "fa"), u8("+۹۸ ۰۲:۰۵"));
    EXPECT_EQ(localDigits("+98 02:05", "ar"), u8("+۹۸ ۰۲:۰۵")); // the kit's rule for Arabic
    // For English both digit sets turn Latin, the Persian 98 as well as the Arabic-Indic 02.
    EXPECT_EQ(localDigits(u8("+۹۸ ٠٢"), "en"), "+98 02");
}

TEST(PersianDigits, GroupsAmountsByThousands)
{
    // Text without digits gives an empty string while "000" gives "0", which keeps a typed zero
    // apart from no amount at all. Other characters are skipped and do not end the number: "12a34"
    // is read as 1234 and comes out as "1,234".
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"abc", ""},
        {"000", "0"},
        {"0012", "12"},
        {u8("۱۲۳۴۵"), "12,345"},
        {"1234567", "1,234,567"},
        {"999", "999"},
        {"1000", "1,000"},
        {"12a34", "1,234"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(formatGroupedDigits(input), expected) << input.toStdString();
}

TEST(PersianDigits, NormalisesRenderedAnswerText)
{
    // Invisible separators become line breaks and word joiners vanish. A run of blanks shrinks to
    // one space only when it holds a no-break space. Half a surrogate pair is dropped because it
    // is no character by itself, while the complete pair in the last row stays.
    const QChar sep(0x2063), joiner(0x2060), nbsp(0x00A0);
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {QString("x") + sep + sep + sep + "y",
         "x\n\n\ny"}, // the first two make the paragraph break
        {QString("a/") + joiner + "b", "a/b"},
        {QString("a ") + nbsp + nbsp + " b", "a b"},
        {QString("a\t") + nbsp + "\tb", "a b"},
        {QString("a  b"), "a  b"},               // plain spaces alone are left as typed
        {QString("end") + QChar(0xD83D), "end"}, // lone high surrogate at the end
        {QString(QChar(0xDE00)) + "x", "x"},     // lone low surrogate
        {QString("ok ") + QChar(0xD83D) + QChar(0xDE00),
         QString("ok ") + QChar(0xD83D) + QChar(0xDE00)},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(normalizeMessageText(input), expected) << input.toStdString();
}

TEST(InputFormatters, PhoneNumberDropsPrefixesAndLeadingZeros)
{
    // The digits that remain keep their script, so "۰۹۱۲" loses its zero and stays Persian. Zeros
    // of each script count as leading zeros, and a number made of nothing else leaves the field
    // empty.
    const std::pair<QString, QString> cases[] = {
        {"+989121234567", "9121234567"},
        {"00989121234567", "9121234567"},
        {"09121234567", "9121234567"},
        {u8("۰۹۱۲"), u8("۹۱۲")},
        {u8("٠٠9"), "9"},
        {"000", ""},
        {"+98 912", " 912"}, // spaces are the digit filter's job, not this formatter's
    };
    for (const auto &[input, expected] : cases) {
        const auto out =
            PhoneNumberInputFormatter::formatEditUpdate({}, TextEditingValue::withCaret(input, 0));
        // The caret goes in at 0 and must come out behind the last character, for "09121234567" at
        // 10, the length of what is left.
        EXPECT_EQ(out, TextEditingValue::withCaret(expected, int(expected.size())))
            << input.toStdString();
    }
}

TEST(InputFormatters, GroupedDigitsKeepsTheCaretOnItsDigit)
{
    struct Case
    {
        const char *name;
        // Needed because deleting a comma leaves the digits as they were: "1234" with the caret at
        // 1 shows no deletion until it is compared with "1,234".
        TextEditingValue oldValue;
        TextEditingValue newValue;
        TextEditingValue expected;
    };
    // The caret follows the digits in front of it, not its old offset. In the middle insert,
    // "1,2934" has three digits before offset 4, and in "12,934" the third digit ends at offset 4
    // again. In the typing row the new comma pushes the caret from 4 to 5.
    const Case cases[] = {
        {"typing", TextEditingValue::withCaret("123", 3), TextEditingValue::withCaret("1234", 4),
         TextEditingValue::withCaret("1,234", 5)},
        // Backspace right after the comma deletes the digit in front of it.
        {"backspace over separator", TextEditingValue::withCaret("1,234", 2),
         TextEditingValue::withCaret("1234", 1), TextEditingValue::withCaret("234", 0)},
        {"paste without digits", TextEditingValue::withCaret("", 0),
         TextEditingValue::withCaret("abc", 3), TextEditingValue::withCaret("", 0)},
        {"cleared", TextEditingValue::withCaret("1,234", 5), TextEditingValue::withCaret("", 0),
         TextEditingValue::withCaret("", 0)},
        {"insert in the middle", TextEditingValue::withCaret("1,234", 3),
         TextEditingValue::withCaret("1,2934", 4), TextEditingValue::withCaret("12,934", 4)},
        {"persian digits", TextEditingValue::withCaret("", 0),
         TextEditingValue::withCaret(u8("۱۲۳۴۵"), 5), TextEditingValue::withCaret("12,345", 6)},
        {"leading zeros", TextEditingValue::withCaret("0", 1), TextEditingValue::withCaret("05", 2),
         TextEditingValue::withCaret("5", 1)},
    };
    for (const auto &c : cases) {
        const auto out = GroupedDigitsInputFormatter::formatEditUpdate(c.oldValue, c.newValue);
        // Comparing field by field leaves the composing range out of the check and shows which
        // part of a row went wrong.
        EXPECT_EQ(out.text, c.expected.text) << c.name;
        EXPECT_EQ(out.selectionBase, c.expected.selectionBase) << c.name;
        EXPECT_EQ(out.selectionExtent, c.expected.selectionExtent) << c.name;
    }
}

TEST(InputFormatters, SeparatorFormattersNormaliseAndMoveTheCaret)
{
    const QChar nbsp(0x00A0), sep(0x2063);
    // The prompt formatter leaves text without separators alone, no-break spaces included.
    TextEditingValue plain = TextEditingValue::withCaret(QString("a") + nbsp + "b", 2);
    // With a composing range set, the comparison below also proves that untouched text keeps it;
    // losing it would disturb an input method in the middle of a word.
    plain.composingStart = 0;
    plain.composingEnd = 1;
    EXPECT_EQ(InvisibleSeparatorInputFormatter::formatEditUpdate({}, plain), plain);

    const QString pasted = QString("one") + sep + "two";
    EXPECT_EQ(InvisibleSeparatorInputFormatter::formatEditUpdate(
                  {}, TextEditingValue::withCaret(pasted, 7)),
              TextEditingValue::withCaret("one\ntwo", 7));

    const QString typed = QString("a ") + nbsp + nbsp + " b";
    EXPECT_EQ(
        MessageTextInputFormatter::formatEditUpdate({}, TextEditingValue::withCaret(typed, 6)),
        TextEditingValue::withCaret("a b", 3));
    // The text shrinks from six characters to three. Both results match a shift by the three lost
    // characters: 6 becomes 3, and 1 would become -2 and is held at 0.
    EXPECT_EQ(
        MessageTextInputFormatter::formatEditUpdate({}, TextEditingValue::withCaret(typed, 1)),
        TextEditingValue::withCaret("a b", 0));
    const TextEditingValue untouched = TextEditingValue::withCaret("hello", 2);
    EXPECT_EQ(MessageTextInputFormatter::formatEditUpdate({}, untouched), untouched);

    // Each digit is replaced by exactly one other, so the positions 1 and 2 stay right, while the
    // second pair, 0 and 3, comes back as -1 and -1.
    TextEditingValue code{u8("۱۲٣"), 1, 2, 0, 3};
    EXPECT_EQ(LatinDigitsInputFormatter::formatEditUpdate({}, code),
              (TextEditingValue{"123", 1, 2, -1, -1}));
}

TEST(TextDirection, DecidesByLetterCounts)
{
    struct Case
    {
        QString text;
        // Returned when nothing in the text counts, as with empty text, Latin digits or an emoji.
        // Most rows that do have letters set it against the expected answer, so they cannot pass
        // by falling back.
        Qt::LayoutDirection fallback;
        Qt::LayoutDirection expected;
    };
    const QString emoji = QString(QChar(0xD83D)) + QChar(0xDE00);
    // Persian digits count towards right to left, Latin digits towards neither side. The share of
    // letters is not the only rule: the sentence that opens with a Persian word has 4 such letters
    // against 26 Latin ones, far below 0.4, and still reads right to left.
    const Case cases[] = {
        {"", Qt::LeftToRight, Qt::LeftToRight},
        {"", Qt::RightToLeft, Qt::RightToLeft},
        {"123 , 456", Qt::RightToLeft, Qt::RightToLeft},
        {emoji + " 42", Qt::RightToLeft, Qt::RightToLeft},
        {u8("۱۲۳"), Qt::LeftToRight, Qt::RightToLeft},
        {"Hello world", Qt::RightToLeft, Qt::LeftToRight},
        // 4 Persian letters against 10 Latin ones reach 0.4; 3 do not.
        {u8("abcde سلام fghij"), Qt::LeftToRight, Qt::RightToLeft},
        {u8("abcde سلا fghij"), Qt::LeftToRight, Qt::LeftToRight},
        {u8("سلام this is a long English sentence"), Qt::LeftToRight, Qt::RightToLeft},
        {u8("שלום"), Qt::LeftToRight, Qt::RightToLeft},
        {u8("ܫܠܡܐ"), Qt::LeftToRight, Qt::RightToLeft},
        {u8("ދިވެހި"), Qt::LeftToRight, Qt::RightToLeft},
        {u8("Καλημέρα"), Qt::RightToLeft, Qt::LeftToRight},
        {u8("Привет"), Qt::RightToLeft, Qt::LeftToRight},
        // A mathematical bold A (U+1D400) is outside every range, even though its low
        // surrogate alone would not be.
        {QString(QChar(0xD835)) + QChar(0xDC00), Qt::RightToLeft, Qt::RightToLeft},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detectTextDirection(c.text, c.fallback), c.expected) << c.text.toStdString();
    // Left to right is the fallback when the caller names none.
    EXPECT_EQ(detectTextDirection("42"), Qt::LeftToRight);
}

} // namespace
