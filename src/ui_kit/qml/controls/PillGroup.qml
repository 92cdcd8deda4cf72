import QtQuick
import Vesk.UiKit

// The pill-shaped box that holds a row of segment buttons.
Rectangle {
    id: root

    default property alias children: row.children

    implicitWidth: row.implicitWidth + 8
    implicitHeight: 32
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
    }
}
