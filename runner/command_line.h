#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::runner {

// One wide-character argument as UTF-8. An absent or empty argument, or one that is not
// valid UTF-16 (an unpaired surrogate), gives "". At most 32767 units are converted.
std::string Utf8FromUtf16(const char16_t *utf16);

// Splits a full command line by the system's rules: the program name ends at the first
// blank (or its closing quote) and takes no escapes; after it, blanks separate arguments,
// quotes group, 2n backslashes before a quote give n backslashes and open or close a quoted
// part, 2n+1 give n backslashes and a literal quote. Inside a quoted part, "" is a literal
// quote that also ends the part ("a""b c" gives a"b and c); """ outside one is a quote.
std::vector<std::u16string> splitCommandLine(std::u16string_view commandLine);

// The entry point's arguments: every element after the program name, as UTF-8, in order.
std::vector<std::string> argumentsFromCommandLine(std::u16string_view commandLine);

// The same from an already split argument vector (argv on Linux), skipping the program.
std::vector<std::string> argumentsFromArgv(int argc, const char *const *argv);

} // namespace vesk::runner
