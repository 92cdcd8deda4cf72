import QtQuick
import Vesk.Core
import Vesk.UiKit

// One property of the side panel: a 14 px icon and the label in the first third, the value in
// the other two.
Item {
    id: root

    property string icon: ""
    property string label: ""
    default property alias value: valueArea.data

    implicitHeight: Math.max(labelRow.implicitHeight, valueArea.implicitHeight)

    Row {
        id: labelRow
        anchors.left: parent.left
        width: root.width / 3
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: root.icon
            size: 14
            color: AppColors.text60
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20
            text: root.label
            fontSize: 12
            color: AppColors.text60
            maximumLineCount: 2
            wrapMode: Text.Wrap
        }
    }
    // A positioner, so that the value starts at the start edge in either direction.
    Flow {
        id: valueArea
        anchors.right: parent.right
        width: root.width * 2 / 3
    }
}
