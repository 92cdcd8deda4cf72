/*
 * Forwards each QML call to the core's digit function of the same name; the vesk:: qualifier keeps
 * a method from calling itself, and no state is held.
 */
#include "locale_digits.h"

#include "core/locale/persian_digits.h"

namespace vesk {

QString LocaleDigits::toPersianDigits(const QString &text) const
{
    return vesk::toPersianDigits(text);
}

QString LocaleDigits::toLatinDigits(const QString &text) const
{
    return vesk::toLatinDigits(text);
}

QString LocaleDigits::localDigits(const QString &text, const QString &language) const
{
    return vesk::localDigits(text, language);
}

QString LocaleDigits::formatGroupedDigits(const QString &text) const
{
    return vesk::formatGroupedDigits(text);
}

} // namespace vesk
