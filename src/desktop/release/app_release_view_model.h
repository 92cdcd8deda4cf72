#pragma once

#include "core/app/liveness.h"
#include "core/locale/calendars.h"
#include "desktop/release/app_release_state.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

#include <functional>
#include <memory>

namespace vesk {

class AppAutoUpdateService;
class AppLogger;
class ConnectivityService;
class ReleaseGate;
class ReleaseRepository;
class TranslationService;

// Runs the release checks of the process and keeps what they found: the start-up check that
// decides the release gate, the silent re-check after a reconnect, the user's own check, the
// maintenance screen's retry and the gate's part in an in-app update. Views only show its
// state; what they show and which toast or dialog appears is decided here. Toasts and the
// update dialog are asked for by signal, so that they appear only while a view listens.
class AppReleaseViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The process's start hands the release view model to its views.")
    // "content", "maintenance" or "forceUpdate": what the gate view shows.
    Q_PROPERTY(QString screen READ screen NOTIFY stateChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY stateChanged)
    Q_PROPERTY(QString maintenanceMessage READ maintenanceMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isStartupApproved READ isStartupApproved NOTIFY stateChanged)
    // True while maintenance or a forced update holds the app: the gate page stands in the
    // content's place and the window offers nothing that would reach the backend.
    Q_PROPERTY(bool isBlocking READ isBlocking NOTIFY stateChanged)

public:
    static constexpr std::chrono::seconds kReconnectCooldown{300};

    struct Services
    {
        ReleaseRepository &repository;
        ReleaseGate &gate;
        const TranslationService &translations;
        std::shared_ptr<AppLogger> logger;
        // Null: never offline.
        ConnectivityService *connectivity = nullptr;
        std::function<void()> stopHeartbeat{};
        std::function<QDateTime()> now{};
    };

    explicit AppReleaseViewModel(Services services, QObject *parent = nullptr);
    ~AppReleaseViewModel() override;

    const AppReleaseState &state() const { return state_; }
    std::optional<QDateTime> lastCheckAt() const { return lastCheckAt_; }

    QString screen() const;
    bool isBlocking() const { return screen() != QLatin1String("content"); }
    bool isChecking() const { return state_.isChecking; }
    QString maintenanceMessage() const;
    bool isStartupApproved() const { return state_.isStartupApproved; }

    QCoro::Task<ReleaseCheckResponse> checkRelease(bool silent = false, bool force = false);
    QCoro::Task<> recheckAfterReconnect();
    QCoro::Task<> checkForUpdatesManually();
    QCoro::Task<> retryFromMaintenance();
    void markUpdatePopupShown();

    // The gate's part in an update the user started: blocked while the installer downloads;
    // afterwards (failed, cancelled, or downloaded where installers are not run) only a forced
    // update or maintenance keeps it blocked.
    void beginUserUpdate();
    void endUserUpdate();
    QCoro::Task<> runUserUpdate(AppAutoUpdateService &updates, QString address, QString version,
                                std::optional<QString> expectedSha256);

    // For views: the start-up check when nothing was checked yet.
    Q_INVOKABLE void startStartupCheck();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void retry();
    // Whether the update dialog should open by itself now; marks it shown when so.
    Q_INVOKABLE bool takeAutomaticPopup();

    // The calendar release dates are shown in (the settings' choice).
    AppCalendarSystem calendar() const { return calendar_; }
    void setCalendar(AppCalendarSystem calendar) { calendar_ = calendar; }

    // Opens an address in the browser; false when it could not.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    bool openInBrowser(const QUrl &url) const { return urlOpener_ && urlOpener_(url); }

Q_SIGNALS:
    void stateChanged();
    // A toast for a listening view: its text and colour role.
    void toastRequested(const QString &text, int role);
    void updateDialogRequested();

private:
    void setState(AppReleaseState state);
    QCoro::Task<ReleaseCheckResponse> ask();
    QString translate(const char *key) const;
    void toast(const QString &text, int role);
    void onOfflineChanged(bool offline);

    Services services_;
    AppReleaseState state_;
    std::optional<QDateTime> lastCheckAt_;
    bool wasOffline_ = false;
    bool userUpdateRunning_ = false;
    AppCalendarSystem calendar_ = AppCalendarSystem::shamsi;
    UrlOpener urlOpener_;
    Liveness liveness_;
};

} // namespace vesk
