/*
 * Changes a setting first and then refreshes the menus that show it. The launch at startup methods
 * go through syncMenus(), which sends the native menu a full state and then updates the tray; the
 * notification methods update the tray only. Each public coroutine checks that this object still
 * exists after waiting for the settings, before it touches a member again.
 */
#include "profile/app_menu_toggles.h"

#include "profile/app_settings_notifier.h"

#include <QPointer>

namespace vesk {

AppMenuToggles::AppMenuToggles(AppSettingsNotifier &settings, Hooks hooks, QObject *parent)
    : QObject(parent), settings_(settings), hooks_(std::move(hooks))
{}

QCoro::Task<> AppMenuToggles::updateTray()
{
    if (hooks_.updateContextMenu)
        co_await hooks_.updateContextMenu();
}

QCoro::Task<> AppMenuToggles::syncMenus(bool launchAtStartup)
{
    QPointer<AppMenuToggles> self(this);
    if (hooks_.syncMenuState) {
        // The launch value comes from the caller, while the other fields are read from the
        // settings as they stand after the change.
        const AppSettings &now = settings_.state();
        NativeMenuState state{launchAtStartup, now.isStartInBackgroundEnabled,
                              hooks_.language ? hooks_.language() : QString(),
                              appThemeModeName(now.themeMode),
                              appCalendarSystemName(now.calendarSystem)};
        co_await hooks_.syncMenuState(state);
        if (!self)
            co_return;
    }
    co_await updateTray();
}

QCoro::Task<> AppMenuToggles::tapLaunchAtStartup()
{
    QPointer<AppMenuToggles> self(this);
    // A tap passes on the value the toggle returned; a switch passes the value it was given.
    const bool enabled = co_await settings_.toggleLaunchAtStartup();
    if (self)
        co_await syncMenus(enabled);
}

QCoro::Task<> AppMenuToggles::switchLaunchAtStartup(bool value)
{
    QPointer<AppMenuToggles> self(this);
    co_await settings_.setLaunchAtStartup(value);
    if (self)
        co_await syncMenus(value);
}

QCoro::Task<> AppMenuToggles::tapNotifications()
{
    QPointer<AppMenuToggles> self(this);
    const bool enabled =
        co_await settings_.setNotificationsEnabled(!settings_.state().notificationsEnabled);
    // The tray is updated whatever value came back.
    Q_UNUSED(enabled);
    if (self)
        co_await updateTray();
}

QCoro::Task<> AppMenuToggles::switchNotifications(bool value)
{
    QPointer<AppMenuToggles> self(this);
    const bool enabled = co_await settings_.setNotificationsEnabled(value);
    Q_UNUSED(enabled);
    if (self)
        co_await updateTray();
}

} // namespace vesk
