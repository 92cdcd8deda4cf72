/*
 * Reads whole amounts from typed text and formats amounts for display, where shown() builds on
 * grouped().
 */
#include "toman_amount.h"

#include "core/locale/persian_digits.h"

#include <limits>

namespace vesk {

qint64 TomanAmount::parse(const QString &text)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    bool anyDigit = false;
    for (QChar c : text) {
        const int digit = digitValue(c);
        // Signs and separators vanish too: "-50" gives 50 and "1.5" gives 15.
        if (digit < 0)
            continue;
        anyDigit = true;
        // Tested before multiplying, since signed overflow is undefined; with the digit and the 10
        // moved to this side, the test itself stays in range.
        if (value > (kMax - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return anyDigit ? value : 0;
}

QString TomanAmount::grouped(qint64 amount)
{
    // The magnitude as unsigned, so that the smallest qint64 has one too.
    const bool negative = amount < 0;
    // Unsigned subtraction wraps by definition, while -amount would overflow for the smallest
    // value.
    const quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    const QString digits = QString::number(magnitude);
    QString result;
    result.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative)
        result.append(u'-');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 1234567 gets commas before the 2 and the 5, with 6 and
        // 3 left.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result.append(u',');
        result.append(digits.at(i));
    }
    return result;
}

QString TomanAmount::shown(qint64 amount, const QString &language)
{
    return localDigits(grouped(amount), language);
}

} // namespace vesk
