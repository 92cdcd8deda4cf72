import QtQuick
import Vesk.Shell

// The app menu's panel as the title bar's logo button shows it: the full menu's entries when
// the bar is, at most the window's height less the bar.
ApplicationMenuPanel {
    id: panel

    required property AppMenuButton button

    objectName: "appMenuPanel"
    closeAction: () => panel.button.close()
    showNewWindowItem: panel.button.fullMenu
    showCalendarItem: panel.button.fullMenu
    showShortcutsItem: panel.button.fullMenu
    maximumHeight: panel.button.Window.window ? panel.button.Window.window.height - 60 : 10000
}
