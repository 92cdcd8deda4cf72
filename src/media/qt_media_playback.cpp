/*
 * Passes each playback call to one engine, which the constructor requests from the media backend
 * and this object then owns. The engine reports back through two callbacks that become the changed
 * and errorOccurred signals. Without an engine the getters answer fixed idle values, the controls
 * do nothing, and only open reports an error.
 */
#include "qt_media_playback.h"

#include "media_backend.h"

#include <QTimer>

namespace vesk {

QtMediaPlayback::QtMediaPlayback(QObject *parent) : MediaPlayback(parent)
{
    if (MediaBackend *backend = mediaBackend(&unavailable_))
        engine_ = backend->makeEngine(
            {.changed = [this] { Q_EMIT changed(); },
             .failed = [this](const QString &text) { Q_EMIT errorOccurred(text); }});
}

// Defined here because the header only forward-declares MediaEngine, and unique_ptr needs the
// complete type to delete it.
QtMediaPlayback::~QtMediaPlayback() = default;

qint64 QtMediaPlayback::position() const
{
    return engine_ ? engine_->position() : 0;
}

qint64 QtMediaPlayback::duration() const
{
    return engine_ ? engine_->duration() : 0;
}

bool QtMediaPlayback::isPlaying() const
{
    return engine_ && engine_->isPlaying();
}

int QtMediaPlayback::volume() const
{
    // Not 0, which MediaPreviewState would show as muted.
    return engine_ ? engine_->volume() : 100;
}

double QtMediaPlayback::rate() const
{
    return engine_ ? engine_->rate() : 1.0;
}

QSize QtMediaPlayback::videoSize() const
{
    // A default QSize is invalid, the base class's sign for a size not reported.
    return engine_ ? engine_->videoSize() : QSize();
}

void QtMediaPlayback::open(const QString &path)
{
    // Without an engine, the queued error is dropped if this object is destroyed first.
    if (engine_) {
        engine_->open(path);
        return;
    }
    // Told as a player tells its errors: after the call.
    QTimer::singleShot(0, this, [this] { Q_EMIT errorOccurred(unavailable_); });
}

void QtMediaPlayback::togglePlay()
{
    if (engine_)
        engine_->togglePlay();
}

void QtMediaPlayback::seek(qint64 position)
{
    if (engine_)
        engine_->seek(position);
}

void QtMediaPlayback::setVolume(int volume)
{
    if (engine_)
        engine_->setVolume(volume);
}

void QtMediaPlayback::setRate(double rate)
{
    if (engine_)
        engine_->setRate(rate);
}

void QtMediaPlayback::stop()
{
    if (engine_)
        engine_->stop();
}

void QtMediaPlayback::setVideoOutput(QObject *output)
{
    if (engine_)
        engine_->setVideoOutput(output);
}

} // namespace vesk
