/*
 * Plays nothing and keeps the player's state in public fields, which a test can set or read
 * directly. Most commands store the value as given, with no clamping, and then emit changed(), so
 * a listener that calls the getters sees the new state. No clock runs: the position moves when
 * seek() or the test moves it.
 */
#pragma once

#include "media/media_playback.h"

namespace vesk::test {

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
    // Whether opening starts playback, as the real player does.
    bool playsOnOpen = true;

    qint64 position() const override { return positionMs; }
    qint64 duration() const override { return durationMs; }
    bool isPlaying() const override { return playingNow; }
    int volume() const override { return volumePercent; }
    double rate() const override { return speed; }
    QSize videoSize() const override { return size; }
    void open(const QString &path) override
    {
        opened = path;
        playingNow = playsOnOpen;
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
    // Unlike the other commands that change state, this emits nothing. The stopped flag stays set
    // after a later open(), so a test watching for a second stop has to clear it.
    void stop() override
    {
        playingNow = false;
        stopped = true;
    }
    void setVideoOutput(QObject *) override {}
};

} // namespace vesk::test
