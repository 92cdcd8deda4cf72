#pragma once

#include "tray_facility.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class AppSettingsNotifier;
class TranslationService;
class WindowService;
struct DesktopMenuState;

// The program's icon in the tray of the main window's process, and its context menu: the way
// back to a window closed into the tray, and a second place to change the language, calendar,
// theme, launch at login and notifications, to open a new window, About, the update check and
// the shortcut list, and to quit. Without a tray host it stays uninitialised, and the main
// window minimises on close instead of hiding.
class DesktopTrayService : public QObject
{
    Q_OBJECT

public:
    // What lies outside the tray; an empty hook does nothing.
    struct Hooks
    {
        std::function<void()> showAbout{};
        std::function<void()> checkForUpdates{};
        std::function<void()> showShortcuts{};
        std::function<void()> quit{};
        // The native application menu's state, after a change made here.
        std::function<void(const DesktopMenuState &)> syncNativeMenu{};
    };

    DesktopTrayService(std::unique_ptr<TrayFacility> facility, WindowService &window,
                       AppSettingsNotifier &settings, TranslationService &translations,
                       std::shared_ptr<AppLogger> logger, Hooks hooks, QObject *parent = nullptr);
    ~DesktopTrayService() override;

    // Once: the icon, the tool tip "Vesk" and the menu. False (and logged) when the desktop
    // has no tray or the icon cannot be loaded; a later call tries again.
    bool init(const QString &iconPath);
    bool isInitialized() const { return initialized_; }
    // Rebuilds the menu from the current language and settings.
    void updateContextMenu();
    void showWindow();
    // Fills what is not given from the current state, tells the native menu, then rebuilds.
    void syncNativeMenu(std::optional<QString> language = {}, std::optional<QString> calendar = {},
                        std::optional<QString> themeMode = {});
    // Dispatches a click on a menu entry by its key; an unknown key does nothing.
    QCoro::Task<> onTrayMenuItemClick(QString key);
    void dispose();

    TrayFacility &facility() const { return *facility_; }

    // "assets/launcher/ic_tray.png" beside the program, or empty.
    static QString findTrayIcon();

private:
    void selectLanguage(const QString &code);

    std::unique_ptr<TrayFacility> facility_;
    WindowService &window_;
    AppSettingsNotifier &settings_;
    TranslationService &translations_;
    std::shared_ptr<AppLogger> logger_;
    Hooks hooks_;
    bool initialized_ = false;
};

} // namespace vesk
