import QtQuick
import Vesk.UiKit

// A 24 x 24 icon button of headers with its hint below it.
Rectangle {
    id: root

    property string icon: ""
    property real iconSize: 16
    property color iconColor: AppColors.text60
    property string tooltip: ""
    property bool isActive: false
    property var tapAction: null

    signal clicked

    implicitWidth: 24
    implicitHeight: 24
    radius: 12
    color: isActive || mouse.containsMouse ? AppColors.text8 : "transparent"
    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    AppIcon {
        anchors.centerIn: parent
        asset: root.icon
        size: root.iconSize
        color: root.iconColor
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (typeof root.tapAction === "function") {
                const action = root.tapAction;
                action();
            }
            root.clicked();
        }
    }

    AppShortcutTooltip {
        message: root.tooltip
        shown: mouse.containsMouse
        preferBelow: true
        verticalOffset: 16
    }
}
