/*
 * Maps the stored theme setting to the toolkit's mode and keeps a window's theme controller in
 * step with it.
 */
#include "app/theme_setting_wiring.h"

#include "profile/app_settings_notifier.h"

namespace vesk {

ThemeMode::Mode themeModeFor(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::light:
        return ThemeMode::Light;
    case AppThemeMode::dark:
        return ThemeMode::Dark;
    case AppThemeMode::system:
        break;
    }
    return ThemeMode::System;
}

void followThemeSetting(AppSettingsNotifier &settings, ThemeModeController &theme)
{
    theme.setMode(themeModeFor(settings.state().themeMode), false);
    // With the theme as context, the connection ends when either object is destroyed, so neither
    // captured reference is used afterwards.
    QObject::connect(&settings, &AppSettingsNotifier::stateChanged, &theme, [&settings, &theme] {
        theme.setMode(themeModeFor(settings.state().themeMode));
    });
}

} // namespace vesk
