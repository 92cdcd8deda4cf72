import QtQuick
import Vesk.UiKit

// A row of the settings sheet: an icon and a label at the start, its control at the end.
Item {
    id: root

    property string icon: ""
    property string label: ""
    property Component control: null

    implicitHeight: Math.max(20, controlView.implicitHeight) + 20

    AppIcon {
        id: iconView
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        asset: root.icon
        size: 16
        color: AppColors.text
    }
    AppText {
        anchors.left: iconView.right
        anchors.leftMargin: 8
        anchors.right: controlView.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        fontSize: 14
        weight: 600
        horizontalAlignment: Text.AlignLeft
    }
    Loader {
        id: controlView
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.control
    }
}
