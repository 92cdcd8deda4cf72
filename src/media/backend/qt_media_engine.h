#pragma once

#include "media/media_backend.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace vesk {

// MediaEngine over Qt Multimedia's player and an audio output.
class QtMediaEngine : public MediaEngine
{
public:
    explicit QtMediaEngine(Listener listener);
    ~QtMediaEngine() override;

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
    Listener listener_;
    // The player owns the audio output; both go with the engine, and with them every
    // connection that calls the listener.
    std::unique_ptr<QMediaPlayer> player_;
    QAudioOutput *audio_;
};

} // namespace vesk
