// The Windows Startup folder's batch file is plain file work; it is checked here with APPDATA
// pointing into a temporary home.

#include "core/storage/gui_thread_disk_guard.h"
#include "desktop/startup/windows_startup_service.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vesk;
using test::runTask;

namespace {

TEST(WindowsStartup, TheBatchFileHoldsOneLineAndFollowsTheBackgroundChoice)
{
    test::TempHome home;
    // The file's own rules, written here directly; the client writes it through enable() and
    // disable(), on the file pool.
    GuiThreadDiskGuard::Allow direct;
    WindowsStartupService withoutAppData(QStringLiteral("C:/Program Files/Vesk/vesk.exe"));
    EXPECT_FALSE(withoutAppData.write(true)) << "no APPDATA, no entry";
    EXPECT_FALSE(runTask(withoutAppData.isEnabled()));

    qputenv("APPDATA", home.filePath("AppData/Roaming").toUtf8());
    WindowsStartupService service(QStringLiteral("C:/Program Files/Vesk/vesk.exe"));
    // The Startup folder and its missing parents are made.
    ASSERT_TRUE(service.write(true));
    QFile batch(WindowsStartupService::batchPath());
    ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
    const QByteArray expected =
        QDir::separator() == QLatin1Char('\\')
            ? "start \"\" \"C:\\Program Files\\Vesk\\vesk.exe\" --background"
            : "start \"\" \"C:/Program Files/Vesk/vesk.exe\" --background";
    EXPECT_EQ(batch.readAll(), expected);
    batch.close();
    EXPECT_TRUE(WindowsStartupService::batchPath().endsWith(
        "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Startup/vesk.bat"));

    ASSERT_TRUE(service.write(false));
    ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
    EXPECT_TRUE(batch.readAll().endsWith("vesk.exe\"")) << "no line break at the end";
    batch.close();

    runTask(service.disable());
    EXPECT_FALSE(runTask(service.isEnabled()));
    EXPECT_TRUE(service.remove()) << "removing a missing file succeeds";

    // A quote in the path would let the command interpreter run something else.
    EXPECT_FALSE(WindowsStartupService(QStringLiteral("C:/a\" & evil.exe \"")).write(false));
}

// What enable and disable answer is what happened, and the line keeps the path as it stands
// for the command interpreter, which would expand "%NAME%" even inside quotes.
TEST(WindowsStartup, EnableAndDisableAnswerWhetherTheyWorked)
{
    test::TempHome home;
    qputenv("APPDATA", home.filePath("AppData/Roaming").toUtf8());
    const auto native = [](QString path) { return QDir::toNativeSeparators(path).toUtf8(); };
    struct Case
    {
        const char *name;
        QString program;
        bool written;
        QByteArray line;
    } cases[] = {
        {"spaces", "C:/Program Files/Vesk/vesk.exe", true,
         "start \"\" \"" + native("C:/Program Files/Vesk/vesk.exe") + "\""},
        {"percent signs", "C:/Users/100%PATH% me/Vesk/vesk.exe", true,
         "start \"\" \"" + native("C:/Users/100%%PATH%% me/Vesk/vesk.exe") + "\""},
        {"a quote", "C:/a\" & calc \"/vesk.exe", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WindowsStartupService service(c.program);
        ASSERT_TRUE(runTask(service.disable()));
        EXPECT_EQ(runTask(service.enable(false)), c.written);
        EXPECT_EQ(runTask(service.isEnabled()), c.written);
        if (!c.written)
            continue;
        QFile batch(WindowsStartupService::batchPath());
        ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
        EXPECT_EQ(batch.readAll(), c.line);
    }
    // Without "APPDATA" nothing can be written or removed.
    qunsetenv("APPDATA");
    WindowsStartupService service(QStringLiteral("C:/Vesk/vesk.exe"));
    EXPECT_FALSE(runTask(service.enable(true)));
    EXPECT_FALSE(runTask(service.disable()));
}

} // namespace
