#pragma once

#include "app_settings.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

namespace vesk {

class AppLogger;
class LaunchAtStartupService;

// Holds one window's application settings and writes them back to "settings.json": every save
// merges the record's keys into the file and keeps all other keys, whoever wrote them. The
// launch-at-login flag always ends as the startup entry on disk says, and notifications end as
// the platform's permission allows.
class AppSettingsNotifier : public QObject
{
    Q_OBJECT

public:
    // Answers whether desktop notifications are available (the notification service's
    // initialisation).
    using EnsureNotifications = std::function<QCoro::Task<bool>()>;
    // Asks the platform for the permission to show notifications (interactive: the user may
    // be asked); answers whether it was granted.
    using RequestPermission = std::function<QCoro::Task<bool>(bool interactive)>;

    AppSettingsNotifier(EnsureNotifications ensureNotifications, std::shared_ptr<AppLogger> logger,
                        QObject *parent = nullptr);
    ~AppSettingsNotifier() override;

    const AppSettings &state() const { return state_; }
    void setState(const AppSettings &state);

    // The startup entry the launch-at-login setters write; set once by the window's start,
    // which also reads the entry into the state.
    void setLaunchAtStartupService(std::shared_ptr<LaunchAtStartupService> service);
    void setPermissionRequest(RequestPermission request)
    {
        requestPermission_ = std::move(request);
    }

    // Merges the record's keys over the file's current object, keeping every other key.
    void saveSettings();

    // A changed value is kept and saved; the current one writes nothing.
    void setThemeMode(AppThemeMode mode);
    void setCalendarSystem(AppCalendarSystem calendar);
    // Saved; with launch at login on, the startup entry is rewritten with the new choice.
    QCoro::Task<> setStartInBackground(bool enabled);
    // Writes or removes the startup entry, then keeps what the entry's presence says.
    QCoro::Task<> setLaunchAtStartup(bool enabled);
    QCoro::Task<bool> toggleLaunchAtStartup();
    // Reads the entry's presence into the state without saving.
    QCoro::Task<> refreshLaunchAtStartup();
    // Remembers the wish in the file; turning on asks for the permission and keeps its
    // answer (only the latest of overlapping calls applies one). Answers whether
    // notifications ended up on.
    QCoro::Task<bool> setNotificationsEnabled(bool enabled, bool interactive = true);

    // Follows "settings.json" from now on: a change another window or process saved there
    // becomes this notifier's state, so that every open window shows the same settings.
    void followFile();

    // Raised by every notifications toggle; a permission answer applies only while unchanged.
    int notificationToggleGeneration() const { return toggleGeneration_; }
    bool isNotificationToggleInProgress() const { return toggleInProgress_; }
    // For the toggle (and tests): marks a toggle as started or finished.
    void beginNotificationToggle();
    void endNotificationToggle();

    // Run at start, on resume and on window focus: when the user wishes notifications on,
    // asks whether they are available and corrects the stored setting. Never asks for the
    // permission itself.
    QCoro::Task<> syncNotificationPermission();

Q_SIGNALS:
    void stateChanged();

private:
    AppSettings build() const;
    void reloadFromFile();
    QCoro::Task<> applyLaunchAtStartup(bool enabled);

    std::shared_ptr<AppLogger> logger_;
    AppSettings state_;
    EnsureNotifications ensureNotifications_;
    RequestPermission requestPermission_;
    std::shared_ptr<LaunchAtStartupService> launchAtStartup_;
    int toggleGeneration_ = 0;
    bool toggleInProgress_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QFileSystemWatcher *watcher_ = nullptr;
    QTimer *debounce_ = nullptr;
};

} // namespace vesk
