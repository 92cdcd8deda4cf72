#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace vesk {

class AppSettingsNotifier;

// What the native menu shows of the settings; sent after every change made from the app menu.
struct NativeMenuState
{
    bool launchAtStartup = false;
    bool startInBackground = true;
    QString language;
    QString themeMode;
    QString calendarSystem;

    friend bool operator==(const NativeMenuState &, const NativeMenuState &) = default;
};

// The app menu's two settings rows, launch at login and notifications: a tap flips the
// setting, a switch sets it; either way the native menu and the tray menu are brought up to
// date afterwards, each step awaited before the next. A menu the platform lacks is skipped.
class AppMenuToggles : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<QCoro::Task<>(NativeMenuState)> syncMenuState{};
        std::function<QCoro::Task<>()> updateContextMenu{};
        // The language the menu shows.
        std::function<QString()> language{};
    };

    AppMenuToggles(AppSettingsNotifier &settings, Hooks hooks, QObject *parent = nullptr);

    QCoro::Task<> tapLaunchAtStartup();
    QCoro::Task<> switchLaunchAtStartup(bool value);
    QCoro::Task<> tapNotifications();
    QCoro::Task<> switchNotifications(bool value);

    // For the menu's rows.
    Q_INVOKABLE void launchAtStartupTapped() { tapLaunchAtStartup(); }
    Q_INVOKABLE void launchAtStartupSwitched(bool value) { switchLaunchAtStartup(value); }
    Q_INVOKABLE void notificationsTapped() { tapNotifications(); }
    Q_INVOKABLE void notificationsSwitched(bool value) { switchNotifications(value); }

private:
    QCoro::Task<> syncMenus(bool launchAtStartup);
    QCoro::Task<> updateTray();

    AppSettingsNotifier &settings_;
    Hooks hooks_;
};

} // namespace vesk
