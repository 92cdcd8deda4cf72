#include "media/backend/ambient_video_player.h"

#include <QFile>
#include <QMediaPlayer>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>
#include <QVideoSink>

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vesk {

AmbientVideoPlayer *AmbientVideoPlayer::start(QObject *receiver, Listener listener)
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("vesk-ambient-video"));
    auto *player = new AmbientVideoPlayer(receiver, std::move(listener));
    player->moveToThread(thread);
    // The thread object goes on the GUI thread once its loop has ended.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    QMetaObject::invokeMethod(
        player, [player] { player->make(); }, Qt::QueuedConnection);
    return player;
}

AmbientVideoPlayer::AmbientVideoPlayer(QObject *receiver, Listener listener)
    : receiver_(receiver), shared_(std::make_shared<Shared>())
{
    shared_->listener = std::move(listener);
}

// The player and its sink are gone by then (tearDown).
AmbientVideoPlayer::~AmbientVideoPlayer() = default;

void AmbientVideoPlayer::make()
{
    player_ = new QMediaPlayer(this);
    if (!player_->isAvailable()) {
        delete std::exchange(player_, nullptr);
        tell([](const Listener &listener) { listener.unavailable(); });
        return;
    }
    sink_ = new QVideoSink(this);
    player_->setVideoSink(sink_);
    // The sink tells on whichever thread hands it the frame; the hand-over takes a lock.
    connect(sink_, &QVideoSink::videoFrameChanged, this, &AmbientVideoPlayer::frameArrived,
            Qt::DirectConnection);
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &message) {
                tell([message](const Listener &listener) {
                    listener.failed(QStringLiteral("Ambient video player stream error: ") +
                                    message);
                });
            });
    connect(player_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                const bool playing = state == QMediaPlayer::PlayingState;
                tell([playing](const Listener &listener) { listener.playing(playing); });
            });
    // Muted: no audio output is ever attached. The single file repeats.
    player_->setLoops(QMediaPlayer::Infinite);
    tell([](const Listener &listener) { listener.ready(); });
}

void AmbientVideoPlayer::command(std::function<void(QMediaPlayer &)> run)
{
    QMetaObject::invokeMethod(
        this,
        [this, run = std::move(run)] {
            if (player_)
                run(*player_);
        },
        Qt::QueuedConnection);
}

void AmbientVideoPlayer::openFile(const QString &path)
{
    command([path](QMediaPlayer &player) { player.setSource(QUrl::fromLocalFile(path)); });
}

void AmbientVideoPlayer::openBundled(const QString &resource, const QString &name)
{
    command([this, resource, name](QMediaPlayer &player) {
        auto *bundled = new QFile(resource, &player);
        if (!bundled->open(QIODevice::ReadOnly)) {
            const QString error = bundled->errorString();
            delete bundled;
            tell([error](const Listener &listener) {
                listener.failed(QStringLiteral("Failed to open ambient background media: ") +
                                error);
            });
            return;
        }
        player.setSourceDevice(bundled, QUrl(name));
    });
}

void AmbientVideoPlayer::play()
{
    command([](QMediaPlayer &player) { player.play(); });
}

void AmbientVideoPlayer::pause()
{
    command([](QMediaPlayer &player) { player.pause(); });
}

void AmbientVideoPlayer::tearDown(bool trimHeap)
{
    // After every command posted before. The pipeline stops here, before the thread ends: the
    // thread object is deleted on the GUI thread once it has ended, and deleting it waits for
    // the end, so nothing heavy may be left for then.
    delete std::exchange(player_, nullptr);
    delete std::exchange(sink_, nullptr);
    // The decoder's buffers and its threads' heaps go back to the system (on this thread,
    // which is about to end anyway).
#ifdef __GLIBC__
    if (trimHeap)
        malloc_trim(0);
#else
    Q_UNUSED(trimHeap)
#endif
    deleteLater();
    thread()->quit();
}

QThread *AmbientVideoPlayer::drop(bool trimHeap)
{
    shared_->dropped = true;
    QThread *thread = this->thread();
    QMetaObject::invokeMethod(
        this, [this, trimHeap] { tearDown(trimHeap); }, Qt::QueuedConnection);
    return thread;
}

void AmbientVideoPlayer::dropAndWait()
{
    QThread *thread = drop(false);
    disconnect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->wait();
    delete thread;
}

void AmbientVideoPlayer::frameArrived(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->frame = frame;
        if (std::exchange(shared_->posted, true))
            return;
    }
    QMetaObject::invokeMethod(
        receiver_,
        [shared = shared_] {
            QVideoFrame newest;
            {
                QMutexLocker lock(&shared->mutex);
                newest = std::exchange(shared->frame, QVideoFrame());
                shared->posted = false;
            }
            if (!shared->dropped && newest.isValid() && shared->listener.frame)
                shared->listener.frame(QVariant::fromValue(newest));
        },
        Qt::QueuedConnection);
}

void AmbientVideoPlayer::tell(std::function<void(const Listener &)> call)
{
    QMetaObject::invokeMethod(
        receiver_,
        [shared = shared_, call = std::move(call)] {
            if (!shared->dropped)
                call(shared->listener);
        },
        Qt::QueuedConnection);
}

} // namespace vesk
