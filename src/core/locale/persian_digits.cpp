/*
 * Converts digits between scripts, groups them for display and tidies message text. The
 * conversions go character by character and keep the length and positions of the text; digitValue
 * is the common test for what counts as a digit when going to Latin. normalizeMessageText works on
 * its own, in three passes that each feed the next.
 */
#include "persian_digits.h"

namespace vesk {

namespace {

// The ten digits of a script are consecutive code points, so zero plus value gives the digit: 7
// becomes 0x06F7.
constexpr char16_t kPersianZero = 0x06F0;
constexpr char16_t kArabicIndicZero = 0x0660;
constexpr char16_t kInvisibleSeparator = 0x2063;
constexpr char16_t kWordJoiner = 0x2060;
constexpr char16_t kNoBreakSpace = 0x00A0;

// Leaves out line breaks on purpose, so folding spaces never joins two lines.
bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QString localDigits(const QString &text, const QString &language)
{
    if (language == QLatin1String("fa") || language == QLatin1String("ar"))
        return toPersianDigits(text);
    return toLatinDigits(text);
}

// Changes ASCII digits only; Arabic-Indic ones pass through as they are.
QString toPersianDigits(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(kPersianZero + (c.unicode() - u'0')));
    return result;
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= kPersianZero && u <= kPersianZero + 9)
        return u - kPersianZero;
    if (u >= kArabicIndicZero && u <= kArabicIndicZero + 9)
        return u - kArabicIndicZero;
    return -1;
}

QString toLatinDigits(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (const int value = digitValue(c); value >= 0)
            c = QChar(char16_t(u'0' + value));
    return result;
}

QString formatGroupedDigits(const QString &text)
{
    QString digits;
    // Everything but digits is dropped, including commas from earlier grouping, so "1,2345" is
    // regrouped as "12,345".
    for (QChar c : toLatinDigits(text))
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    if (digits.isEmpty())
        return {};
    // Stops before the last digit, so "000" becomes "0" and not an empty string.
    qsizetype start = 0;
    while (start < digits.size() - 1 && digits.at(start) == u'0')
        ++start;
    digits = digits.mid(start);

    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: for "12345" the comma goes in at i = 2, where three
        // remain.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(u',');
        grouped.append(digits.at(i));
    }
    return grouped;
}

QString normalizeMessageText(const QString &text)
{
    if (text.isEmpty())
        return text;

    // Separators first: two invisible separators make a paragraph break, one a line break.
    QString step;
    // No pass makes the text longer, so the input's size is enough.
    step.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == kInvisibleSeparator) {
            if (i + 1 < text.size() && text.at(i + 1).unicode() == kInvisibleSeparator) {
                step.append(QStringLiteral("\n\n"));
                ++i;
            } else {
                step.append(u'\n');
            }
        } else if (u != kWordJoiner) {
            step.append(text.at(i));
        }
    }

    // A run of no-break spaces, with the plain spaces and tabs around it, becomes one space.
    QString folded;
    folded.reserve(step.size());
    for (qsizetype i = 0; i < step.size(); ++i) {
        if (step.at(i).unicode() != kNoBreakSpace) {
            folded.append(step.at(i));
            continue;
        }
        // Plain spaces before the run were already copied and must be taken back.
        while (!folded.isEmpty() && isSpaceOrTab(folded.back()))
            folded.chop(1);
        qsizetype j = i;
        while (j < step.size() &&
               (step.at(j).unicode() == kNoBreakSpace || isSpaceOrTab(step.at(j))))
            ++j;
        folded.append(u' ');
        // The loop's own increment then moves on to j.
        i = j - 1;
    }

    // Lone surrogates would make the text invalid UTF-16 for every later consumer.
    QString result;
    result.reserve(folded.size());
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < folded.size() && folded.at(i + 1).isLowSurrogate()) {
                result.append(c);
                result.append(folded.at(i + 1));
                ++i;
            }
        } else if (!c.isLowSurrogate()) {
            result.append(c);
        }
    }
    return result;
}

} // namespace vesk
