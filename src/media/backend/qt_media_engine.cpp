/*
 * Puts a Qt media player and its audio output behind the engine interface, with getters and
 * setters passing straight through to the Qt objects. The constructor funnels their change signals
 * into one callback without arguments, so a listener reads the getters again to learn what
 * changed, while errors go to a second callback with a text. Nothing is cached here, so the
 * getters show the Qt objects' present state.
 */
#include "media/backend/qt_media_engine.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>

#include <cmath>

namespace vesk {

QtMediaEngine::QtMediaEngine(Listener listener)
    : listener_(std::move(listener)), player_(std::make_unique<QMediaPlayer>()),
      audio_(new QAudioOutput(player_.get()))
{
    QMediaPlayer *player = player_.get();
    player->setAudioOutput(audio_);
    // Either callback may be empty, so both are checked at the time of the call.
    const auto changed = [this] {
        if (listener_.changed)
            listener_.changed();
    };
    const auto failed = [this](const QString &text) {
        if (listener_.failed)
            listener_.failed(text);
    };
    for (auto signal : {&QMediaPlayer::positionChanged, &QMediaPlayer::durationChanged})
        QObject::connect(player, signal, player, changed);
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, changed);
    QObject::connect(player, &QMediaPlayer::playbackRateChanged, player, changed);
    QObject::connect(player, &QMediaPlayer::metaDataChanged, player, changed);
    QObject::connect(audio_, &QAudioOutput::volumeChanged, player, changed);
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [failed](QMediaPlayer::Error error, const QString &text) {
                         if (error != QMediaPlayer::NoError)
                             failed(text.isEmpty() ? QStringLiteral("media error") : text);
                     });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                     [player, changed, failed](QMediaPlayer::MediaStatus status) {
                         // A source that cannot be played is told as a failure first and as a
                         // change after it, with a fixed text when the player has none.
                         if (status == QMediaPlayer::InvalidMedia)
                             failed(player->errorString().isEmpty()
                                        ? QStringLiteral("invalid media")
                                        : player->errorString());
                         changed();
                     });
}

QtMediaEngine::~QtMediaEngine()
{
    // The stop comes before the disconnects, so a state change it raises can still reach the
    // listener.
    player_->stop();
    // Nothing the player tells while it goes reaches a listener that is going too.
    QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
    QObject::disconnect(audio_, nullptr, nullptr, nullptr);
}

qint64 QtMediaEngine::position() const
{
    return player_->position();
}

qint64 QtMediaEngine::duration() const
{
    return player_->duration();
}

bool QtMediaEngine::isPlaying() const
{
    return player_->playbackState() == QMediaPlayer::PlayingState;
}

int QtMediaEngine::volume() const
{
    // Rounds because the volume is held as a float fraction: 70 is stored as 0.7F and reads back
    // as 70.
    return int(std::lround(audio_->volume() * 100));
}

double QtMediaEngine::rate() const
{
    return player_->playbackRate();
}

QSize QtMediaEngine::videoSize() const
{
    // Without a resolution in the metadata this is an invalid QSize.
    return player_->metaData().value(QMediaMetaData::Resolution).toSize();
}

void QtMediaEngine::open(const QString &path)
{
    // Takes a plain file path, not a URL, and asks for playback at once.
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void QtMediaEngine::togglePlay()
{
    // Paused and stopped both lead to play.
    if (isPlaying())
        player_->pause();
    else
        player_->play();
}

void QtMediaEngine::seek(qint64 position)
{
    player_->setPosition(position);
}

void QtMediaEngine::setVolume(int volume)
{
    // Maps percent to a fraction, 50 to 0.5F, without clamping here.
    audio_->setVolume(float(volume) / 100.0F);
}

void QtMediaEngine::setRate(double rate)
{
    player_->setPlaybackRate(rate);
}

void QtMediaEngine::stop()
{
    player_->stop();
}

void QtMediaEngine::setVideoOutput(QObject *output)
{
    player_->setVideoOutput(output);
}

} // namespace vesk
