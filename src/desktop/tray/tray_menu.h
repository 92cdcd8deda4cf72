#pragma once

#include "profile/app_settings.h"

#include <QList>
#include <QString>

#include <functional>

namespace vesk {

// One entry of the tray's context menu as the tray facility draws it.
struct TrayMenuEntry
{
    enum Kind
    {
        Normal,
        Separator,
        Checkbox,
        Submenu
    };

    // Empty for separators.
    QString key{};
    Kind kind = Normal;
    QString label{};
    bool checked = false;
    // Separators only.
    bool disabled = false;
    QList<TrayMenuEntry> children{};

    friend bool operator==(const TrayMenuEntry &, const TrayMenuEntry &) = default;
};

// The tray's context menu for the language and settings: show the window, About, the update
// check, a new window, the language, calendar and theme submenus, launch at login,
// notifications, the shortcuts and quit, with separators between the groups. `translate`
// gives the label of a translation key.
QList<TrayMenuEntry> buildTrayMenu(const QString &language, const AppSettings &settings,
                                   const std::function<QString(const QString &)> &translate);

} // namespace vesk
