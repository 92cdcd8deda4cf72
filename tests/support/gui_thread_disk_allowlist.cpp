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

constexpr std::array<AllowedAccess, 5> allowed{{
    {R"(wrote a file: .*/\.vesk/instance_token$)",
     "the single-instance secret, written once at start before the window shows; not a cache "
     "file, not yet moved"},
    {R"(wrote a file: .*/autostart/vesk\.desktop$|wrote a file: .*\.(bat|cmd)$)",
     "the launch-at-login entry, written when the user flips the setting; not a cache file, not "
     "yet moved"},
    {R"(wrote a file: .*/\.vesk/quick_prompt/)",
     "the quick prompt's hand-over files (pasted pictures) for the main window; not a cache "
     "file, not yet moved"},
    {R"(wrote a file: .*/ambient_gradient_animation\.mp4$)",
     "the ambient video's copy into the user's cache, made once; not yet moved"},
    {R"(read [0-9]+ bytes of a file: .*/\.vesk/local_state\.json$)",
     "the session store still reads the whole local state (cached user and workspaces with the "
     "session flag) on the GUI thread when it reads a token or confirms the recorded session at "
     "a sign-in or a switch; answering those from the watched flag in memory is not yet done"},
}};

} // namespace

bool isAllowedGuiThreadDiskAccess(const QString &text)
{
    return anyPatternMatches(allowed, text);
}

} // namespace vesk::test
