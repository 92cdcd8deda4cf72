#include "fake_playback.h"
#include "media/media_files.h"
#include "media/media_playback.h"
#include "media/media_preview_state.h"
#include "media/qt_media_playback.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace vesk {
namespace {

using test::FakePlayback;

class MediaPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state.setPlaybackFactory([this] {
            auto made = std::make_unique<FakePlayback>();
            fake = made.get();
            return made;
        });
        state.setFilePath(QStringLiteral("/downloads/song.mp3"));
        state.setIsVideo(false);
        state.start();
    }

    MediaPreviewState state;
    FakePlayback *fake = nullptr;
};

TEST_F(MediaPreviewTest, BeforeTheDurationIsKnown)
{
    ASSERT_TRUE(fake);
    EXPECT_EQ(fake->opened, QStringLiteral("/downloads/song.mp3"));
    EXPECT_TRUE(state.playing());
    EXPECT_FALSE(state.sliderEnabled());
    EXPECT_EQ(state.sliderMaximum(), 1);
    EXPECT_EQ(state.timeText(), QStringLiteral("0:00 / 0:00"));
    EXPECT_DOUBLE_EQ(state.aspectRatio(), 16.0 / 9.0);
    EXPECT_EQ(state.rateText(), QStringLiteral("1.0\u00D7"));
}

TEST_F(MediaPreviewTest, SeekingStaysWithinTheFile)
{
    fake->durationMs = 60000;
    const struct
    {
        qint64 at;
        void (MediaPreviewState::*step)();
        qint64 to;
    } rows[] = {
        {55000, &MediaPreviewState::forward, 60000},
        {3000, &MediaPreviewState::rewind, 0},
        {20000, &MediaPreviewState::forward, 30000},
    };
    for (const auto &row : rows) {
        fake->positionMs = row.at;
        (state.*row.step)();
        EXPECT_EQ(fake->positionMs, row.to) << row.at;
    }
    state.seekTo(12345.6);
    EXPECT_EQ(fake->positionMs, 12346);
    state.seekTo(-5);
    EXPECT_EQ(fake->positionMs, 0);
    fake->durationMs = 75 * 60000;
    fake->positionMs = 0;
    EXPECT_EQ(state.timeText(), QStringLiteral("0:00 / 75:00"));
}

TEST_F(MediaPreviewTest, VolumeAndSpeed)
{
    const struct
    {
        int from;
        bool up;
        int to;
    } rows[] = {{95, true, 100}, {10, false, 0}, {50, true, 65}, {50, false, 35}};
    for (const auto &row : rows) {
        fake->volumePercent = row.from;
        row.up ? state.volumeUp() : state.volumeDown();
        EXPECT_EQ(fake->volumePercent, row.to) << row.from;
    }
    state.setVolume(140);
    EXPECT_EQ(fake->volumePercent, 100);
    state.setRate(0.25);
    EXPECT_EQ(state.rateText(), QStringLiteral("0.25\u00D7"));
    state.setRate(3); // not offered
    EXPECT_EQ(state.rate(), 0.25);
    fake->size = QSize(640, 480);
    EXPECT_DOUBLE_EQ(state.aspectRatio(), 4.0 / 3.0);
    EXPECT_FALSE(state.takeContextMenu()) << "audio has no file menu";
}

TEST_F(MediaPreviewTest, ClosingStopsPlaybackAndErrorsShowTheMessage)
{
    emit fake->errorOccurred(QStringLiteral("Could not open file"));
    EXPECT_TRUE(state.hasError());
    state.close();
    EXPECT_FALSE(state.hasPlayer());
}

// A drag holds the slider and the time where the pointer is while the player reports an
// older position, within the file; its end shows the player's own position again. Before the
// length is known there is nothing to drag through.
TEST_F(MediaPreviewTest, DraggingTheSliderHoldsItUnderThePointer)
{
    state.dragSeek(5000);
    EXPECT_FALSE(state.seeking());
    EXPECT_EQ(fake->positionMs, 0);

    fake->durationMs = 60000;
    const struct
    {
        double to;
        qint64 shown;
    } rows[] = {{30000.4, 30000}, {-50, 0}, {99999, 60000}, {45000, 45000}};
    for (const auto &row : rows) {
        state.dragSeek(row.to);
        EXPECT_EQ(fake->positionMs, row.shown) << row.to;
        fake->positionMs = 1000; // the player has not caught up yet
        EXPECT_EQ(state.sliderValue(), double(row.shown)) << row.to;
    }
    EXPECT_TRUE(state.seeking());
    EXPECT_EQ(state.timeText(), QStringLiteral("0:45 / 1:00"));
    state.endDragSeek();
    EXPECT_FALSE(state.seeking());
    EXPECT_EQ(state.sliderValue(), 1000);
    EXPECT_EQ(state.timeText(), QStringLiteral("0:01 / 1:00"));
}

// The volume button: muting remembers the level it left and gives it back; a player that was
// silent from the start comes back at full volume.
TEST_F(MediaPreviewTest, MuteGivesBackTheLevelItLeft)
{
    const struct
    {
        int volume;
        MediaPreviewState::VolumeLevel level;
    } levels[] = {{0, MediaPreviewState::Muted},
                  {1, MediaPreviewState::Low},
                  {50, MediaPreviewState::Low},
                  {51, MediaPreviewState::High}};
    for (const auto &row : levels) {
        fake->volumePercent = row.volume;
        EXPECT_EQ(state.volumeLevel(), row.level) << row.volume;
    }
    fake->volumePercent = 70;
    state.toggleMute();
    EXPECT_TRUE(state.muted());
    EXPECT_EQ(fake->volumePercent, 0);
    state.toggleMute();
    EXPECT_EQ(fake->volumePercent, 70);

    MediaPreviewState fresh;
    FakePlayback *silent = nullptr;
    fresh.setPlaybackFactory([&silent] {
        auto made = std::make_unique<FakePlayback>();
        made->volumePercent = 0;
        silent = made.get();
        return made;
    });
    fresh.start();
    fresh.toggleMute();
    EXPECT_EQ(silent->volumePercent, 100);
}

// The real player on a file that is no media: the preview ends in its error state. Where no
// media back end runs here, the player reports that as an error too.
TEST(QtMediaPlaybackTest, ACorruptFileIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("corrupt.mp4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x7f'));
    file.close();
    MediaPreviewState state;
    state.setFilePath(path);
    state.start();
    ASSERT_TRUE(test::waitUntil([&] { return state.hasError(); }, std::chrono::seconds(10)));
    state.close();
}

// Saving a media file copies it off the GUI thread: the call answers before the copy is done,
// and the file arrives whole; a target that cannot be written is a failure.
TEST(MediaFilesTest, SavingCopiesOffTheGuiThread)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("clip.mp4"));
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString target = folder.filePath(QStringLiteral("saved.mp4"));
    QCoro::Task<bool> copying = MediaFiles::copyFile(source, QUrl::fromLocalFile(target));
    EXPECT_FALSE(copying.isReady()) << "the copy ran on the GUI thread";
    EXPECT_TRUE(test::runTask(std::move(copying)));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);

    MediaFiles files;
    QSignalSpy finished(&files, &MediaFiles::saveFinished);
    const QUrl nowhere = QUrl::fromLocalFile(folder.filePath(QStringLiteral("no/such/dir.mp4")));
    files.saveCopy(source, nowhere);
    // A copy that fails at once may be told before the call returns.
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toUrl(), nowhere);
    EXPECT_FALSE(finished.at(0).at(1).toBool());
}

// A copy stopped between pieces (the application quitting) leaves no part of itself: no file
// under the target's name, a file already there as it was, and nothing beside them.
TEST(MediaFilesTest, AStoppedCopyLeavesThePlaceAsItWas)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("clip.mp4"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3 * MediaFiles::kPieceBytes + 5, 'v'));
    }
    for (const bool replacing : {false, true}) {
        const QString target = folder.filePath(QStringLiteral("saved.mp4"));
        QFile::remove(target);
        if (replacing) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        int pieces = 0;
        EXPECT_FALSE(MediaFiles::copyStreamed(source, target, [&pieces] { return ++pieces > 2; }));
        EXPECT_EQ(pieces, 3);
        QFile kept(target);
        if (replacing) {
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "kept");
        } else {
            EXPECT_FALSE(kept.exists());
        }
        QStringList expected{QStringLiteral("clip.mp4")};
        if (replacing)
            expected.append(QStringLiteral("saved.mp4"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), expected) << replacing;
    }
}

} // namespace
} // namespace vesk
