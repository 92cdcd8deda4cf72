/*
 * Declares a player whose state is read through getters and whose commands pass straight to Qt
 * Multimedia; forward declarations keep the Multimedia headers out of files that include this one.
 */
#pragma once

#include "media_playback.h"

class QAudioOutput;
class QMediaPlayer;

namespace vesk {

// MediaPlayback over Qt Multimedia's player and an audio output.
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
    // Both are made with this object as parent, which deletes them; do not delete them by hand.
    QMediaPlayer *player_;
    QAudioOutput *audio_;
};

} // namespace vesk
