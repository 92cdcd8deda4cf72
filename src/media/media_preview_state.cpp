#include "media_preview_state.h"

#include "media_formats.h"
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

void MediaPreviewState::componentComplete()
{
    start();
}

void MediaPreviewState::setFilePath(const QString &path)
{
    if (filePath_ == path)
        return;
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
    if (playback_ || hasError())
        return;
    try {
        playback_ = factory_();
        if (!playback_)
            throw std::runtime_error("no media player");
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
    return duration < 1 ? 1 : double(duration);
}

double MediaPreviewState::sliderValue() const
{
    if (!playback_)
        return 0;
    return std::clamp(double(playback_->position()), 0.0, sliderMaximum());
}

bool MediaPreviewState::sliderEnabled() const
{
    return playback_ && playback_->duration() >= 1;
}

QString MediaPreviewState::timeText() const
{
    const qint64 position = playback_ ? playback_->position() : 0;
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
    if (size.width() < 1 || size.height() < 1)
        return 16.0 / 9.0;
    return double(size.width()) / double(size.height());
}

void MediaPreviewState::togglePlay()
{
    if (playback_)
        playback_->togglePlay();
}

void MediaPreviewState::seekTo(double milliseconds)
{
    if (!playback_ || !std::isfinite(milliseconds))
        return;
    const qint64 duration = std::max<qint64>(0, playback_->duration());
    playback_->seek(std::clamp<qint64>(std::llround(milliseconds), 0, duration));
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
    if (playback_ && rates().contains(rate))
        playback_->setRate(rate);
}

void MediaPreviewState::attachVideoOutput(QObject *output)
{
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
    clipboard->setMimeData(data);
    return true;
}

} // namespace vesk
