import QtQuick
import Vesk.Core
import Vesk.UiKit

// A small square pin button with its hint: transparent, tinted while the pointer is on it.
Item {
    id: root

    property string tooltip: ""
    property string icon: "assets/icons/common/pin-outline.svg"
    property color iconColor: AppColors.text60
    property var pressAction: null

    readonly property bool hovered: mouse.containsMouse

    function run(action) {
        if (typeof action === "function")
            action();
    }

    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.hovered ? AppColors.textTone(20) : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: 140
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
    }
    AppIcon {
        anchors.centerIn: parent
        asset: root.icon
        size: 14
        color: root.iconColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.run(root.pressAction)
    }
    AppTooltip {
        text: root.tooltip
        shown: root.hovered && root.tooltip !== ""
    }
}
