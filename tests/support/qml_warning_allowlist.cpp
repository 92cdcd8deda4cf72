// The QML warnings the tests let through, each with why it is not ours to mend. Keep it short:
// a warning of our own views is mended where it comes from, and a test that provokes one on
// purpose expects it where it does so, not here.

#include "support/qml_warning_gate.h"

#include <array>

namespace vesk::test {

namespace {

struct AllowedWarning
{
    const char *pattern;
    const char *reason;
};

constexpr std::array<AllowedWarning, 0> allowed{};

} // namespace

bool isAllowedQmlWarning(const QString &text)
{
    return anyPatternMatches(allowed, text);
}

} // namespace vesk::test
