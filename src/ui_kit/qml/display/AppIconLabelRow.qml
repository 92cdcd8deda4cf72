import QtQuick
import Vesk.Core
import Vesk.UiKit

// The property row of detail panels and editors: an icon and a label at the start, the
// value at the end. The label side takes at most a third of the row and the value at most
// two thirds; a longer label ends in an ellipsis.
Item {
    id: root

    property Component icon: null
    property string label: ""
    property Component value: null

    readonly property real slotsWidth: Math.max(0, width - 8)

    implicitWidth: labelSide.implicitWidth + 8 + valueLoader.implicitWidth
    implicitHeight: Math.max(labelSide.implicitHeight, valueLoader.implicitHeight)

    Row {
        id: labelSide
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.slotsWidth / 3)
        spacing: 6

        Loader {
            id: iconLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.icon
        }
        AppText {
            id: labelText
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, labelSide.width - iconLoader.width - (iconLoader.item ? labelSide.spacing : 0))
            text: root.label
            fontSize: 12
            weight: 500
            // The design's 60 % grey is never text in this kit.
            color: AppColors.text80
            horizontalAlignment: Text.AlignLeft
        }
    }

    Loader {
        id: valueLoader
        objectName: "value"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: item ? Math.min(item.implicitWidth, root.slotsWidth * 2 / 3) : 0
        sourceComponent: root.value
    }
}
