#pragma once

#include <QObject>
#include <QSize>
#include <QString>

namespace vesk {

// The player behind the media preview, so that its controls can be driven by a fake where no
// media back end plays. Times are milliseconds, the volume 0..100.
class MediaPlayback : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual bool isPlaying() const = 0;
    virtual int volume() const = 0;
    virtual double rate() const = 0;
    // Invalid while the player has not reported it.
    virtual QSize videoSize() const = 0;

    // Opens a local file; playback starts at once.
    virtual void open(const QString &path) = 0;
    virtual void togglePlay() = 0;
    virtual void seek(qint64 position) = 0;
    virtual void setVolume(int volume) = 0;
    virtual void setRate(double rate) = 0;
    virtual void stop() = 0;
    // Where the video is drawn (a VideoOutput item); nothing for a player without one.
    virtual void setVideoOutput(QObject *output) = 0;

Q_SIGNALS:
    void changed();
    void errorOccurred(const QString &text);
};

} // namespace vesk
