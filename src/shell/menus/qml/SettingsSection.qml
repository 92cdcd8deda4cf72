import QtQuick
import Vesk.UiKit

// A group of the settings sheet: a bordered card whose rows stretch across it.
Item {
    id: root

    default property alias rows: column.data

    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }
    Column {
        id: column
        width: parent.width
    }
}
