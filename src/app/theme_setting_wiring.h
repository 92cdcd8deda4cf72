#pragma once

#include "profile/app_settings.h"
#include "ui_kit/theme/theme_mode_controller.h"

namespace vesk {

class AppSettingsNotifier;

ThemeMode::Mode themeModeFor(AppThemeMode mode);

// Keeps a window's theme on the settings' theme mode: the window opens in it without a fade,
// and every later change of the setting (made in this window, or saved by another window or
// process, when the notifier follows the file) cross-fades the window's colours.
void followThemeSetting(AppSettingsNotifier &settings, ThemeModeController &theme);

} // namespace vesk
