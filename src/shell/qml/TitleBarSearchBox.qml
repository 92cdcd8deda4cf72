import QtQuick
import Vesk.Core
import Vesk.UiKit

// The search box in the middle of the title bar: a button that looks like a field. Nothing can
// be typed into it; a click anywhere on it runs its action.
Rectangle {
    id: root

    property var tapAction: null

    implicitWidth: 280
    implicitHeight: 28
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 6
        spacing: 6

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/search_outline.svg"
            size: 14
            color: AppColors.text60
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 14 - kbd.width - 2 * parent.spacing
            text: qsTrId("shell.search_placeholder")
            fontSize: 12
            lineHeightPx: 16
            color: AppColors.text60
        }
        AppKbd {
            id: kbd
            anchors.verticalCenter: parent.verticalCenter
            caption: "Ctrl K"
            variant: AppKbd.Container
        }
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

    AppShortcutTooltip {
        message: qsTrId("shell.search_placeholder")
        shortcut: "Ctrl K"
        shown: mouse.containsMouse
        preferBelow: true
    }
}
