#include "core/logging/app_logger.h"
#include "core/storage/off_thread.h"
#include "media/ambient_video_manager.h"
#include "media/ambient_video_source.h"
#include "support/captured_log.h"
#include "support/program.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// As the manager makes it: on the file pool, which the guard lets write.
QString copyToCache(const QString &copy, const std::shared_ptr<AppLogger> &logger)
{
    return test::runTask(runOffThread([copy, logger] {
        return AmbientVideoSource::copyToCache(AmbientVideoSource::kBundledVideo, copy, *logger);
    }));
}

QByteArray bundled()
{
    QFile file(QString::fromLatin1(AmbientVideoSource::kBundledVideo));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AmbientVideo, TheCopyLivesInTheUsersCacheAndIsReusedWhenWhole)
{
    test::TempHome home;
    qputenv("XDG_CACHE_HOME", home.filePath(".cache").toUtf8());
    auto logger = AppLogger::create();
    const QByteArray clip = bundled();
    ASSERT_FALSE(clip.isEmpty()) << "the clip is built into the code image";

    const QString copy = AmbientVideoSource::cacheCopyPath();
    EXPECT_EQ(copy, home.filePath(".cache/vesk/ambient_gradient_animation.mp4"));
    EXPECT_NE(QFileInfo(copy).absolutePath(), QDir::tempPath());
    ASSERT_EQ(copyToCache(copy, logger), copy);
    EXPECT_EQ(QFileInfo(QFileInfo(copy).absolutePath()).permissions() & 0x0077, 0)
        << "the folder is the user's alone";

    // A copy of the right length is used as it is; one of another length is written again.
    const QDateTime written = QFileInfo(copy).lastModified();
    EXPECT_EQ(copyToCache(copy, logger), copy);
    EXPECT_EQ(QFileInfo(copy).lastModified(), written);
    QFile damaged(copy);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("short");
    damaged.close();
    copyToCache(copy, logger);
    QFile fixed(copy);
    ASSERT_TRUE(fixed.open(QIODevice::ReadOnly));
    EXPECT_EQ(fixed.readAll(), clip);

    // A planted link is never written through.
    fixed.close();
    QFile::remove(copy);
    const QString elsewhere = home.filePath("elsewhere.mp4");
    ASSERT_TRUE(QFile::link(elsewhere, copy));
    EXPECT_EQ(copyToCache(copy, logger), QString());
    EXPECT_FALSE(QFile::exists(elsewhere));
}

TEST(AmbientVideo, InTestModeNoPlayerIsMadeAndUsersAreCounted)
{
    qputenv("VESK_TEST_MODE", "1");
    AmbientVideoManager &manager = AmbientVideoManager::instance();
    QObject first, second;
    manager.acquire(&first);
    manager.acquire(&second);
    EXPECT_EQ(manager.userCount(), 2);
    EXPECT_FALSE(manager.hasPlayer());
    EXPECT_TRUE(manager.showsFirstFrameStill());
    EXPECT_FALSE(manager.showsGradient());
    manager.release(&first);
    manager.release(&second);
    manager.release(&second);
    EXPECT_EQ(manager.userCount(), 0);
}

} // namespace

namespace {

TEST(AmbientVideo, WithoutAMediaBackendTheGradientStaysAndOneLineIsLogged)
{
    qunsetenv("VESK_TEST_MODE");
    // A backend name that names none: Qt's media layer then has nothing to play with.
    qputenv("QT_MEDIA_BACKEND", "none");
    auto logger = AppLogger::create();
    auto log = std::make_shared<test::CapturedLog>();
    LogFacility::instance().setPrinting(false);
    const int handle = LogFacility::instance().addSink(log);
    AmbientVideoManager &manager = AmbientVideoManager::instance();
    manager.setLogger(logger);
    QObject view;
    manager.acquire(&view);
    manager.release(&view);
    manager.acquire(&view);
    EXPECT_FALSE(manager.hasPlayer());
    EXPECT_TRUE(manager.showsGradient());
    EXPECT_FALSE(manager.showsFirstFrameStill());
    EXPECT_EQ(log->count(QStringLiteral("no media backend")), 1);
    manager.release(&view);
    LogFacility::instance().removeSink(handle);
}

} // namespace

namespace {

// Outside test mode, with the media backend that scripts/setup installs.
AmbientVideoManager &managerThatPlays()
{
    qunsetenv("VESK_TEST_MODE");
    qunsetenv("QT_MEDIA_BACKEND");
    AmbientVideoManager &manager = AmbientVideoManager::instance();
    manager.setLogger(AppLogger::create());
    return manager;
}

// Input anywhere in the application: the manager's filter sits on it.
void pressAKey()
{
    QObject target;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &key);
}

// The player and the media backend's libraries are not loaded while the page is only looked at:
// the still of the first frame shows, over the video's empty view, until the first input.
TEST(AmbientVideo, ThePlayerIsMadeAtTheFirstInputWithTheStillShownUntilThen)
{
    AmbientVideoManager &manager = managerThatPlays();
    QObject view;
    manager.acquire(&view);
    EXPECT_FALSE(manager.hasPlayer());
    EXPECT_TRUE(manager.showsVideo());
    EXPECT_TRUE(manager.showsFirstFrameStill());
    EXPECT_FALSE(manager.showsGradient());

    // Input elsewhere than on the view still counts: the filter sits on the application.
    QObject target;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
    ASSERT_TRUE(manager.hasPlayer());
    // Its view waits until the player is made on its thread with the backend loaded.
    EXPECT_FALSE(manager.videoReady());
    EXPECT_TRUE(test::waitUntil([&] { return manager.videoReady(); }, 10s));
    // The source is set once the cache copy is written off the GUI thread; it plays then.
    EXPECT_TRUE(test::waitUntil([&] { return manager.isPlaying(); }, 10s));
    EXPECT_TRUE(test::waitUntil([&] { return manager.firstFrameShown(); }, 10s))
        << "the clip's first frame replaces the still";
    EXPECT_FALSE(manager.showsFirstFrameStill());
#ifdef Q_OS_LINUX
    // GStreamer decodes the clip without FFmpeg's libraries, which, once loaded, would stay
    // for the rest of the process (some 28 MB resident).
    EXPECT_FALSE(test::mappedFiles().contains("/libavcodec")) << "the clip was decoded with FFmpeg";
#endif

    // The last view gone, the player pauses and stays for the next one.
    manager.release(&view);
    EXPECT_FALSE(manager.isPlaying());
    EXPECT_TRUE(manager.hasPlayer());
}

// A player nobody has used for a while goes with its decoder (a signed-in day shows no
// backdrop); a view that comes within the delay keeps it, and the next view after it starts
// over from the still, with a new player at the first input.
TEST(AmbientVideo, APlayerLeftWithoutAViewIsDroppedAndMadeAgainWhenNeeded)
{
    AmbientVideoManager &manager = managerThatPlays();
    manager.setDropDelay(300ms);
    QObject view;
    manager.acquire(&view);
    pressAKey();
    ASSERT_TRUE(manager.hasPlayer());
    ASSERT_TRUE(test::waitUntil([&] { return manager.firstFrameShown(); }, 10s));

    // Back within the delay: the same paused player, nothing reloaded.
    manager.release(&view);
    manager.acquire(&view);
    test::spin(600ms);
    EXPECT_TRUE(manager.hasPlayer());
    EXPECT_FALSE(manager.showsFirstFrameStill());

    manager.release(&view);
    ASSERT_TRUE(test::waitUntil([&] { return !manager.hasPlayer(); }, 5s))
        << "a player without a view goes";
    EXPECT_FALSE(manager.firstFrameShown());

    manager.acquire(&view);
    EXPECT_TRUE(manager.showsFirstFrameStill()) << "the next view starts from the still";
    EXPECT_FALSE(manager.hasPlayer());
    pressAKey();
    ASSERT_TRUE(manager.hasPlayer());
    EXPECT_TRUE(test::waitUntil([&] { return manager.isPlaying(); }, 10s));
    EXPECT_TRUE(test::waitUntil([&] { return manager.firstFrameShown(); }, 10s));
    manager.release(&view);
    manager.setDropDelay(AmbientVideoManager::kDropAfter);
}

// A backdrop counts as shown only while its window is on screen: hidden, the clip holds its
// frame at once, input cannot wake it, and it moves again when the window comes back.
TEST(AmbientVideo, TheClipMovesOnlyWhileTheBackdropsWindowIsOnScreen)
{
    AmbientVideoManager &manager = managerThatPlays();
    QQuickWindow window;
    window.resize(200, 200);
    auto *backdrop = new QQuickItem(window.contentItem());
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }, 5s));
    manager.acquire(nullptr, backdrop);
    EXPECT_TRUE(manager.isShown());

    pressAKey();
    ASSERT_TRUE(manager.hasPlayer());
    ASSERT_TRUE(test::waitUntil([&] { return manager.isPlaying(); }, 10s));

    // At once, not when the pause after the last input comes.
    window.hide();
    EXPECT_TRUE(test::waitUntil([&] { return !manager.isPlaying(); }, 1s))
        << "a hidden window's backdrop holds its frame";
    EXPECT_FALSE(manager.isShown());
    pressAKey();
    EXPECT_FALSE(manager.isPlaying());

    window.show();
    EXPECT_TRUE(test::waitUntil([&] { return manager.isPlaying(); }, 5s))
        << "shown again, the clip moves as after an input";

    manager.release(nullptr, backdrop);
    EXPECT_FALSE(manager.isPlaying());
    EXPECT_EQ(manager.userCount(), 0);
}

// The manager outlives the application, so its player must not: a streaming thread of the
// player's pipeline still loading a decoder as the process unloaded its libraries aborted the
// exit after the tests had passed (about one exit in eight).
TEST(AmbientVideo, ThePlayerGoesWhenTheApplicationQuits)
{
    AmbientVideoManager &manager = managerThatPlays();
    QObject view;
    manager.acquire(&view);
    pressAKey();
    ASSERT_TRUE(manager.hasPlayer());
    ASSERT_TRUE(test::waitUntil([&] { return manager.isPlaying(); }, 10s));

    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_FALSE(manager.hasPlayer());
    pressAKey();
    EXPECT_FALSE(manager.hasPlayer()) << "no input makes one again while the windows close";
    manager.release(&view);
}

} // namespace
