// The files the GUI thread may still write, or read whole, in tests, each with why. A path here
// is a debt, not a permission: the work that takes it off the GUI thread empties its entry.

#include "support/qml_warning_gate.h"

#include <QRegularExpression>

#include <array>
#include <vector>

namespace vesk::test {

namespace {

struct AllowedAccess
{
    // Matched against the guard's message, which names the file's path.
    const char *pattern;
    const char *reason;
};

constexpr std::array<AllowedAccess, 1> allowed{{
    {R"(wrote a file: .*/\.vesk/instance_token$)",
     "the single-instance secret: 64 bytes written once at start, the moment the port "
     "listens, because a second instance reads it as soon as it finds the port; not a cache "
     "file"},
}};

} // namespace

bool isAllowedGuiThreadDiskAccess(const QString &text)
{
    return anyPatternMatches(allowed, text);
}

} // namespace vesk::test
