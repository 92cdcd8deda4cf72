// Starts the real program as a user would, offscreen, with its own home folder.

#include "support/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using vesk::test::ProcessGroup;
using vesk::test::programPath;

QProcessEnvironment environmentWithHome(const QString &home)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("VESK_TEST_MODE");
    return env;
}

bool waitForOutput(QProcess &process, const QByteArray &text, int ms, QByteArray &seen)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardError();
        if (seen.contains(text))
            return true;
        if (process.state() == QProcess::NotRunning)
            break;
    }
    return false;
}

// Whether something accepts connections on that loopback port within `ms`.
bool waitForListener(quint16 port, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

TEST(RunnerProcess, SecondStartHandsOverToTheFirstAndExitsZero)
{
    QTemporaryDir home;
    ProcessGroup first;
    first.setProcessEnvironment(environmentWithHome(home.path()));
    first.setWorkingDirectory(QDir::tempPath()); // the runner moves to its own folder
    first.start(programPath(), {});
    QByteArray firstLog;
    ASSERT_TRUE(waitForOutput(first, "Window revealed and focused.", 15000, firstLog))
        << firstLog.toStdString();
    EXPECT_TRUE(firstLog.contains("Starting Vesk (Vesk) initialization..."));
    EXPECT_TRUE(firstLog.contains("Initial authentication status: UNAUTHENTICATED"));

    ProcessGroup second;
    second.setProcessEnvironment(environmentWithHome(home.path()));
    second.start(programPath(), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardError().contains("Starting Vesk"));

    // The first brought its window forward again and kept running.
    EXPECT_FALSE(first.waitForFinished(300)) << first.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

// Two users of one machine share the loopback port: the second user's start must not hand
// over to the first user's instance and end, whether it has no secret yet or a stale one.
class AnotherUser : public ::testing::TestWithParam<bool>
{};

TEST_P(AnotherUser, StartsItsOwnWindowBesideTheFirstUsers)
{
    QTemporaryDir firstHome;
    ProcessGroup first;
    first.setProcessEnvironment(environmentWithHome(firstHome.path()));
    first.start(programPath(), {});
    QByteArray firstLog;
    ASSERT_TRUE(waitForOutput(first, "Window revealed and focused.", 15000, firstLog))
        << firstLog.toStdString();

    QTemporaryDir secondHome;
    if (GetParam()) {
        ASSERT_TRUE(QDir(secondHome.path()).mkpath(".vesk"));
        QFile stale(secondHome.filePath(".vesk/instance_token"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(64, 'a'));
        stale.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ProcessGroup second;
    second.setProcessEnvironment(environmentWithHome(secondHome.path()));
    second.start(programPath(), {});
    QByteArray secondLog;
    EXPECT_TRUE(waitForOutput(second, "Window revealed and focused.", 15000, secondLog))
        << secondLog.toStdString();
    EXPECT_TRUE(secondLog.contains("is held by an instance of another user"));
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_EQ(first.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Secret, AnotherUser, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "stale_secret" : "no_secret");
});

TEST(RunnerProcess, WindowsOtherThanTheMainOneNeverClaimThePort)
{
    QTemporaryDir home;
    ProcessGroup primary;
    primary.setProcessEnvironment(environmentWithHome(home.path()));
    primary.start(programPath(), {});
    QByteArray primaryLog;
    ASSERT_TRUE(waitForOutput(primary, "Window revealed and focused.", 15000, primaryLog));
    // The main instance starts its own worker as it comes up; this test's worker comes second.
    ASSERT_TRUE(waitForListener(58732, 15000));

    ProcessGroup worker;
    worker.setProcessEnvironment(environmentWithHome(home.path()));
    worker.start(programPath(), {"--mode=quick_prompt", "--lang=en"});
    ProcessGroup secondary;
    secondary.setProcessEnvironment(environmentWithHome(home.path()));
    secondary.start(programPath(), {"--mode=new_window", "--rtl=false"});
    QByteArray secondaryLog;
    EXPECT_TRUE(waitForOutput(secondary, "Window revealed and focused.", 15000, secondaryLog))
        << secondaryLog.toStdString();
    // The main instance's own worker holds the worker's port: this one, which nobody could
    // reach, ends with an error code instead of staying.
    EXPECT_TRUE(worker.waitForFinished(5000));
    EXPECT_NE(worker.exitCode(), 0);
    EXPECT_FALSE(worker.readAllStandardError().contains("Starting Vesk"));
    EXPECT_EQ(secondary.state(), QProcess::Running);
}

TEST(RunnerProcess, MissingCodeImageExitsWithOne)
{
    // A copy of the program without its data folder.
    QTemporaryDir folder;
    const QString copy = folder.filePath("vesk");
    ASSERT_TRUE(QFile::copy(programPath(), copy));
    QFile::setPermissions(copy, QFile::permissions(programPath()));
    for (const QString &lib : QDir(QCoreApplication::applicationDirPath())
                                  .entryList({"libvesk_plugins.so*"}, QDir::Files))
        QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(lib),
                    folder.filePath(lib));
    QProcess process;
    process.setProcessEnvironment(environmentWithHome(folder.path()));
    process.start(copy, {});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
}

} // namespace
