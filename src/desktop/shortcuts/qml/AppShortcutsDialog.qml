import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Desktop

// The keyboard shortcuts dialog ("app_shortcuts"): the catalogue by category, each row's label
// at the start and its keys in a badge at the end, with fades and arrows where the list hides
// rows above or below.
AppDialog {
    id: root

    readonly property real screenHeight: Screen.height > 0 ? Screen.height : 800

    padding: 0
    margins: 24
    width: Math.min(580, parent ? parent.width - 48 : 580)
    height: Math.max(480, Math.min(560, root.screenHeight - 100))

    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.text8
    }

    contentItem: ShortcutsDialogContent {
    }
}
