#pragma once

#include <QString>

namespace vesk {

// Amounts in whole toman as the wallet and plans write and read them. Grouping is done here,
// digit by digit, so that the process locale never changes a separator or a digit.
struct TomanAmount
{
    // The whole number a user typed: Persian and Arabic-Indic digits count as Latin ones,
    // everything but digits is dropped. 0 when no digit is left or the digits overflow: a
    // number too large to hold is invalid, never a wrapped-around amount.
    static qint64 parse(const QString &text);
    // "," before every group of three digits from the right, Latin digits; a negative amount
    // keeps its "-" in front (1234567 -> "1,234,567", -250000 -> "-250,000").
    static QString grouped(qint64 amount);
    // The grouped amount in the digits of the interface language (Persian for "fa" and "ar").
    static QString shown(qint64 amount, const QString &language);
};

} // namespace vesk
