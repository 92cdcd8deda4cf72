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

// Holds one window's application settings and writes them back to "settings.json". This first
// part carries the state, loading and saving, and the start-up check that brings the
// notifications setting into line with what the platform allows; the setters arrive with the
// settings screens.
class AppSettingsNotifier : public QObject
{
    Q_OBJECT

public:
    // Answers whether desktop notifications are available (the notification service's
    // initialisation).
    using EnsureNotifications = std::function<QCoro::Task<bool>()>;

    AppSettingsNotifier(EnsureNotifications ensureNotifications, std::shared_ptr<AppLogger> logger,
                        QObject *parent = nullptr);
    ~AppSettingsNotifier() override;

    const AppSettings &state() const { return state_; }
    void setState(const AppSettings &state);

    // Merges the record's keys over the file's current object, keeping every other key.
    void saveSettings();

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

    std::shared_ptr<AppLogger> logger_;
    AppSettings state_;
    EnsureNotifications ensureNotifications_;
    int toggleGeneration_ = 0;
    bool toggleInProgress_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QFileSystemWatcher *watcher_ = nullptr;
    QTimer *debounce_ = nullptr;
};

} // namespace vesk
