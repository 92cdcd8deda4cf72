#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWindow;

namespace vesk {

class AppLogger;
class SecureStorageService;

// Keeps this process's sign-in in step with the other processes of the same user: a sign-out
// written to "local_state.json" by another process (seen through the session store's file
// watch, or on the next window focus when a file event was missed) signs this process out
// locally; the other process has already told the server.
class CrossProcessSessionWatcher : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Whether this process still shows a signed-in user.
        std::function<bool()> isSignedIn;
        // Ends this process's session without a server round trip.
        std::function<void()> signOutLocally;
    };

    CrossProcessSessionWatcher(SecureStorageService *store, std::shared_ptr<AppLogger> logger,
                               Hooks hooks, QObject *parent = nullptr);

    // Starts the file watch, follows the store's sign-in changes and, outside test mode,
    // re-checks the stored flag whenever `window` becomes active.
    void start(QWindow *window = nullptr);

    // Reads the stored flag off the GUI thread and signs this process out when it says signed
    // out, unless this process was signed out when the read began or its session changed since.
    QCoro::Task<> onWindowFocus();
    // source names the detector in the log: "file_watcher" or "window_focus".
    void handleExternalLogout(const QString &source);

private:
    SecureStorageService *store_;
    std::shared_ptr<AppLogger> logger_;
    Hooks hooks_;
    QPointer<QWindow> window_;
    bool started_ = false;
    // The store's sign-in changes seen, so that a focus read started before one is dropped.
    quint64 sessionChanges_ = 0;
};

} // namespace vesk
