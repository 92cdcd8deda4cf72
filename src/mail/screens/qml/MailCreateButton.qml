import QtQuick
import Vesk.UiKit

// The "new letter" button: a pill in the mail accent with the icon and the label, or the icon
// alone when compact (asked for, or a window narrower than 1000); the label is its tooltip.
Item {
    id: root

    property string label: ""
    property string icon: "assets/icons/common/plus_4_outline.svg"
    property var tapAction: null
    property bool compact: false
    property real windowWidth: 1366
    property bool hovered: mouse.containsMouse

    readonly property bool showsIconOnly: compact || windowWidth < 1000

    objectName: "mailCreateButton"
    implicitWidth: showsIconOnly ? 32 : content.implicitWidth + 24
    implicitHeight: 32

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.hovered ? AppColors.withTone(AppColors.error, 90) : AppColors.error
        border.width: 1
        border.color: root.hovered ? AppColors.withTone(AppColors.error, 60) : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: 120
            }
        }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: root.icon
            size: 14
            color: AppColors.onPrimary
        }
        AppText {
            objectName: "mailCreateLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.showsIconOnly
            text: root.label
            color: AppColors.onPrimary
            fontSize: 12
            weight: 600
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const tap = root.tapAction;
            if (typeof tap === "function")
                tap();
        }
    }
    AppTooltip {
        message: root.label
        shown: mouse.containsMouse
    }
}
