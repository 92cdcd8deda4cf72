#pragma once

#include <QString>

namespace vesk {

// What the native application menu shows of the settings: the values sent with
// "syncMenuState" after a change made in the app.
struct DesktopMenuState
{
    bool isLaunchAtStartup = false;
    bool isStartInBackground = true;
    QString language;
    QString calendar;
    QString themeMode;

    friend bool operator==(const DesktopMenuState &, const DesktopMenuState &) = default;
};

} // namespace vesk
