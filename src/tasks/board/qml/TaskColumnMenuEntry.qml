import QtQuick
import Vesk.UiKit

// One entry of a list's menu: an icon and a label in one colour.
Rectangle {
    id: root

    property string label: ""
    property string icon: ""
    property color tint: AppColors.text
    property var action: null
    // How long after the menu opens the entry starts to come in.
    property int enterDelay: 0

    function playEntrance() {
        entrance.restart();
    }

    SequentialAnimation {
        id: entrance
        PropertyAction {
            target: root
            property: "opacity"
            value: 0
        }
        PauseAnimation {
            duration: root.enterDelay
        }
        NumberAnimation {
            target: root
            property: "opacity"
            to: 1
            duration: 100
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
    }

    implicitHeight: 34
    radius: 8
    color: hover.containsMouse ? AppColors.withTone(root.tint, 8) : "transparent"

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: root.icon
            size: 16
            color: root.tint
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            fontSize: 12
            weight: 600
            color: root.tint
        }
    }
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const run = root.action;
            if (typeof run === "function")
                run();
        }
    }
}
