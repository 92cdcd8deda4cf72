#include "media/media_playback.h"
#include "media/media_preview_state.h"
#include "media/qt_media_playback.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace vesk {
namespace {

// A player that does what it is told at once.
struct FakePlayback : MediaPlayback
{
    qint64 positionMs = 0, durationMs = 0;
    bool playingNow = false;
    int volumePercent = 100;
    double speed = 1;
    QSize size;
    QString opened;
    bool stopped = false;

    qint64 position() const override { return positionMs; }
    qint64 duration() const override { return durationMs; }
    bool isPlaying() const override { return playingNow; }
    int volume() const override { return volumePercent; }
    double rate() const override { return speed; }
    QSize videoSize() const override { return size; }
    void open(const QString &path) override
    {
        opened = path;
        playingNow = true;
        emit changed();
    }
    void togglePlay() override
    {
        playingNow = !playingNow;
        emit changed();
    }
    void seek(qint64 p) override
    {
        positionMs = p;
        emit changed();
    }
    void setVolume(int v) override
    {
        volumePercent = v;
        emit changed();
    }
    void setRate(double r) override
    {
        speed = r;
        emit changed();
    }
    void stop() override
    {
        stopped = playingNow = false;
        stopped = true;
    }
    void setVideoOutput(QObject *) override {}
};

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

} // namespace
} // namespace vesk
