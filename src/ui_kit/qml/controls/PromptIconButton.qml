import QtQuick
import Vesk.UiKit

// The 28 x 28 round icon button of the AI prompt input. It shows its hover fill and the hand
// cursor even without an action.
Rectangle {
    id: root

    property string icon: ""
    property real iconSize: 18
    property color iconColor: AppColors.text60
    property string tooltip: ""
    property string tooltipBadge: ""
    property var tapAction: null

    signal clicked

    implicitWidth: 28
    implicitHeight: 28
    radius: 14
    color: mouse.containsMouse ? AppColors.textTone(6) : "transparent"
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
        badgeLabel: root.tooltipBadge
        shown: mouse.containsMouse
    }
}
