#pragma once

#include "media_playback.h"

#include <memory>

namespace vesk {

class MediaEngine;

// MediaPlayback over the media module's player (Qt Multimedia's player and an audio output).
// Where the module cannot be loaded, opening a file is an error.
class QtMediaPlayback : public MediaPlayback
{
    Q_OBJECT

public:
    explicit QtMediaPlayback(QObject *parent = nullptr);
    ~QtMediaPlayback() override;

    qint64 position() const override;
    qint64 duration() const override;
    bool isPlaying() const override;
    int volume() const override;
    double rate() const override;
    QSize videoSize() const override;

    void open(const QString &path) override;
    void togglePlay() override;
    void seek(qint64 position) override;
    void setVolume(int volume) override;
    void setRate(double rate) override;
    void stop() override;
    void setVideoOutput(QObject *output) override;

private:
    std::unique_ptr<MediaEngine> engine_;
    // Why there is no engine.
    QString unavailable_;
};

} // namespace vesk
