#pragma once

#include <QString>

namespace vesk {

// Every Latin digit replaced by the Persian digit of the same value; nothing else changes,
// and the length stays the same.
QString toPersianDigits(const QString &text);
// The value of a Latin, Persian or Arabic-Indic digit; -1 for any other character.
int digitValue(QChar c);
// Every Persian and Arabic-Indic digit replaced by its Latin digit, before a number is parsed.
QString toLatinDigits(const QString &text);
// Numbers as the interface language writes them: Persian digits for "fa" and, as the kit's
// dates do, for "ar"; Latin digits for any other language.
QString localDigits(const QString &text, const QString &language);
// The digits of an amount grouped by thousands ("1234567" -> "1,234,567"); any digit script
// is accepted, everything else is dropped.
QString formatGroupedDigits(const QString &text);
// The plain form of text copied out of rendered answers: invisible separators become line
// breaks, word joiners go, runs of no-break spaces fold into one space and broken surrogates
// are dropped.
QString normalizeMessageText(const QString &text);

} // namespace vesk
