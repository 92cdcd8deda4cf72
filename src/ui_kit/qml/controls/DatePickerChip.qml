import QtQuick
import Vesk.UiKit

// The date picker's month and year chips: an outline pill with the label and a small arrow
// that turns over while the view it opens is shown.
Rectangle {
    id: root

    property string label: ""
    property bool open: false
    property bool animated: true
    property var pressAction: null

    readonly property var look: AppButtonLook.look(AppColors.colors, AppColors.dark, AppButtonLook.Outline, true, mouse.containsMouse, mouse.pressed)

    implicitWidth: content.implicitWidth + 20
    implicitHeight: 28
    radius: height / 2
    color: look.background
    border.width: look.hasBorder ? 1 : 0
    border.color: look.border

    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            fontSize: 12
            weight: 600
            color: root.look.foreground
        }
        AppIcon {
            objectName: "chipArrow"
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/arrow_down_2_outline.svg"
            size: 12
            color: AppColors.text60
            rotation: root.open ? 180 : 0

            Behavior on rotation  {
                enabled: root.animated
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeInOutCubic
                }
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (typeof root.pressAction !== "function")
                return;
            const action = root.pressAction;
            action();
        }
    }
}
