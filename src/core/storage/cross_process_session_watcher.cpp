#include "cross_process_session_watcher.h"

#include "core/app/app_environment.h"
#include "core/logging/app_logger.h"
#include "local_state_file.h"
#include "off_thread.h"
#include "secure_storage_service.h"

#include <QWindow>

namespace vesk {

CrossProcessSessionWatcher::CrossProcessSessionWatcher(SecureStorageService *store,
                                                       std::shared_ptr<AppLogger> logger,
                                                       Hooks hooks, QObject *parent)
    : QObject(parent), store_(store), logger_(std::move(logger)), hooks_(std::move(hooks))
{
    // Every sign-in and sign-out the store reports, this process's own among them, ends the
    // session a focus read in flight was started for.
    connect(store_, &SecureStorageService::authStateChanged, this, [this] { ++sessionChanges_; });
}

void CrossProcessSessionWatcher::start(QWindow *window)
{
    if (started_)
        return;
    started_ = true;
    store_->watchLocalState();
    connect(store_, &SecureStorageService::authStateChanged, this, [this](bool signedIn) {
        if (!signedIn)
            handleExternalLogout(QStringLiteral("file_watcher"));
    });
    if (window && !isTestMode()) {
        window_ = window;
        connect(window, &QWindow::activeChanged, this, [this] {
            if (window_ && window_->isActive())
                onWindowFocus();
        });
    }
}

QCoro::Task<> CrossProcessSessionWatcher::onWindowFocus()
{
    QPointer<CrossProcessSessionWatcher> self(this);
    // The read speaks only of the session it was started in: a file that said "signed out"
    // while this process was signed out (or was signing out and in again) must not end the
    // session this process signed in to meanwhile.
    const bool signedInBefore = hooks_.isSignedIn && hooks_.isSignedIn();
    const quint64 changesBefore = sessionChanges_;
    if (!signedInBefore)
        co_return;
    // Only a readable file that says "signed out" counts: a file caught mid-replace or damaged
    // must not end a session. It is read off the GUI thread: focus comes often.
    auto reading = runOffThread([] { return readLocalStateIfValid(); });
    const auto state = co_await std::move(reading);
    if (!self || !state || sessionChanges_ != changesBefore)
        co_return;
    if (!SecureStorageService::sessionFlagOf(*state))
        handleExternalLogout(QStringLiteral("window_focus"));
}

void CrossProcessSessionWatcher::handleExternalLogout(const QString &source)
{
    // Already signed out, which is also the case when this process signed itself out and the
    // store's own emission comes back.
    if (!hooks_.isSignedIn || !hooks_.isSignedIn())
        return;
    logger_->info(QStringLiteral("Cross-process logout detected via ") + source +
                  QStringLiteral(". Synchronizing session termination."));
    if (hooks_.signOutLocally)
        hooks_.signOutLocally();
}

} // namespace vesk
