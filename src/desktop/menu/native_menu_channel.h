#pragma once

#include "desktop_menu_state.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class AppSettingsNotifier;
class TranslationService;
class WindowService;

// The method channel "com.vesk.desktop/native_menu" between the code image and a native
// application menu of the operating system: the commands the menu sends when the user picks
// an item, and the settings its check marks mirror ("syncMenuState"). No native side exists on
// the platforms this program ships for, so sent state may find no receiver and no command may
// ever arrive; both halves tolerate that silently.
class NativeMenuChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kChannelName = "com.vesk.desktop/native_menu";

    struct Hooks
    {
        std::function<void()> goBack{};
        std::function<void()> goForward{};
        std::function<void()> showShortcuts{};
        std::function<void()> showAbout{};
        std::function<void()> checkForUpdates{};
        // Whether the window's root view is there to open dialogs and switch the language in.
        std::function<bool()> isContextUsable{};
        // Hands a method call to the native side; empty where there is none. May throw.
        std::function<void(const QString &method, const QJsonObject &argument)> send{};
    };

    NativeMenuChannel(WindowService &window, AppSettingsNotifier &settings,
                      TranslationService &translations, std::shared_ptr<AppLogger> logger,
                      Hooks hooks, QObject *parent = nullptr);

    // Sends the mirrored settings; every failure is swallowed. Calendar and theme mode go
    // only when given.
    void syncMenuState(const DesktopMenuState &state);
    // The "syncMenuState" object: "notificationsEnabled" from the settings, the rest as given.
    static QJsonObject menuStateObject(const DesktopMenuState &state, bool notificationsEnabled);

    // From now on, each change of the notifications setting (whoever made it: the settings
    // panel, the tray, the permission check) sends the menu state again, so that the native
    // menu's check mark never shows the old value. The primary window's alone.
    void followNotificationsSetting();

    // One command of the native menu; an unknown method does nothing. Never throws.
    QCoro::Task<> handleCall(QString method, QVariant argument);

private:
    bool usable() const { return !hooks_.isContextUsable || hooks_.isContextUsable(); }
    DesktopMenuState current() const;

    WindowService &window_;
    AppSettingsNotifier &settings_;
    TranslationService &translations_;
    std::shared_ptr<AppLogger> logger_;
    Hooks hooks_;
    std::optional<bool> notificationsSent_;
};

} // namespace vesk
