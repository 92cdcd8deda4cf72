/*
 * Puts one media player behind the controls of a preview. start makes the player through a factory
 * and opens the file; from then on the player's change signal is passed on as playbackChanged, and
 * the getters ask the player afresh or give a neutral value when there is none. During a slider
 * drag, dragPosition_ takes the place of the player's position in the slider and the time text
 * until endDragSeek clears it.
 */
#include "media_preview_state.h"

#include "media_formats.h"
#include "media_session.h"
#include "qt_media_playback.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace vesk {

MediaPreviewState::MediaPreviewState(QObject *parent)
    : QObject(parent), factory_([] { return std::make_unique<QtMediaPlayback>(); })
{}

MediaPreviewState::~MediaPreviewState()
{
    close();
}

// Runs once QML has set the properties, so start sees the final path. The engine's factory must be
// taken over first, because start uses it at once.
void MediaPreviewState::componentComplete()
{
    if (QQmlEngine *engine = qmlEngine(this))
        if (const MediaSession::PlaybackFactory &made = MediaSession::of(engine).playbackFactory())
            factory_ = made;
    start();
}

void MediaPreviewState::setFilePath(const QString &path)
{
    if (filePath_ == path)
        return;
    // Only stored: a player that is already open keeps its file, since start is what opens one.
    filePath_ = path;
    emit inputsChanged();
}

void MediaPreviewState::setIsVideo(bool video)
{
    if (isVideo_ == video)
        return;
    isVideo_ = video;
    emit inputsChanged();
}

void MediaPreviewState::fail(const QString &text)
{
    errorText_ = text.isEmpty() ? QStringLiteral("media error") : text;
    emit playbackChanged();
}

void MediaPreviewState::start()
{
    // A call with a player present or after an error does nothing, so a failed preview is not
    // tried again.
    if (playback_ || hasError())
        return;
    try {
        playback_ = factory_();
        if (!playback_)
            throw std::runtime_error("no media player");
        // Connected before open, so that a change or error signalled while opening is not missed.
        connect(playback_.get(), &MediaPlayback::changed, this,
                &MediaPreviewState::playbackChanged);
        connect(playback_.get(), &MediaPlayback::errorOccurred, this, &MediaPreviewState::fail);
        playback_->open(filePath_);
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
    }
    emit playbackChanged();
}

void MediaPreviewState::close()
{
    if (!playback_)
        return;
    // The signals are cut first, so nothing that stop emits reaches this object, which may be in
    // its destructor. The video output is detached while the player still exists.
    playback_->disconnect(this);
    playback_->stop();
    playback_->setVideoOutput(nullptr);
    playback_.reset();
}

bool MediaPreviewState::playing() const
{
    return playback_ && playback_->isPlaying();
}

double MediaPreviewState::sliderMaximum() const
{
    const qint64 duration = playback_ ? playback_->duration() : 0;
    // At least 1, so that the slider has a range before the length is known.
    return duration < 1 ? 1 : double(duration);
}

double MediaPreviewState::sliderValue() const
{
    if (!playback_)
        return 0;
    const qint64 shown = dragPosition_.value_or(playback_->position());
    return std::clamp(double(shown), 0.0, sliderMaximum());
}

bool MediaPreviewState::sliderEnabled() const
{
    return playback_ && playback_->duration() >= 1;
}

QString MediaPreviewState::timeText() const
{
    const qint64 position = playback_ ? dragPosition_.value_or(playback_->position()) : 0;
    const qint64 duration = playback_ ? playback_->duration() : 0;
    return MediaFormats::formatPlaybackTime(position) + QStringLiteral(" / ") +
           MediaFormats::formatPlaybackTime(duration);
}

int MediaPreviewState::volume() const
{
    return std::clamp(playback_ ? playback_->volume() : 100, 0, 100);
}

double MediaPreviewState::rate() const
{
    return playback_ ? playback_->rate() : 1.0;
}

QString MediaPreviewState::rateText() const
{
    return MediaFormats::formatPlaybackRate(rate());
}

QList<double> MediaPreviewState::rates() const
{
    return {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
}

double MediaPreviewState::aspectRatio() const
{
    const QSize size = playback_ ? playback_->videoSize() : QSize();
    // An unreported size is invalid (-1 by -1); 16:9 stands in for it and also avoids a division
    // by zero.
    if (size.width() < 1 || size.height() < 1)
        return 16.0 / 9.0;
    return double(size.width()) / double(size.height());
}

void MediaPreviewState::togglePlay()
{
    if (playback_)
        playback_->togglePlay();
}

// Callers must first check that there is a player and that the value is finite, as llround has no
// defined result for NaN. While the length is unknown the upper bound is 0, so any position
// becomes 0.
qint64 MediaPreviewState::clampedPosition(double milliseconds) const
{
    const qint64 duration = std::max<qint64>(0, playback_->duration());
    return std::clamp<qint64>(std::llround(milliseconds), 0, duration);
}

void MediaPreviewState::seekTo(double milliseconds)
{
    if (!playback_ || !std::isfinite(milliseconds))
        return;
    playback_->seek(clampedPosition(milliseconds));
}

void MediaPreviewState::dragSeek(double milliseconds)
{
    // Nothing to drag through before the length is known (the slider is disabled then).
    if (!playback_ || !std::isfinite(milliseconds) || !sliderEnabled())
        return;
    const qint64 position = clampedPosition(milliseconds);
    // An empty optional differs from any position, so the first step of a drag counts as a move
    // even at the current position.
    const bool moved = dragPosition_ != position;
    dragPosition_ = position;
    playback_->seek(position);
    if (moved)
        emit playbackChanged();
}

void MediaPreviewState::endDragSeek()
{
    if (!dragPosition_)
        return;
    // No seek is needed here, since dragSeek has already sent the last position; the slider goes
    // back to following the player.
    dragPosition_.reset();
    emit playbackChanged();
}

void MediaPreviewState::rewind()
{
    if (playback_)
        seekTo(double(playback_->position() - kSkipMs));
}

void MediaPreviewState::forward()
{
    if (playback_)
        seekTo(double(playback_->position() + kSkipMs));
}

void MediaPreviewState::setVolume(double volume)
{
    if (playback_ && std::isfinite(volume))
        playback_->setVolume(std::clamp(int(std::lround(volume)), 0, 100));
}

void MediaPreviewState::volumeDown()
{
    setVolume(volume() - kVolumeStep);
}

void MediaPreviewState::volumeUp()
{
    setVolume(volume() + kVolumeStep);
}

void MediaPreviewState::setRate(double rate)
{
    // Exact comparison works because each listed rate is a binary fraction; a rate outside the
    // list, such as 1.1, is ignored.
    if (playback_ && rates().contains(rate))
        playback_->setRate(rate);
}

MediaPreviewState::VolumeLevel MediaPreviewState::volumeLevel() const
{
    const int level = volume();
    if (level == 0)
        return Muted;
    return level <= 50 ? Low : High;
}

void MediaPreviewState::toggleMute()
{
    if (!playback_)
        return;
    const int level = volume();
    // Muted simply means volume 0. After the volume is lowered to 0 by other means, this restores
    // the level saved at the last mute, not the one just before.
    if (level > 0) {
        volumeBeforeMute_ = level;
        setVolume(0);
    } else {
        setVolume(volumeBeforeMute_);
    }
}

void MediaPreviewState::setFullScreen(bool on)
{
    if (fullScreen_ == on)
        return;
    fullScreen_ = on;
    emit fullScreenChanged();
}

void MediaPreviewState::attachVideoOutput(QObject *output)
{
    // An output passed before start has made a player is not remembered, so attach it afterwards.
    if (playback_)
        playback_->setVideoOutput(output);
}

bool MediaPreviewState::copyFileToClipboard() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || filePath_.isEmpty())
        return false;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(filePath_)});
    // The clipboard takes ownership of the data. It holds the file's address, not its contents, so
    // the file must still exist when it is pasted.
    clipboard->setMimeData(data);
    return true;
}

} // namespace vesk
