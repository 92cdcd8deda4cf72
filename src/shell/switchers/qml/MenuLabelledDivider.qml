import QtQuick
import Vesk.UiKit

// A divider with a caption in its middle.
Item {
    id: root

    property string label: ""

    implicitHeight: caption.implicitHeight + 8

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: AppColors.border
    }
    Rectangle {
        anchors.centerIn: caption
        width: caption.implicitWidth + 12
        height: caption.implicitHeight
        color: AppColors.card
    }
    AppText {
        id: caption
        anchors.centerIn: parent
        text: root.label
        fontSize: 11
        weight: 600
        color: AppColors.text80
    }
}
