/*
 * Checks the autostart entry on disk: written with and without the background flag, rewritten in
 * place and removed. Each test works in a temporary home, which the entry's path follows, so the
 * user's own autostart folder is not touched.
 */
#include "desktop/startup/xdg_autostart_service.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vesk;
using test::runTask;

namespace {

// Gives an empty string when the entry is missing or cannot be opened.
QString entryText()
{
    QFile file(XdgAutostartService::entryPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(XdgAutostart, TheEntryIsWrittenRewrittenAndRemoved)
{
    test::TempHome home;
    XdgAutostartService service(QStringLiteral("/opt/Vesk App/vesk"));
    EXPECT_EQ(XdgAutostartService::entryPath(), home.filePath(".config/autostart/vesk.desktop"));
    EXPECT_FALSE(runTask(service.isEnabled()));
    // Turning off without an entry still succeeds.
    EXPECT_TRUE(service.remove());

    // The missing autostart folder is made.
    runTask(service.enable(true));
    ASSERT_TRUE(runTask(service.isEnabled()));
    // The line breaks on both sides pin the whole line, so nothing may stand before or after the
    // command.
    EXPECT_TRUE(entryText().contains("\nExec=\"/opt/Vesk App/vesk\" --background\n"));
    EXPECT_TRUE(entryText().startsWith("[Desktop Entry]\nType=Application\n"));

    runTask(service.enable(false));
    EXPECT_TRUE(entryText().contains("\nExec=\"/opt/Vesk App/vesk\"\n"));

    runTask(service.disable());
    EXPECT_FALSE(runTask(service.isEnabled()));
    EXPECT_FALSE(QFile::exists(XdgAutostartService::entryPath()));
}

TEST(XdgAutostart, ProgramPathsAreQuotedForTheExecLine)
{
    EXPECT_EQ(XdgAutostartService::quoteExecArgument(QStringLiteral("/a b/$x\"`\\%.bin")),
              QStringLiteral("\"/a b/\\\\$x\\\\\"\\\\`\\\\\\\\%%.bin\""));
    // A path with a line break could add keys of its own: it is refused.
    test::TempHome home;
    XdgAutostartService broken(QStringLiteral("/tmp/x\nExec=/bin/evil"));
    EXPECT_FALSE(broken.write(false));
    EXPECT_FALSE(runTask(broken.isEnabled()));
}

} // namespace
