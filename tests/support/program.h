#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#ifdef Q_OS_UNIX
#include <csignal>

#include <sys/types.h>
#include <unistd.h>
#endif

namespace vesk::test {

// The files a process has mapped, the libraries it loaded among them (its /proc maps; empty
// where there are none). The file reports no size: it is read to its end, not to its size.
inline QByteArray mappedFiles(qint64 pid = QCoreApplication::applicationPid())
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The built program, beside the test binaries.
inline QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vesk"));
}

// A process started in a process group of its own, killed as a group: a client's quick prompt
// worker goes with it. A worker outliving its killed client lives on to its watchdog and then
// writes its settings into a test home that has gone.
class ProcessGroup : public QProcess
{
public:
    ProcessGroup()
    {
#ifdef Q_OS_UNIX
        setChildProcessModifier([] { ::setpgid(0, 0); });
        connect(this, &QProcess::started, this, [this] { leader_ = processId(); });
#endif
    }
    ~ProcessGroup() override
    {
        killAll();
    }

    // Kills the process and whatever it started, and waits for the process to end.
    void killAll()
    {
#ifdef Q_OS_UNIX
        if (leader_ > 0)
            ::kill(-pid_t(leader_), SIGKILL);
        leader_ = 0;
#endif
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(5000);
        }
    }

private:
    qint64 leader_ = 0;
};

} // namespace vesk::test
