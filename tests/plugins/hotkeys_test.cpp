// The system-wide hotkey on a real X server: a private Xvfb display, the hotkeys plug-in in a
// probe program of its own (the grab needs Qt's xcb platform), and keys typed by xdotool, which
// the server delivers to whoever grabbed them. Elsewhere (offscreen here, Wayland) registering
// answers false and says so once.

#include "plugins/hotkeys_plugin.h"

#include "support/run_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Owns one Xvfb process for as long as the object lives. start() must succeed before name() gives
// anything but an empty string, since the display number is known only once the server reports it.
class PrivateDisplay
{
public:
    bool start()
    {
        // With -displayfd 1 the server picks a free display number itself and writes it to its
        // standard output, so a display already running on the machine is not in the way.
        server_.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted(5000))
            return false;
        QElapsedTimer timer;
        timer.start();
        // The number counts as arrived only with its line end. Waiting in slices of 100 ms keeps
        // the whole wait near 10 seconds, even if output comes in pieces.
        while (!server_.canReadLine() && timer.elapsed() < 10000)
            server_.waitForReadyRead(100);
        // On a timeout the line is empty, the name stays empty and start() answers false. A line
        // "99\n" becomes ":99", the form DISPLAY expects.
        const QByteArray number = server_.readLine().trimmed();
        name_ = number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
        return !name_.isEmpty();
    }
    ~PrivateDisplay()
    {
        server_.kill();
        server_.waitForFinished(5000);
    }
    QString name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

class HotkeysOnX11 : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but TearDown still runs. It then meets a
        // probe that was never started, for which kill and wait do nothing.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        ASSERT_TRUE(display.start());
    }
    void TearDown() override
    {
        // The probe goes first, while its X server is still up: display is a member and is
        // destroyed only after TearDown.
        probe.kill();
        probe.waitForFinished(5000);
    }

    QProcessEnvironment environment() const
    {
        auto env = QProcessEnvironment::systemEnvironment();
        // Overrides the platform inherited from the test run, which is offscreen. The probe and
        // xdotool both get this environment, so the keys are typed on the display that holds the
        // grab.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display.name());
        return env;
    }

    void startProbe(const QString &sequence = QStringLiteral("Ctrl+Shift+Space"))
    {
        probe.setProcessEnvironment(environment());
        probe.start(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("hotkey_probe")),
            {sequence});
        // A failed ASSERT in a helper returns only from the helper. The test goes on, and notices
        // at its own wait for "registered true".
        ASSERT_TRUE(probe.waitForStarted(5000));
    }

    // Serves events until the probe has printed the line.
    bool waitForLine(const QByteArray &line, std::chrono::milliseconds limit = 10s)
    {
        return vesk::test::waitUntil(
            [&] {
                // Output is collected across calls because a line may arrive in parts. The search
                // covers everything gathered so far, so a test expecting the same line twice has
                // to clear output in between.
                output += probe.readAllStandardOutput();
                return output.contains(line);
            },
            limit);
    }

    void type(const QString &keys)
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment());
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        // Returning only after xdotool has exited keeps the typed combinations in order.
        ASSERT_TRUE(xdotool.waitForFinished(5000));
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    }

    PrivateDisplay display;
    QProcess probe;
    QByteArray output;
};

TEST_F(HotkeysOnX11, theGrabCatchesExactlyItsCombinationWhateverTheLocks)
{
    startProbe();
    // Typing must wait for this answer; keys sent before the grab exists would go unnoticed and
    // fail the test for the wrong reason.
    ASSERT_TRUE(waitForLine("registered true")) << output.toStdString();

    // Other modifiers, or fewer, are not the hotkey.
    type(QStringLiteral("ctrl+space"));
    type(QStringLiteral("shift+space"));
    type(QStringLiteral("ctrl+alt+shift+space"));
    // Looks for "pressed" with any id, and spends the full 500 ms when nothing comes, which is the
    // passing case.
    EXPECT_FALSE(waitForLine("pressed", 500ms)) << output.toStdString();

    type(QStringLiteral("ctrl+shift+space"));
    ASSERT_TRUE(waitForLine("pressed quick_prompt")) << output.toStdString();

    // Num Lock on does not hide the combination.
    output.clear();
    type(QStringLiteral("Num_Lock"));
    // X counts Num Lock as a modifier, and a key grab matches its modifiers exactly, so a grab for
    // Ctrl+Shift alone would miss this press.
    type(QStringLiteral("ctrl+shift+space"));
    EXPECT_TRUE(waitForLine("pressed quick_prompt")) << output.toStdString();
}

// X gives a key and modifier combination to one client at a time. The first probe has to hold the
// grab before the second starts, or either of them could win.
TEST_F(HotkeysOnX11, aCombinationAnotherProgramHoldsIsRefused)
{
    startProbe();
    ASSERT_TRUE(waitForLine("registered true"));
    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("hotkey_probe")),
        {QStringLiteral("Ctrl+Shift+Space")});
    ASSERT_TRUE(second.waitForStarted(5000));
    QByteArray answer;
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        answer += second.readAllStandardOutput();
        return answer.contains("registered");
    }));
    EXPECT_TRUE(answer.contains("registered false")) << answer.toStdString();
    // TearDown knows only the fixture's own probe, so this one is ended here.
    second.kill();
    second.waitForFinished(5000);
}

// A refused registration leaves no trace: after the false answer the id "a" is not reported as
// registered either. An unparsable sequence gets the same plain false.
TEST(HotkeysWithoutAGrab, registeringAnswersFalse)
{
    // The tests run offscreen: no display server to grab keys on.
    vesk::plugins::HotkeysPlugin hotkeys(nullptr);
    EXPECT_FALSE(hotkeys.registerHotkey(QStringLiteral("a"), QStringLiteral("Ctrl+Shift+Space")));
    EXPECT_FALSE(hotkeys.registerHotkey(QStringLiteral("b"), QStringLiteral("not a key")));
    EXPECT_FALSE(hotkeys.isRegistered(QStringLiteral("a")));
}

} // namespace
