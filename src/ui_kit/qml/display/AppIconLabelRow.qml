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
    readonly property real iconSpace: iconLoader.item ? iconLoader.width + 6 : 0
    readonly property Item valueItem: valueLoader.item as Item
    readonly property real valueWidth: valueItem ? valueItem.implicitWidth : 0

    implicitWidth: iconSpace + labelText.implicitWidth + 8 + valueWidth
    implicitHeight: Math.max(labelText.implicitHeight, iconLoader.height, valueLoader.height)

    Loader {
        id: iconLoader
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.icon
    }
    AppText {
        id: labelText
        objectName: "label"
        anchors.left: parent.left
        anchors.leftMargin: root.iconSpace
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, root.slotsWidth / 3 - root.iconSpace))
        text: root.label
        fontSize: 12
        weight: 500
        // The design's 60 % grey is never text in this kit.
        color: AppColors.text80
        horizontalAlignment: Text.AlignLeft
    }

    Loader {
        id: valueLoader
        objectName: "value"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.value
    }
    // The value keeps its own width up to two thirds of the row.
    Binding {
        target: root.valueItem
        property: "width"
        value: root.slotsWidth * 2 / 3
        when: root.valueWidth > root.slotsWidth * 2 / 3
    }
}
