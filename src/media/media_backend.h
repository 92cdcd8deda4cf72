#pragma once

#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;
class QThread;

namespace vesk {

// What the media module does for the views: Qt Multimedia and what it brings (the sound
// server's client, the codecs' libraries) live in a library of their own, loaded at the first
// audio or video the user plays, so that a start loads none of it. Nothing here names a type
// of Qt Multimedia; a video frame travels as a QVariant that only the module opens.

// A player of audio and video files for the previews. Times are milliseconds, the volume
// 0..100. The listener is called on the thread that made the player, never after it is gone.
class MediaEngine
{
public:
    struct Listener
    {
        // Position, duration, state, rate, volume or the video's size changed.
        std::function<void()> changed;
        std::function<void(const QString &text)> failed;
    };
    virtual ~MediaEngine() = default;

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
    // Where the video is drawn (a VideoOutput item).
    virtual void setVideoOutput(QObject *output) = 0;
};

// The ambient clip's player, on a thread of its own (see the module's AmbientVideoPlayer).
// Each call returns at once; the commands are carried out in order on the player's thread.
class AmbientClipPlayer
{
public:
    // What the player tells, each called on the receiver's thread, never after the drop.
    struct Listener
    {
        // The player is made: the media backend is loaded, and a video view made now does not
        // wait for its loading.
        std::function<void()> ready;
        // The newest frame, for showFrame.
        std::function<void(const QVariant &frame)> frame;
        // The backend reported the clip playing, or not.
        std::function<void(bool)> playing;
        // No media backend could be loaded after all.
        std::function<void()> unavailable;
        std::function<void(const QString &)> failed;
    };

    virtual void openFile(const QString &path) = 0;
    // The clip built into the code image, read through a device.
    virtual void openBundled(const QString &resource, const QString &name) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // The player goes on its thread, which then ends and is deleted; `trimHeap` hands the freed
    // heap back. Nothing it would still have told reaches the listener. Returns the thread, to
    // be waited for (with its deletion) while it has not ended.
    virtual QThread *drop(bool trimHeap) = 0;
    // The same, waited for: the application quits, and the pipeline's threads must be joined
    // before the process unloads its libraries.
    virtual void dropAndWait() = 0;

protected:
    // A player goes with its thread, by drop.
    ~AmbientClipPlayer() = default;
};

class MediaBackend
{
public:
    // A player for the previews, its listener called on this thread.
    virtual std::unique_ptr<MediaEngine> makeEngine(MediaEngine::Listener listener) = 0;
    // The ambient clip's player on a new thread, its listener called on `receiver`'s thread.
    virtual AmbientClipPlayer *startAmbientPlayer(QObject *receiver,
                                                  AmbientClipPlayer::Listener listener) = 0;
    // Shows a frame an ambient player told of on a VideoOutput item.
    virtual void showFrame(QObject *videoOutput, const QVariant &frame) = 0;

protected:
    // The module's one backend lives as long as the process.
    ~MediaBackend() = default;
};

// The media module beside the program, loaded once per process at the first call (from any
// thread); null when it cannot be loaded, with the reason in `error` if asked for.
MediaBackend *mediaBackend(QString *error = nullptr);

// The module's one entry point, resolved by this name.
using MediaBackendEntry = MediaBackend *(*)();
inline constexpr char kMediaBackendEntryName[] = "vesk_media_backend";

} // namespace vesk
