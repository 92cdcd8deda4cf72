import QtQuick
import Vesk.UiKit
import Vesk.Shell

// The About dialog ("app_about"): the about view on a card 24 from the window's edges, closed
// by a tap beside it.
AppDialog {
    id: root

    padding: 0
    margins: 24
    width: Math.min(360, parent ? parent.width - 48 : 360)

    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.text8
    }

    contentItem: AboutView {
    }
}
