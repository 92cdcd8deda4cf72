import QtQuick
import Vesk.Projects

// The projects page's filter bar as the window's header shows it, fed by the page's screens.
ProjectsFilterBar {
    id: root

    property ProjectScreens screens: null

    value: screens ? screens.filter : 0
    activeCount: screens ? screens.activeCount : -1
    pinnedCount: screens ? screens.pinnedCount : -1
    archivedCount: screens ? screens.archivedCount : -1
    changedAction: value => root.screens.filter = value
}
