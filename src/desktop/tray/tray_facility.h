#pragma once

#include "tray_menu.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace vesk {

// The platform's tray: the icon in the notification area, its tool tip and its context menu.
// Clicks are reported through the callbacks, on the UI event loop.
class TrayFacility
{
public:
    virtual ~TrayFacility() = default;

    // Whether the desktop hosts tray icons at all.
    virtual bool isAvailable() const = 0;
    // False when the picture cannot be loaded.
    virtual bool setIcon(const QString &path) = 0;
    virtual void setToolTip(const QString &text) = 0;
    // Replaces the menu; the previous one is released.
    virtual void setMenu(const QList<TrayMenuEntry> &entries) = 0;
    virtual void popUpMenu() = 0;
    // Removes the icon and its menu.
    virtual void destroy() = 0;

    std::function<void()> onClick;
    std::function<void(const QString &key)> onEntryClicked;

    // QSystemTrayIcon with a QMenu.
    static std::unique_ptr<TrayFacility> system();
};

} // namespace vesk
