#pragma once

#include "core/app/liveness.h"
#include "toast_facility.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;

// The process's desktop notifications: one initialisation of the platform's facility (a
// failed one is tried again by the next caller, concurrent callers share the one under way),
// the user's setting as the gate, each notification identifier shown once, and the hand-over
// of a clicked notification's payload to the main layout, also when the click came before the
// layout was there or started the program.
class NotificationService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRememberedIds = 1000;

    using TapHandler = std::function<void(const QString &payload)>;

    // `notificationsEnabled` reads the user's setting ("notificationsEnabled" in the settings
    // file, only the JSON value true counts) at every delivery.
    NotificationService(std::shared_ptr<ToastFacility> facility, std::shared_ptr<AppLogger> logger,
                        std::function<bool()> notificationsEnabled, QObject *parent = nullptr);
    ~NotificationService() override;

    QCoro::Task<> initialize();
    // Runs initialize() and answers whether the facility is ready.
    QCoro::Task<bool> ensureInitialized();
    // No dialog is shown: the answer is whether the facility could be initialised.
    QCoro::Task<bool> requestPermission(bool interactive);
    // Shows one notification at most once per identifier, when the user's setting allows it.
    QCoro::Task<> showNotification(QString id, QString title, QString body, QString payload);
    // Takes a shown notification away again (the identifier may then be shown anew); a
    // failure is logged.
    QCoro::Task<> closeNotification(QString id);

    // The main layout's click handler. Setting one answers a key that clears only that handler.
    int setTapHandler(TapHandler handler);
    void clearTapHandler(int key);
    // Hands a kept payload (a click before a handler was set, or the one that started the
    // program) to `take` once, and forgets it.
    void takePendingLaunchPayload(const std::function<void(const QString &)> &take);

    bool isInitialized() const { return initialized_; }

    // The user's setting as the settings file holds it: only the JSON value true is on.
    static bool isEnabledIn(const QJsonObject &settingsFile);
    static int toastIdFor(const QString &id);
    // The notification icon beside the program, or empty.
    static QString findNotificationIcon();

Q_SIGNALS:
    void attemptFinished();

private:
    QCoro::Task<> runAttempt();
    void onResponse(const QString &payload);
    void forget(const QString &id);

    std::shared_ptr<ToastFacility> facility_;
    std::shared_ptr<AppLogger> logger_;
    std::function<bool()> notificationsEnabled_;
    bool initialized_ = false;
    bool attemptRunning_ = false;
    QString iconPath_;
    std::deque<QString> shownOrder_;
    QHash<QString, bool> shown_;
    TapHandler tapHandler_;
    int tapHandlerKey_ = 0;
    std::optional<QString> pendingLaunchPayload_;
    Liveness liveness_;
};

} // namespace vesk
