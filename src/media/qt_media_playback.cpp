/*
 * Plays a media file through Qt Multimedia and tells listeners about it with two signals.
 * Position, duration, state, speed, metadata, volume and media status all end in changed(), which
 * carries no value, so a listener reads the getters again. Failures go out through errorOccurred
 * with a text that is never empty. The setters hand their values to the player or the audio output
 * and keep no copy here.
 */
#include "qt_media_playback.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>

#include <cmath>

namespace vesk {

QtMediaPlayback::QtMediaPlayback(QObject *parent)
    : MediaPlayback(parent), player_(new QMediaPlayer(this)), audio_(new QAudioOutput(this))
{
    player_->setAudioOutput(audio_);
    // These two signals share one member pointer type, so one loop can connect both; the others
    // have different argument types.
    for (auto signal : {&QMediaPlayer::positionChanged, &QMediaPlayer::durationChanged})
        connect(player_, signal, this, &MediaPlayback::changed);
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaPlayback::changed);
    connect(player_, &QMediaPlayer::playbackRateChanged, this, &MediaPlayback::changed);
    connect(player_, &QMediaPlayer::metaDataChanged, this, &MediaPlayback::changed);
    connect(audio_, &QAudioOutput::volumeChanged, this, &MediaPlayback::changed);
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &text) {
                if (error != QMediaPlayer::NoError)
                    emit errorOccurred(text.isEmpty() ? QStringLiteral("media error") : text);
            });
    // Invalid media is reported from the status as well as from the player's own error signal, so
    // one bad file may be reported twice.
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia)
                    emit errorOccurred(player_->errorString().isEmpty()
                                           ? QStringLiteral("invalid media")
                                           : player_->errorString());
                emit changed();
            });
}

QtMediaPlayback::~QtMediaPlayback()
{
    // The player and the audio output are children, deleted only after this body, so both still
    // exist while playback stops.
    player_->stop();
}

qint64 QtMediaPlayback::position() const
{
    return player_->position();
}

qint64 QtMediaPlayback::duration() const
{
    return player_->duration();
}

bool QtMediaPlayback::isPlaying() const
{
    return player_->playbackState() == QMediaPlayer::PlayingState;
}

int QtMediaPlayback::volume() const
{
    // Qt keeps the volume as a float from 0 to 1. Rounding makes a level set as 55, stored as
    // about 0.55, read back as 55.
    return int(std::lround(audio_->volume() * 100));
}

double QtMediaPlayback::rate() const
{
    return player_->playbackRate();
}

QSize QtMediaPlayback::videoSize() const
{
    // Metadata without a resolution, as before loading or for plain audio, gives an invalid QSize.
    return player_->metaData().value(QMediaMetaData::Resolution).toSize();
}

void QtMediaPlayback::open(const QString &path)
{
    // fromLocalFile escapes characters such as # and % that would otherwise be read as parts of a
    // URL.
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void QtMediaPlayback::togglePlay()
{
    // Paused and stopped both lead to play().
    if (isPlaying())
        player_->pause();
    else
        player_->play();
}

void QtMediaPlayback::seek(qint64 position)
{
    player_->setPosition(position);
}

void QtMediaPlayback::setVolume(int volume)
{
    // The division is done in float; in whole numbers each level below 100 would become 0.
    audio_->setVolume(float(volume) / 100.0F);
}

void QtMediaPlayback::setRate(double rate)
{
    player_->setPlaybackRate(rate);
}

void QtMediaPlayback::stop()
{
    player_->stop();
}

void QtMediaPlayback::setVideoOutput(QObject *output)
{
    player_->setVideoOutput(output);
}

} // namespace vesk
