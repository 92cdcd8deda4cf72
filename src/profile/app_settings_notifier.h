#pragma once

#include "app_settings.h"
#include "core/app/liveness.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

namespace vesk {

class AppLogger;
class LaunchAtStartupService;

// Holds one window's application settings and writes them back to "settings.json": the state,
// loading and saving, the setters the menus and the settings sheet call, and the start-up check
// that brings the notifications setting into line with what the platform allows.
class AppSettingsNotifier : public QObject
{
    Q_OBJECT

public:
    // Answers whether desktop notifications are available (the notification service's
    // initialisation).
    using EnsureNotifications = std::function<QCoro::Task<bool>()>;

    // Without a start-at-login service there is no entry to write: start at login reads as off.
    AppSettingsNotifier(EnsureNotifications ensureNotifications, std::shared_ptr<AppLogger> logger,
                        std::shared_ptr<LaunchAtStartupService> launchAtStartup = nullptr,
                        QObject *parent = nullptr);
    ~AppSettingsNotifier() override;

    const AppSettings &state() const { return state_; }
    void setState(const AppSettings &state);

    // Merges the record's keys over the file's current object, keeping every other key.
    void saveSettings();

    // Each stores and saves only when the value differs from the stored one.
    void setThemeMode(AppThemeMode mode);
    void setCalendarSystem(AppCalendarSystem calendar);

    // Writes or removes the start-at-login entry (nothing when `enabled` is already the state),
    // then stores what the platform reports and saves.
    QCoro::Task<> setLaunchAtStartup(bool enabled);
    // The same towards the opposite of the state, always; answers the state found afterwards.
    QCoro::Task<bool> toggleLaunchAtStartup();
    // Reads the entry's presence into the state without saving: the file only caches it.
    // Runs once when the notifier is made.
    QCoro::Task<> refreshLaunchAtStartup();
    // Stores and saves a changed choice; with start at login on, the entry is written again
    // at once with or without the switch that starts the program hidden.
    QCoro::Task<> setStartInBackground(bool enabled);

    // Stores the wish in the file, then asks the notification service when enabling; stores
    // and answers whether notifications ended up on. A newer call supersedes an older one that
    // is still waiting for the answer (which then answers false and stores nothing).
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

    // Marks "notificationPermissionAsked" in the settings file, under its lock, unless it is
    // there already. True only when this call marked it; false when it was marked before, and
    // when the file could not be read or written: a damaged file is left for the user's next
    // save, and nobody is asked rather than asked on every start.
    bool markNotificationPermissionAsked();
    // The main layout's start: the first start ever asks for notifications (without a dialog
    // of its own), every start brings the setting in line with what the platform allows.
    QCoro::Task<> runStartupPermissionSteps();

Q_SIGNALS:
    void stateChanged();

private:
    AppSettings build() const;
    void reloadFromFile();
    QCoro::Task<bool> applyLaunchAtStartup(bool enabled);

    std::shared_ptr<AppLogger> logger_;
    AppSettings state_;
    EnsureNotifications ensureNotifications_;
    std::shared_ptr<LaunchAtStartupService> launchAtStartup_;
    int toggleGeneration_ = 0;
    bool toggleInProgress_ = false;
    Liveness liveness_;
    QFileSystemWatcher *watcher_ = nullptr;
    QTimer *debounce_ = nullptr;
};

} // namespace vesk
