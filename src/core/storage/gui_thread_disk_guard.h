#pragma once

#include <QString>
#include <QtGlobal>

namespace vesk::GuiThreadDiskGuard {

// Keeps the GUI thread off the disk. The project's file helpers (JsonFile) report each write and
// each read to it; once enabled (test builds enable it before the first test), a write, or a
// read of more than kReadLimit bytes, made on the GUI thread is logged as an error under
// kCategory, which the test harness turns into a failure of the test it happened in. Test
// builds enable it through the environment (so that a client the tests start as a program
// carries it too); a client run by a user never does, and its helpers only pay for one flag
// check.
inline constexpr qint64 kReadLimit = 4 * 1024;
inline constexpr auto kCategory = "vesk.gui_thread_disk";
inline constexpr auto kEnvironmentVariable = "VESK_GUI_THREAD_DISK_GUARD";

void setEnabled(bool enabled);
bool isEnabled();

void noteWrite(const QString &path);
void noteRead(const QString &path, qint64 bytes);

// A large body decoded on the GUI thread holds it as long as a large read would: a JSON decode
// of more than kParseLimit bytes there is logged as an error under kCategory like one. `what`
// names the body (an address, never its content).
inline constexpr qint64 kParseLimit = 64 * 1024;
void noteParse(const QString &what, qint64 bytes);

// Lets the GUI thread touch the disk while the object lives (a test's own set-up and checks,
// which stand outside the client).
class Allow
{
public:
    Allow();
    ~Allow();
    Allow(const Allow &) = delete;
    Allow &operator=(const Allow &) = delete;
};

} // namespace vesk::GuiThreadDiskGuard
