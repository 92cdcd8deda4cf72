/*
 * Logs a critical message when file or JSON work happens on the application object's thread. The
 * note functions share one test, which combines a process-wide switch, a per-thread exemption
 * count and a thread check. The work itself is only reported, not stopped.
 */
#include "gui_thread_disk_guard.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include <atomic>

namespace vesk::GuiThreadDiskGuard {

namespace {

Q_LOGGING_CATEGORY(guardCategory, kCategory)

// -1 until first asked: then what the environment says.
std::atomic_int enabled{-1};
// A count rather than a flag, so nested Allow objects exempt their thread until the last one is
// gone.
thread_local int allowed = 0;

bool enabledNow()
{
    int state = enabled.load(std::memory_order_relaxed);
    if (state < 0) {
        state = qEnvironmentVariableIntValue(kEnvironmentVariable) > 0 ? 1 : 0;
        enabled = state;
    }
    return state == 1;
}

bool onGuiThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    // Before the application object exists, no thread counts as the GUI thread.
    return application && QThread::currentThread() == application->thread();
}

bool watching()
{
    return enabledNow() && allowed == 0 && onGuiThread();
}

} // namespace

void setEnabled(bool on)
{
    enabled = on ? 1 : 0;
}

bool isEnabled()
{
    return enabledNow();
}

void noteWrite(const QString &path)
{
    if (watching())
        qCCritical(guardCategory).noquote() << "GUI thread wrote a file:" << path;
}

void noteRead(const QString &path, qint64 bytes)
{
    // Size is compared first, so a small read skips the other checks; exactly 4096 bytes is still
    // quiet.
    if (bytes > kReadLimit && watching())
        qCCritical(guardCategory).noquote()
            << "GUI thread read" << bytes << "bytes of a file:" << path;
}

void noteParse(const QString &what, qint64 bytes)
{
    if (bytes > kParseLimit && watching())
        qCCritical(guardCategory).noquote()
            << "GUI thread decoded" << bytes << "bytes of JSON:" << what;
}

Allow::Allow()
{
    ++allowed;
}

Allow::~Allow()
{
    --allowed;
}

} // namespace vesk::GuiThreadDiskGuard
