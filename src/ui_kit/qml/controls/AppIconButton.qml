import QtQuick
import Vesk.UiKit

// A round icon button; a close button unless given another icon. Without a press action it is
// disabled and shows no tooltip.
Item {
    id: root

    property var pressAction: null
    property var tooltip: undefined
    property real size: 32
    // Design asset path of the icon; the close icon by default.
    property string icon: "assets/icons/common/close_remove_outline.svg"
    property real iconSize: 14

    readonly property bool interactive: typeof pressAction === "function"
    readonly property real innerSize: Math.max(20, Math.min(size, size - 8))
    readonly property string tooltipText: tooltip !== undefined ? tooltip : qsTrId("common.close")

    signal clicked

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Rectangle {
        anchors.centerIn: parent
        width: root.innerSize
        height: root.innerSize
        radius: width / 2
        color: root.interactive && (mouse.containsMouse || mouse.pressed) ? AppColors.text8 : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }
    }

    AppIcon {
        anchors.centerIn: parent
        asset: root.icon
        size: root.iconSize
        color: root.interactive ? AppColors.text : AppColors.text40
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: root.interactive
        hoverEnabled: true
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            {
                const action = root.pressAction;
                action();
            }
            root.clicked();
        }
    }

    AppShortcutTooltip {
        message: root.interactive ? root.tooltipText : ""
        shown: mouse.containsMouse
        preferBelow: true
        verticalOffset: 16
    }
}
