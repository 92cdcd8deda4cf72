import QtQuick
import Vesk.Core
import Vesk.UiKit

// A row of the settings sheet that leads somewhere: an icon and a label, and a chevron
// pointing onwards; tinted while hovered or pressed.
Rectangle {
    id: root

    property string icon: ""
    property string label: ""
    property var tapAction: null

    implicitHeight: 44
    color: mouse.pressed ? AppColors.border : mouse.containsMouse ? AppColors.textTone(6) : "transparent"
    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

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
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        fontSize: 14
        weight: 600
        horizontalAlignment: Text.AlignLeft
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        asset: root.LayoutMirroring.enabled ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
        size: 16
        color: AppColors.text60
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = root.tapAction;
            if (typeof action === "function")
                action();
        }
    }
}
