#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVideoFrame>

#include <functional>
#include <memory>

class QMediaPlayer;
class QThread;
class QVideoSink;

namespace vesk {

// The ambient clip's media player, on a thread of its own. Where Qt plays media through
// GStreamer, the video sink hands each frame to the thread its objects live on and waits for it
// to be taken, while a pause or a stop waits for the sink: made on the GUI thread, every pause
// of a playing clip could hold the window for as long as the sink's wait (seconds were seen as
// the sign-in screen went). Here the player, its sink and the streaming threads' hand-overs
// live on the player's own thread, and the GUI thread only posts what it wants.
//
// Commands are queued to the player's thread and carried out in order. Frames are handed to
// the GUI thread latest first: one delivery is pending at a time and takes the newest frame,
// so a busy window never queues up a backlog of decoded pictures.
class AmbientVideoPlayer : public QObject
{
    Q_OBJECT

public:
    // What the player tells, each called on the GUI thread (in the receiver's thread), never
    // after the player was dropped.
    struct Listener
    {
        // The player is made: the media backend is loaded, and a video view made now does not
        // wait for its loading.
        std::function<void()> ready;
        // The newest frame.
        std::function<void(const QVideoFrame &)> frame;
        // The backend reported the clip playing, or not.
        std::function<void(bool)> playing;
        // No media backend could be loaded after all.
        std::function<void()> unavailable;
        std::function<void(const QString &)> failed;
    };
    // A player and the thread it lives on, started.
    static AmbientVideoPlayer *start(QObject *receiver, Listener listener);

    // What the GUI thread asks for; each returns at once.
    void openFile(const QString &path);
    // The clip built into the code image, read through a device.
    void openBundled(const QString &resource, const QString &name);
    void play();
    void pause();
    // The player goes on its thread, which then ends and is deleted; `trimHeap` hands the freed
    // heap back. Nothing it would still have told reaches the listener. Returns the thread, for
    // waitForEnd until it is deleted.
    QThread *drop(bool trimHeap);
    // The same, waited for: the application quits, and the pipeline's threads must be joined
    // before the process unloads its libraries.
    void dropAndWait();
    // Waits for a dropped player's thread to end, and deletes it (null: nothing to wait for).
    static void waitForEnd(QThread *thread);

private:
    AmbientVideoPlayer(QObject *receiver, Listener listener);
    ~AmbientVideoPlayer() override;
    // On the player's thread.
    void make();
    void tearDown(bool trimHeap);
    void frameArrived(const QVideoFrame &frame);
    // Runs `run` with the player on the player's thread, after the commands posted before.
    void command(std::function<void(QMediaPlayer &)> run);
    // Runs `call` on the receiver's thread unless the player has been dropped by then.
    void tell(std::function<void(const Listener &)> call);

    QMediaPlayer *player_ = nullptr;
    QVideoSink *sink_ = nullptr;
    QObject *receiver_;
    // Shared with what is on its way to the GUI thread: the listener, whether the player was
    // dropped, and the newest frame not yet taken with whether its delivery is posted.
    struct Shared
    {
        Listener listener;
        bool dropped = false; // on the GUI thread only
        QMutex mutex;
        QVideoFrame frame;
        bool posted = false;
    };
    std::shared_ptr<Shared> shared_;
};

} // namespace vesk
