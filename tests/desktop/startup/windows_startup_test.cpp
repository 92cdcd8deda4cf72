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

} // namespace
