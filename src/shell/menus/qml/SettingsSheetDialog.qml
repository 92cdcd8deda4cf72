import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The settings sheet as a modal sheet rising from the window's bottom edge; a tap outside or
// Escape closes it.
AppDialog {
    id: root

    objectName: "settingsSheetDialog"
    anchors.centerIn: undefined
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    width: Math.min(420, parent ? parent.width : 420)
    padding: 0
    background: null

    SettingsSheet {
        width: root.width
        maximumHeight: root.parent ? root.parent.height - 48 : 10000
        closeAction: () => root.close()
    }
}
