/*
 * Shows toasts through a facility that is set up on first need, and brings clicks back to the
 * application. showNotification and requestPermission go through ensureInitialized, where
 * simultaneous callers share one attempt and a failed attempt may be repeated. shown_ and
 * shownOrder_ together remember recent identifiers, so that one delivered twice appears once. A
 * clicked payload goes to the tap handler, or waits in pendingLaunchPayload_ until it is
 * collected. After each wait the code checks that the service still exists before using its
 * members.
 */
#include "notification_service.h"

#include "core/logging/app_logger.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace vesk {

namespace {

const QString kIconAsset = QStringLiteral("assets/launcher/ic_notification.png");

// error must hold an exception, since rethrowing a null pointer is undefined.
QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

NotificationService::NotificationService(std::shared_ptr<ToastFacility> facility,
                                         std::shared_ptr<AppLogger> logger,
                                         std::function<bool()> notificationsEnabled,
                                         QObject *parent)
    : QObject(parent), facility_(std::move(facility)), logger_(std::move(logger)),
      notificationsEnabled_(std::move(notificationsEnabled))
{}

NotificationService::~NotificationService() = default;

// Only a JSON true counts: a missing key, the text "true" or the number 1 all mean off.
bool NotificationService::isEnabledIn(const QJsonObject &settingsFile)
{
    return settingsFile.value(QLatin1String("notificationsEnabled")) == QJsonValue(true);
}

// The mask keeps the low 31 bits, so the result is never negative: 0xffffffff gives 2147483647.
// closeNotification computes the number anew from the identifier instead of storing it.
int NotificationService::toastIdFor(const QString &id)
{
    // Seed 0: the same identifier gives the same number for the life of the process.
    return int(qHash(id, 0) & 0x7fffffff);
}

// The first existing file wins: working directory, then the data folder beside the program, then
// the program's own icon. The path is empty when none exists.
QString NotificationService::findNotificationIcon()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QStringList candidates{
        QDir::current().absoluteFilePath(kIconAsset),
        QDir(programFolder).absoluteFilePath(QStringLiteral("data/") + kIconAsset),
        QDir(programFolder).absoluteFilePath(QStringLiteral("app_icon.ico")),
    };
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    return {};
}

QCoro::Task<> NotificationService::initialize()
{
    if (initialized_)
        co_return;
    QPointer<NotificationService> self(this);
    // Callers that arrive while an attempt runs wait for that one; after a failed attempt the
    // next caller starts a new one.
    if (!attemptRunning_)
        runAttempt();
    // An attempt that never had to wait is over by now and has already emitted its signal; waiting
    // for that signal would then not end.
    if (self && attemptRunning_)
        co_await qCoro(this, &NotificationService::attemptFinished);
}

// Reports its outcome through initialized_ and attemptFinished instead of throwing, because
// initialize starts it without awaiting it.
QCoro::Task<> NotificationService::runAttempt()
{
    attemptRunning_ = true;
    const Liveness::Guard alive = liveness_.guard();
    bool ready = false;
    std::exception_ptr failure;
    try {
        iconPath_ = findNotificationIcon();
        ToastSetup setup{QStringLiteral("Vesk"), QStringLiteral("Morvantel.Vesk.Desktop"),
                         QStringLiteral("b387fabe-91ee-40cb-953f-0170b909f162"), iconPath_};
        QPointer<NotificationService> self(this);
        // The facility is shared and may outlive this service, so its handler holds a guarded
        // pointer and ignores clicks once the service is gone.
        ToastFacility::ResponseHandler respond = [self](const QString &payload) {
            if (self)
                self->onResponse(payload);
        };
        const bool answer = co_await facility_->initialize(setup, std::move(respond));
        ready = answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        logger_->error(QStringLiteral("Notifications: initialization failed"), errorText(failure));
    } else {
        // A facility that answers false leaves this false without an error in the log, and the
        // next caller tries again.
        initialized_ = ready;
        if (ready) {
            try {
                // Failing to read the launch payload does not undo a successful setup.
                if (std::optional<QString> launched = facility_->launchPayload();
                    launched && !launched->isEmpty())
                    pendingLaunchPayload_ = *launched;
            } catch (...) {
            }
        }
    }
    // Cleared before the signal, so that a resumed waiter sees the attempt as finished and can
    // start another.
    attemptRunning_ = false;
    Q_EMIT attemptFinished();
}

QCoro::Task<bool> NotificationService::ensureInitialized()
{
    QPointer<NotificationService> self(this);
    co_await initialize();
    co_return self &&initialized_;
}

// The result says whether the facility could be set up; interactive affects only the log line.
QCoro::Task<bool> NotificationService::requestPermission(bool interactive)
{
    logger_->info(QStringLiteral("Notifications: permission requested (windows, interactive=") +
                  (interactive ? QStringLiteral("true") : QStringLiteral("false")) +
                  QLatin1Char(')'));
    QPointer<NotificationService> self(this);
    try {
        const bool ready = co_await ensureInitialized();
        co_return ready;
    } catch (...) {
        if (self)
            logger_->error(QStringLiteral("Notifications: permission operation failed"),
                           errorText(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<> NotificationService::showNotification(QString id, QString title, QString body,
                                                    QString payload)
{
    // Asked anew for each delivery; without a callback, notifications count as off.
    const bool enabled = notificationsEnabled_ && notificationsEnabled_();
    if (!enabled) {
        logger_->info(QStringLiteral("Notifications: delivery skipped (enabled=false, "
                                     "webPush=false)"));
        co_return;
    }
    QPointer<NotificationService> self(this);
    const bool ready = co_await ensureInitialized();
    if (!self)
        co_return;
    if (!ready) {
        logger_->warning(QStringLiteral("Notifications: delivery skipped, OS permission "
                                        "unavailable"));
        co_return;
    }
    // Checked after the setup wait and recorded before the next one. Two deliveries of the same
    // identifier that both waited for setup therefore show one toast: the first to resume records
    // it, and the second stops here.
    if (shown_.contains(id))
        co_return;
    shown_.insert(id, true);
    shownOrder_.push_back(id);
    // Beyond the limit the oldest identifier is forgotten, so memory stays bounded and that
    // notification could appear again.
    if (shownOrder_.size() > size_t(kRememberedIds)) {
        shown_.remove(shownOrder_.front());
        shownOrder_.pop_front();
    }
    std::exception_ptr failure;
    try {
        co_await initialize();
        if (!self)
            co_return;
        // Lives in this coroutine's frame, which keeps it valid while show waits with a reference
        // to it.
        const Toast toast{toastIdFor(id), title, body, payload, iconPath_};
        co_await facility_->show(toast);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !failure)
        co_return;
    // A notification that could not be shown may be delivered again later.
    forget(id);
    logger_->error(QStringLiteral("Notifications: delivery failed"), errorText(failure));
}

QCoro::Task<> NotificationService::closeNotification(QString id)
{
    // Nothing can be on screen before the facility was set up.
    if (!initialized_)
        co_return;
    // Taken away, the identifier may be shown again.
    forget(id);
    QPointer<NotificationService> self(this);
    // An own share keeps the facility alive through the wait even if the service is destroyed
    // meanwhile.
    std::shared_ptr<ToastFacility> facility = facility_;
    std::exception_ptr failure;
    try {
        co_await facility->close(toastIdFor(id));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure)
        logger_->error(QStringLiteral("Notifications: closing failed"), errorText(failure));
}

// Both containers must change together. An identifier left behind in shownOrder_ and then shown
// again would stand there twice, and dropping the older entry would remove it from shown_ too
// soon.
void NotificationService::forget(const QString &id)
{
    if (!shown_.remove(id))
        return;
    shownOrder_.erase(std::remove(shownOrder_.begin(), shownOrder_.end(), id), shownOrder_.end());
}

void NotificationService::onResponse(const QString &payload)
{
    if (payload.isEmpty())
        return;
    if (tapHandler_)
        tapHandler_(payload);
    else
        pendingLaunchPayload_ = payload;
}

// The returned key is what clearTapHandler needs to remove this handler; each call makes the
// earlier keys stale.
int NotificationService::setTapHandler(TapHandler handler)
{
    tapHandler_ = std::move(handler);
    return ++tapHandlerKey_;
}

void NotificationService::clearTapHandler(int key)
{
    // If one layout got key 1 and its successor key 2, a late clear with 1 leaves the successor's
    // handler in place.
    if (key == tapHandlerKey_)
        tapHandler_ = nullptr;
}

void NotificationService::takePendingLaunchPayload(const std::function<void(const QString &)> &take)
{
    if (!pendingLaunchPayload_ || pendingLaunchPayload_->isEmpty())
        return;
    // Emptied before take runs, so a payload is handed out once even if take calls back into this
    // method. take must be callable, because the payload is already removed by then.
    const QString payload = *std::exchange(pendingLaunchPayload_, std::nullopt);
    take(payload);
}

} // namespace vesk
