#include "profile/app_menu_toggles.h"

#include "profile/app_settings_notifier.h"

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
    if (hooks_.syncMenuState) {
        const AppSettings &now = settings_.state();
        NativeMenuState state{launchAtStartup, now.isStartInBackgroundEnabled,
                              hooks_.language ? hooks_.language() : QString(),
                              appThemeModeName(now.themeMode),
                              appCalendarSystemName(now.calendarSystem)};
        co_await hooks_.syncMenuState(state);
    }
    co_await updateTray();
}

QCoro::Task<> AppMenuToggles::tapLaunchAtStartup()
{
    const bool enabled = co_await settings_.toggleLaunchAtStartup();
    co_await syncMenus(enabled);
}

QCoro::Task<> AppMenuToggles::switchLaunchAtStartup(bool value)
{
    co_await settings_.setLaunchAtStartup(value);
    co_await syncMenus(value);
}

QCoro::Task<> AppMenuToggles::tapNotifications()
{
    const bool enabled =
        co_await settings_.setNotificationsEnabled(!settings_.state().notificationsEnabled);
    Q_UNUSED(enabled);
    co_await updateTray();
}

QCoro::Task<> AppMenuToggles::switchNotifications(bool value)
{
    const bool enabled = co_await settings_.setNotificationsEnabled(value);
    Q_UNUSED(enabled);
    co_await updateTray();
}

} // namespace vesk
