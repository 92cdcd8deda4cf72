#pragma once

#include <QString>

namespace vesk {

// Whether the text is an Iranian mobile number once blanks and "-" are gone: an optional 0,
// then 9 and nine ASCII digits. Digits of another script do not count; callers turn them into
// Latin digits first (toLatinDigits), since the number goes to the server as typed.
bool isMobileNumber(const QString &phone);

} // namespace vesk
