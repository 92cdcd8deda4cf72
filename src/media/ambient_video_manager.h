#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <QVariant>

#include <chrono>
#include <memory>

class QThread;
class QTimer;
class QWindow;

namespace vesk {

class AppLogger;
class AmbientClipPlayer;

// The one player of the ambient background video for the whole process. Every view that
// shows the background is a user: the player plays while there is one and is paused (not
// dropped) when the last one goes, so that moving between such pages neither reloads nor
// restarts the clip. Once no view has used it for `kDropAfter` (a signed-in day shows no
// backdrop), the player goes with its decoder and its threads, tens of megabytes, and the next
// view starts over from the still, as the first one did. It plays muted and loops. Its frames go to
// every user's video output. In the toolkit's test mode, or where no media backend exists, there is
// no player and the views keep their still backdrop. A client at rest uses no processor: the clip
// moves while the user is at work (from the first input on, and for a few seconds after the last
// one) and otherwise holds its frame. Until the clip first has to move, the still of its first
// frame is what the views show, so the player (the media backend's libraries, its threads and
// decoder) is made only then: a page that is merely looked at never pays for it, and the first
// frame of the window never waits for it.
//
// A backdrop counts as shown only while its window is on screen: visible, not minimised and
// exposed (a window that is fully covered is not exposed where the platform tells). The clip
// pauses at once when no backdrop's window is on screen, so a hidden or minimised client rests
// too, and moves again when one comes back, for the same few seconds as after an input.
//
// The player itself lives on a thread of its own, in the media module (media_backend.h), which
// is loaded as the player is first made: this manager decides, and the GUI thread never waits
// for the media backend to carry a decision out.
class AmbientVideoManager : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AmbientVideo)
    QML_SINGLETON
    Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)
    Q_PROPERTY(int userCount READ userCount NOTIFY usersChanged)
    // What the views draw under their content: the still of the first frame until the video
    // has drawn one (in test mode it stands in for the video), else the gradient when no video
    // can play. The video's view is in place from the first use when a player can be made
    // (empty, under the still, until the player has drawn a frame).
    Q_PROPERTY(bool showsFirstFrameStill READ showsFirstFrameStill NOTIFY playerChanged)
    Q_PROPERTY(bool showsGradient READ showsGradient NOTIFY playerChanged)
    Q_PROPERTY(bool showsVideo READ showsVideo NOTIFY playerChanged)
    // The player is made on its thread, with the media backend loaded: the video's view is
    // made from then on (made earlier, it would wait on the GUI thread for the backend's
    // loading, hundreds of milliseconds at the first input).
    Q_PROPERTY(bool videoReady READ videoReady NOTIFY playerChanged)

public:
    static constexpr std::chrono::seconds kRestAfter{5};
    static constexpr std::chrono::seconds kDropAfter{30};

    // The process's manager; QML engines share it.
    static AmbientVideoManager &instance();
    static AmbientVideoManager *create(QQmlEngine *engine, QJSEngine *);
    void setLogger(std::shared_ptr<AppLogger> logger);

    // Adds a user; `videoOutput` (a VideoOutput, may be null) receives the frames from now on.
    // `backdrop`, the view that shows the clip, tells through its window whether it is on
    // screen; a user without one counts as shown.
    Q_INVOKABLE void acquire(QObject *videoOutput = nullptr, QQuickItem *backdrop = nullptr);
    Q_INVOKABLE void release(QObject *videoOutput = nullptr, QQuickItem *backdrop = nullptr);
    // A video view made after its backdrop took its use (once the player exists), and gone.
    Q_INVOKABLE void addOutput(QObject *videoOutput);
    Q_INVOKABLE void removeOutput(QObject *videoOutput);

    bool hasPlayer() const { return player_ != nullptr; }
    bool videoReady() const { return player_ != nullptr && videoReady_; }
    bool firstFrameShown() const { return firstFrameShown_; }
    int userCount() const { return users_; }
    bool isPlaying() const;
    bool showsFirstFrameStill() const;
    bool showsGradient() const;
    bool showsVideo() const { return player_ != nullptr || playable_; }
    bool isResting() const { return resting_; }
    // Whether a user's backdrop is on screen now.
    bool isShown() const;
    // How long the player is kept without a user (tests shorten it).
    void setDropDelay(std::chrono::milliseconds delay) { dropDelay_ = delay; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void playerChanged();
    void firstFrameShownChanged();
    void usersChanged();

private:
    explicit AmbientVideoManager(QObject *parent = nullptr);
    void checkBackend();
    bool makePlayer();
    // Sets the player's source once the cache copy (if one is needed) is written.
    QCoro::Task<> openMedia();
    void deliver(const QVariant &frame);
    void playClip();
    void pauseClip();
    void rest();
    void wake();
    // The player, its sink and its decoder go; the next user starts from the still. The heap
    // they freed is handed back, on the player's thread, unless the process is ending: then
    // the player's thread is waited for.
    void dropPlayer(bool atQuit = false);
    // The backend could not be loaded after all: the still stays.
    void backendUnavailable();
    // The application quits: the player's pipeline stops and joins its threads now, not while
    // the process's libraries are unloaded around them.
    void dropPlayerAtQuit();
    // A backdrop's window appeared, went or changed its state.
    void showingChanged();
    void watch(QWindow *window);
    AppLogger &logger() const;

    AmbientClipPlayer *player_ = nullptr;
    // The thread of a player dropped and still ending, waited for if the application quits.
    QPointer<QThread> endingThread_;
    // Counts the players made, so that a late source is set only on the player it was for.
    quint64 playerGeneration_ = 0;
    // The newest frame (the module's), for a view made after the clip has drawn.
    QVariant lastFrame_;
    // What the player was last asked for, and what the backend last reported.
    bool wantsPlaying_ = false;
    bool reportsPlaying_ = false;
    bool videoReady_ = false;
    QList<QPointer<QObject>> outputs_;
    QList<QPointer<QQuickItem>> backdrops_;
    QList<QPointer<QWindow>> watched_;
    bool wasShown_ = false;
    int users_ = 0;
    bool firstFrameShown_ = false;
    bool backendMissingLogged_ = false;
    // Whether a media backend was found when the view was last taken into use without a player:
    // the player can be made when the clip first has to move.
    bool playable_ = false;
    bool resting_ = true;
    // The player's source is set: play() before it would find nothing to play.
    bool mediaOpen_ = false;
    QTimer *restTimer_ = nullptr;
    QTimer *dropTimer_ = nullptr;
    std::chrono::milliseconds dropDelay_ = kDropAfter;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace vesk
