#include "media/ambient_video_manager.h"

#include "core/app/app_environment.h"
#include "core/logging/app_logger.h"
#include "core/storage/off_thread.h"
#include "media/ambient_video_source.h"
#include "media/media_backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace vesk {

namespace {

// Whether Qt Multimedia has a backend to load. Qt 6.4 ends the process when a media player is
// made without one, so the plug-in folders are looked at first (and the backend that
// QT_MEDIA_BACKEND names, when set, must be among them).
bool hasMediaBackend()
{
    const QString wanted = qEnvironmentVariable("QT_MEDIA_BACKEND");
    const QString pattern = wanted.isEmpty() ? QStringLiteral("*mediaplugin*")
                                             : QStringLiteral("*%1mediaplugin*").arg(wanted);
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QDir backends(QDir(folder).filePath(QStringLiteral("multimedia")));
        if (!backends.entryList({pattern}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

} // namespace

AmbientVideoManager::AmbientVideoManager(QObject *parent) : QObject(parent) {}

AmbientVideoManager &AmbientVideoManager::instance()
{
    // Lives as long as the process, like the engines' views that use it.
    static auto *manager = new AmbientVideoManager;
    return *manager;
}

AmbientVideoManager *AmbientVideoManager::create(QQmlEngine *, QJSEngine *)
{
    AmbientVideoManager *manager = &instance();
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

void AmbientVideoManager::setLogger(std::shared_ptr<AppLogger> logger)
{
    logger_ = std::move(logger);
}

AppLogger &AmbientVideoManager::logger() const
{
    return logger_ ? *logger_ : *AppLogger::instance();
}

bool AmbientVideoManager::isPlaying() const
{
    return player_ && wantsPlaying_ && reportsPlaying_;
}

bool AmbientVideoManager::showsFirstFrameStill() const
{
    return (showsVideo() || isTestMode()) && !firstFrameShown_;
}

bool AmbientVideoManager::showsGradient() const
{
    return !showsVideo() && !isTestMode();
}

namespace {

bool onScreen(const QWindow *window)
{
    return window && window->isVisible() && window->visibility() != QWindow::Minimized &&
           window->visibility() != QWindow::Hidden && window->isExposed();
}

} // namespace

bool AmbientVideoManager::isShown() const
{
    qsizetype withBackdrop = 0;
    for (const QPointer<QQuickItem> &backdrop : backdrops_) {
        if (!backdrop)
            continue;
        ++withBackdrop;
        if (onScreen(backdrop->window()))
            return true;
    }
    return users_ > withBackdrop;
}

void AmbientVideoManager::watch(QWindow *window)
{
    if (!window || watched_.contains(window))
        return;
    watched_.removeAll(nullptr);
    watched_.append(window);
    window->installEventFilter(this);
    connect(window, &QWindow::visibilityChanged, this, &AmbientVideoManager::showingChanged);
}

void AmbientVideoManager::showingChanged()
{
    const bool shown = isShown();
    if (std::exchange(wasShown_, shown) == shown)
        return;
    if (!shown) {
        // Nobody can see it: hold the frame now rather than after the input pause.
        if (restTimer_)
            restTimer_->stop();
        rest();
    } else if (player_) {
        // Back on screen: the clip moves again as after an input (only once it was made).
        wake();
    }
}

void AmbientVideoManager::acquire(QObject *videoOutput, QQuickItem *backdrop)
{
    ++users_;
    if (videoOutput && !outputs_.contains(videoOutput))
        outputs_.append(videoOutput);
    if (backdrop) {
        backdrops_.removeAll(nullptr);
        backdrops_.append(backdrop);
        watch(backdrop->window());
        connect(backdrop, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) {
            watch(window);
            showingChanged();
        });
    }
    wasShown_ = isShown();
    Q_EMIT usersChanged();
    if (dropTimer_)
        dropTimer_->stop();
    if (!player_)
        checkBackend();
    if (player_ && !resting_ && mediaOpen_ && wasShown_) {
        playClip();
        restTimer_->start();
    }
}

void AmbientVideoManager::addOutput(QObject *videoOutput)
{
    if (!videoOutput || outputs_.contains(videoOutput))
        return;
    outputs_.append(videoOutput);
    // A view made after the clip has drawn shows the frame it holds at once.
    if (lastFrame_.isValid())
        if (MediaBackend *backend = mediaBackend())
            backend->showFrame(videoOutput, lastFrame_);
}

void AmbientVideoManager::removeOutput(QObject *videoOutput)
{
    outputs_.removeAll(videoOutput);
    outputs_.removeAll(nullptr);
}

void AmbientVideoManager::release(QObject *videoOutput, QQuickItem *backdrop)
{
    outputs_.removeAll(videoOutput);
    outputs_.removeAll(nullptr);
    if (backdrop) {
        disconnect(backdrop, &QQuickItem::windowChanged, this, nullptr);
        backdrops_.removeOne(backdrop);
    }
    backdrops_.removeAll(nullptr);
    if (users_ > 0) {
        --users_;
        Q_EMIT usersChanged();
    }
    if (users_ > 0)
        showingChanged();
    if (users_ == 0 && player_) {
        pauseClip();
        restTimer_->stop();
        resting_ = true;
        if (!dropTimer_) {
            dropTimer_ = new QTimer(this);
            dropTimer_->setSingleShot(true);
            connect(dropTimer_, &QTimer::timeout, this, [this] {
                if (users_ == 0)
                    dropPlayer();
            });
        }
        dropTimer_->start(dropDelay_);
    }
}

void AmbientVideoManager::dropPlayer(bool atQuit)
{
    if (!player_)
        return;
    AmbientClipPlayer *player = std::exchange(player_, nullptr);
    // The decoder's buffers and its threads' heaps go back to the system now, not at the next
    // page change.
    if (atQuit)
        player->dropAndWait();
    else
        endingThread_ = player->drop(true);
    delete std::exchange(restTimer_, nullptr);
    lastFrame_ = QVariant();
    wantsPlaying_ = false;
    reportsPlaying_ = false;
    videoReady_ = false;
    mediaOpen_ = false;
    resting_ = true;
    if (std::exchange(firstFrameShown_, false))
        Q_EMIT firstFrameShownChanged();
    Q_EMIT playerChanged();
}

void AmbientVideoManager::backendUnavailable()
{
    playable_ = false;
    qApp->removeEventFilter(this);
    dropPlayer();
    if (!std::exchange(backendMissingLogged_, true))
        logger().info(QStringLiteral("Ambient video: no media backend is available; the "
                                     "still backdrop stays."));
}

void AmbientVideoManager::dropPlayerAtQuit()
{
    // The manager lives on past the application, so its player would too: a streaming thread
    // still loading a decoder plug-in as the process unloads its libraries aborts the exit.
    // No input makes one again while the windows close.
    qApp->removeEventFilter(this);
    playable_ = false;
    if (dropTimer_)
        dropTimer_->stop();
    dropPlayer(true);
    // A player dropped earlier may still be ending.
    if (QThread *thread = endingThread_.data()) {
        disconnect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->wait();
        delete thread;
    }
}

void AmbientVideoManager::playClip()
{
    wantsPlaying_ = true;
    player_->play();
}

void AmbientVideoManager::pauseClip()
{
    wantsPlaying_ = false;
    player_->pause();
}

void AmbientVideoManager::rest()
{
    if (!player_ || !wantsPlaying_)
        return;
    resting_ = true;
    pauseClip();
}

void AmbientVideoManager::wake()
{
    if (users_ == 0 || !isShown())
        return;
    if (!player_ && !makePlayer())
        return;
    restTimer_->start();
    if (!resting_)
        return;
    resting_ = false;
    if (mediaOpen_)
        playClip();
}

bool AmbientVideoManager::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // The window's state is settled once the event has been handled.
        if (watched->isWindowType())
            QMetaObject::invokeMethod(this, &AmbientVideoManager::showingChanged,
                                      Qt::QueuedConnection);
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        if (users_ > 0)
            wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AmbientVideoManager::checkBackend()
{
    const bool playable = !isTestMode() && hasMediaBackend();
    if (playable) {
        // The first input wakes the clip; the player is made then.
        qApp->installEventFilter(this);
    } else if (!isTestMode() && !std::exchange(backendMissingLogged_, true)) {
        logger().info(QStringLiteral("Ambient video: no media backend is available; the "
                                     "still backdrop stays."));
    }
    if (std::exchange(playable_, playable) != playable)
        Q_EMIT playerChanged();
}

bool AmbientVideoManager::makePlayer()
{
    if (!playable_)
        return false;
    QString missing;
    MediaBackend *backend = mediaBackend(&missing);
    if (!backend) {
        logger().warning(QStringLiteral("Ambient video: ") + missing);
        backendUnavailable();
        return false;
    }
    ++playerGeneration_;
    player_ = backend->startAmbientPlayer(
        this, AmbientClipPlayer::Listener{
                  .ready =
                      [this] {
                          videoReady_ = true;
                          Q_EMIT playerChanged();
                      },
                  .frame = [this](const QVariant &frame) { deliver(frame); },
                  .playing = [this](bool playing) { reportsPlaying_ = playing; },
                  .unavailable = [this] { backendUnavailable(); },
                  .failed = [this](const QString &message) { logger().warning(message); }});
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AmbientVideoManager::dropPlayerAtQuit,
            Qt::UniqueConnection);
    restTimer_ = new QTimer(this);
    restTimer_->setSingleShot(true);
    restTimer_->setInterval(kRestAfter);
    connect(restTimer_, &QTimer::timeout, this, &AmbientVideoManager::rest);
    openMedia();
    Q_EMIT playerChanged();
    return true;
}

QCoro::Task<> AmbientVideoManager::openMedia()
{
    // Made at the first input, which plays it once the source is set (the still stands in
    // until its first frame).
    resting_ = true;
    const QPointer<AmbientVideoManager> self(this);
    // A player dropped (and perhaps made again) meanwhile is not this call's to open.
    const quint64 generation = playerGeneration_;
    // The first start copies the clip into the user's cache, megabytes written on the file
    // pool rather than on the GUI thread.
    std::shared_ptr<AppLogger> sharedLogger = logger_ ? logger_ : AppLogger::instance();
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    auto resolving =
        runOffThread([sharedLogger] { return AmbientVideoSource::resolve(*sharedLogger); });
    const QString path = co_await std::move(resolving);
    if (!self || !player_ || playerGeneration_ != generation)
        co_return;
    if (!path.isEmpty())
        player_->openFile(path);
    else
        player_->openBundled(QString::fromLatin1(AmbientVideoSource::kBundledVideo),
                             QStringLiteral("ambient_gradient_animation.mp4"));
    mediaOpen_ = true;
    // Input while the source was on its way woke the clip already.
    if (!resting_ && users_ > 0 && isShown())
        playClip();
}

void AmbientVideoManager::deliver(const QVariant &frame)
{
    MediaBackend *backend = mediaBackend();
    if (!frame.isValid() || !backend)
        return;
    lastFrame_ = frame;
    for (const QPointer<QObject> &output : std::as_const(outputs_))
        if (output)
            backend->showFrame(output, frame);
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        Q_EMIT firstFrameShownChanged();
        Q_EMIT playerChanged();
    }
}

} // namespace vesk
