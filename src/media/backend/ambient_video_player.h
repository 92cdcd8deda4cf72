#pragma once

#include "media/media_backend.h"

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
class AmbientVideoPlayer : public QObject, public AmbientClipPlayer
{
    Q_OBJECT

public:
    // A player and the thread it lives on, started.
    static AmbientVideoPlayer *start(QObject *receiver, Listener listener);

    void openFile(const QString &path) override;
    void openBundled(const QString &resource, const QString &name) override;
    void play() override;
    void pause() override;
    QThread *drop(bool trimHeap) override;
    void dropAndWait() override;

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
