#pragma once

#include "profile/app_settings_notifier.h"
#include "ui_kit/theme/theme_mode_controller.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QQmlEngine;

namespace vesk {

class AppLogger;
class SystemColorScheme;

// The theme of a window that has no window scope (the quick prompt's worker and window),
// wired as a full-app window's scope wires its own: the window's settings follow the
// settings file, so a theme chosen in any window or process switches this one too. The window
// opens in its theme without a fade (or in `firstMode` when its start fixed one); later
// changes cross-fade.
class WindowTheme : public QObject
{
public:
    WindowTheme(QQmlEngine *engine, SystemColorScheme *system, std::shared_ptr<AppLogger> logger,
                std::optional<ThemeMode::Mode> firstMode = std::nullopt, QObject *parent = nullptr);

    // A start's "--theme=" value: "light" or "dark" fixes the first theme; anything else
    // leaves it to the settings.
    static std::optional<ThemeMode::Mode>
    firstModeFromArgument(const std::optional<QString> &value);

    AppSettingsNotifier &settings() { return settings_; }
    ThemeModeController &controller() { return theme_; }

private:
    AppSettingsNotifier settings_;
    ThemeModeController theme_;
};

} // namespace vesk
